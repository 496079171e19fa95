/*
 * Renders a configuration record of any of the three flavours as JSON, as indented readable text,
 * or as the list of its leaf field paths. One set of Describe overloads walks each record through
 * the abstract Writer calls, so all three outputs carry the same fields, names and order. Each
 * writer turns the nesting calls Begin, BeginArray and their ends into its own layout. A null name
 * marks an array element, and the writers count the elements themselves. Texts are converted to
 * UTF-8 only on their way into JSON.
 */
#include "kvr_record_format.h"

#include "float_text.h"
#include "tag_lists.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace qvs {

namespace {

// Checks bit patterns only: a lead byte 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx must be followed
// by 0, 1, 2 or 3 bytes of the form 10xxxxxx.
bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80) extra = 0;
        else if ((c >> 5) == 0x6) extra = 1;
        else if ((c >> 4) == 0xE) extra = 2;
        else if ((c >> 3) == 0x1E) extra = 3;
        else return false;
        // A lead byte whose continuation bytes would run past the end fails, e.g. a text ending in
        // the single byte 0xC3.
        if (i + extra >= text.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Record texts are 8-bit; JSON wants UTF-8. Valid UTF-8 passes, anything else is read as Latin-1.
std::string AsUtf8(const std::string& text)
{
    // The choice is made for the whole text: one invalid byte makes every byte above 0x7F convert,
    // including any that formed valid UTF-8 sequences.
    if (IsUtf8(text)) return text;
    std::string utf8;
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// One description of each record, written either as JSON or as text.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void Begin(const char* name) = 0;  // an object; nullptr inside an array
    virtual void End() = 0;
    virtual void BeginArray(const char* name) = 0;
    virtual void EndArray() = 0;
    // A null name, here as in Number, Real and Boolean, writes an array element.
    virtual void Field(const char* name, const std::string& value) = 0;
    // meaning is a readable text for the code; only TextWriter shows it.
    virtual void Number(const char* name, long long value, const std::string& meaning = {}) = 0;
    virtual void Real(const char* name, float value) = 0;
    virtual void Boolean(const char* name, bool value) = 0;
};

// m_first holds one entry per open object or array, true until its first member is written. Key
// uses it to decide whether a comma is due, and Newline uses its size to decide how deep to
// indent.
class JsonWriter : public Writer {
public:
    std::string Text() const { return m_text + "\n"; }

    void Begin(const char* name) override { Key(name); m_text += "{"; m_first.push_back(true); }
    // Popping before Newline puts the closing brace at the parent's indentation: members of the
    // top object sit at two spaces, its brace at none.
    void End() override { m_first.pop_back(); Newline(); m_text += "}"; }
    void BeginArray(const char* name) override { Key(name); m_text += "["; m_first.push_back(true); }
    void EndArray() override { m_first.pop_back(); Newline(); m_text += "]"; }
    void Field(const char* name, const std::string& value) override { Key(name); Quoted(value); }
    void Number(const char* name, long long value, const std::string&) override
    {
        Key(name);
        m_text += std::to_string(value);
    }
    void Real(const char* name, float value) override
    {
        Key(name);
        // JSON has no NaN or infinity, so those become null.
        m_text += std::isfinite(value) ? FloatText(value, '.') : "null";
    }
    void Boolean(const char* name, bool value) override { Key(name); m_text += value ? "true" : "false"; }

private:
    void Newline()
    {
        m_text += "\n";
        m_text.append(2 * m_first.size(), ' ');
    }
    // With no open container, as for the record's own Begin, nothing is written before the value.
    // A null name writes the value without a key, as an array element needs.
    void Key(const char* name)
    {
        if (m_first.empty()) return;
        if (!m_first.back()) m_text += ",";
        m_first.back() = false;
        Newline();
        if (name) {
            Quoted(name);
            m_text += ": ";
        }
    }
    void Quoted(const std::string& value)
    {
        m_text += '"';
        for (char c : AsUtf8(value)) {
            switch (c) {
            case '"': m_text += "\\\""; break;
            case '\\': m_text += "\\\\"; break;
            case '\n': m_text += "\\n"; break;
            case '\r': m_text += "\\r"; break;
            case '\t': m_text += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    m_text += escaped;
                } else {
                    m_text += c;
                }
            }
        }
        m_text += '"';
    }

    std::string m_text;
    std::vector<bool> m_first;
};

// m_depth starts at -1, so the record's own Begin brings it to 0 and, with m_index still empty,
// writes no line. m_index counts the elements of each open array for the "[n]" labels, e.g. the
// third tag opens with "[2]" and its fields sit one level deeper.
class TextWriter : public Writer {
public:
    std::string Text() const { return m_text; }

    void Begin(const char* name) override
    {
        if (name) Line(std::string(name) + ":");
        else if (!m_index.empty()) Line("[" + std::to_string(m_index.back()++) + "]");
        ++m_depth;
    }
    void End() override { --m_depth; }
    void BeginArray(const char* name) override { Line(std::string(name) + ":"); ++m_depth; m_index.push_back(0); }
    void EndArray() override { --m_depth; m_index.pop_back(); }
    void Field(const char* name, const std::string& value) override { Value(name, value); }
    // A code with a meaning reads as the number followed by the meaning in parentheses; without
    // one, only the number is shown.
    void Number(const char* name, long long value, const std::string& meaning) override
    {
        Value(name, std::to_string(value) + (meaning.empty() ? "" : " (" + meaning + ")"));
    }
    void Real(const char* name, float value) override { Value(name, FloatText(value, '.')); }
    void Boolean(const char* name, bool value) override { Value(name, value ? "yes" : "no"); }

private:
    // Unnamed values are array elements and take the next index of the innermost array.
    void Value(const char* name, const std::string& value)
    {
        if (name) Line(std::string(name) + ": " + value);
        else Line("[" + std::to_string(m_index.back()++) + "] " + value);
    }
    void Line(const std::string& text)
    {
        m_text.append(2 * static_cast<std::size_t>(m_depth), ' ');
        m_text += text;
        m_text += '\n';
    }

    std::string m_text;
    int m_depth = -1;  // the record itself is written without indentation
    std::vector<int> m_index;
};

// The leaf fields' paths in the order they are written: "ComType", "Email.Server",
// "Email.Recipients.0", "Tags.3.WriteMin.AsFloat".
class PathWriter : public Writer {
public:
    const std::vector<std::string>& Paths() const { return m_paths; }

    // Objects push -1, so an unnamed object such as the record itself adds an empty part that Leaf
    // skips; arrays push a counter that unnamed elements consume.
    void Begin(const char* name) override { m_names.push_back(Name(name)); m_index.push_back(-1); }
    void End() override { m_names.pop_back(); m_index.pop_back(); }
    void BeginArray(const char* name) override { m_names.push_back(Name(name)); m_index.push_back(0); }
    void EndArray() override { m_names.pop_back(); m_index.pop_back(); }
    void Field(const char* name, const std::string&) override { Leaf(name); }
    void Number(const char* name, long long, const std::string&) override { Leaf(name); }
    void Real(const char* name, float) override { Leaf(name); }
    void Boolean(const char* name, bool) override { Leaf(name); }

private:
    // A named member, or the next element of the array being written.
    std::string Name(const char* name)
    {
        if (name) return name;
        if (m_index.empty() || m_index.back() < 0) return {};
        // The fourth tag in Tags is named "3", as its Begin(nullptr) takes the array's counter.
        return std::to_string(m_index.back()++);
    }
    // Joins the non-empty open names and the leaf's own name with dots: the first recipient yields
    // "Email.Recipients.0".
    void Leaf(const char* name)
    {
        std::string path;
        for (const std::string& part : m_names)
            if (!part.empty()) path += part + ".";
        m_paths.push_back(path + Name(name));
    }

    std::vector<std::string> m_names;
    std::vector<int> m_index;  // the next element of an array, -1 inside an object
    std::vector<std::string> m_paths;
};

// All three views of the value are written, whatever the tag's kind.
void Describe(Writer& w, const char* name, const TTagValue& value)
{
    w.Begin(name);
    w.Real("AsFloat", value.AsFloat);
    w.Number("AsInteger", value.AsInteger);
    w.Boolean("AsDigital", value.AsDigital);
    w.End();
}

// The limit, alarm and scaling fields shared by the three tag types, written in the same order for
// each; Tag must have every member used here.
template <typename Tag>
void DescribeLimits(Writer& w, const Tag& tag)
{
    w.Boolean("ReadOnly", tag.ReadOnly);
    w.Boolean("WriteLimits", tag.WriteLimits);
    Describe(w, "WriteMin", tag.WriteMin);
    Describe(w, "WriteMax", tag.WriteMax);
    w.Boolean("AlarmEnable", tag.AlarmEnable);
    w.Boolean("AlarmEmail", tag.AlarmEmail);
    Describe(w, "AlarmMin", tag.AlarmMin);
    Describe(w, "AlarmMax", tag.AlarmMax);
    w.Number("Scale", tag.Scale, GetScaleText(tag.Scale));
    w.Real("FactorA", tag.FactorA);
    w.Real("FactorB", tag.FactorB);
    static constexpr const char* kKinds[] = {"digital", "integer", "float"};
    w.Number("Kind", tag.Kind, ListText(kKinds, tag.Kind));
}

// Enron and Trap exist only on Modbus tags; Trap comes after the shared fields, which fixes its
// place in the paths.
void Describe(Writer& w, const TModbusTagConfig& tag)
{
    w.Begin(nullptr);
    w.Field("Name", tag.Name);
    w.Number("Source", tag.Source, GetModbusSourceText(tag.Source));
    w.Number("UnitId", tag.UnitId);
    w.Number("TagType", tag.TagType, GetModbusTypeText(tag.TagType));
    w.Number("RegisterTable", tag.RegisterTable, GetModbusFunctionText(tag.RegisterTable));
    w.Number("Address", tag.Address);
    w.Number("BitPosition", tag.BitPosition);
    w.Boolean("Enron", tag.Enron);
    DescribeLimits(w, tag);
    w.Boolean("Trap", tag.Trap);
    w.End();
}

// Same layout as a Modbus tag, without Enron and Trap and with the generic type texts.
void Describe(Writer& w, const THostlinkTagConfig& tag)
{
    w.Begin(nullptr);
    w.Field("Name", tag.Name);
    w.Number("Source", tag.Source, GetHostlinkSourceText(tag.Source));
    w.Number("UnitId", tag.UnitId);
    w.Number("TagType", tag.TagType, GetTypeText(tag.TagType));
    w.Number("RegisterTable", tag.RegisterTable, GetHostlinkFunctionText(tag.RegisterTable));
    w.Number("Address", tag.Address);
    w.Number("BitPosition", tag.BitPosition);
    DescribeLimits(w, tag);
    w.End();
}

// Addressed by file type, file number and word number instead of unit and register table; there is
// no UnitId.
void Describe(Writer& w, const TDF1TagConfig& tag)
{
    w.Begin(nullptr);
    w.Field("Name", tag.Name);
    w.Number("Source", tag.Source, GetDF1SourceText(tag.Source));
    w.Number("TagType", tag.TagType, GetTypeText(tag.TagType));
    w.Number("FileType", tag.FileType, GetDF1FileTypeText(tag.FileType));
    w.Number("FileNumber", tag.FileNumber);
    w.Number("WordNumber", tag.WordNumber);
    w.Number("BitPosition", tag.BitPosition);
    DescribeLimits(w, tag);
    w.End();
}

// Every stored recipient is written; RecipientCount is written on its own and does not limit the
// array.
void Describe(Writer& w, const TEmailConfig& email)
{
    w.Begin("Email");
    w.Boolean("Enable", email.Enable);
    w.Field("Server", email.Server);
    w.Number("Timeout", email.Timeout);
    w.Number("Retries", email.Retries);
    w.Number("RetryInterval", email.RetryInterval);
    w.Field("From", email.From);
    w.BeginArray("Recipients");
    for (const std::string& address : email.Recipients) w.Field(nullptr, address);
    w.EndArray();
    w.Number("RecipientCount", email.RecipientCount);
    w.Boolean("Auth", email.Auth);
    w.Field("User", email.User);
    w.Field("Password", email.Password);
    w.End();
}

// Tags stop at the smaller of TagCount and kMaxTags. A count above kMaxTags writes only kMaxTags
// tags, a count of zero or less writes none, and TagCount itself is written as stored.
template <typename Config>
void DescribeTags(Writer& w, const Config& config)
{
    Describe(w, config.Email);
    w.Number("TagCount", config.TagCount);
    w.BeginArray("Tags");
    for (int i = 0; i < config.TagCount && i < kMaxTags; ++i)
        Describe(w, config.Tags[static_cast<std::size_t>(i)]);
    w.EndArray();
}

// Flavour, ComType and BaudRate open every record, in this order.
void DescribeCommon(Writer& w, const char* flavour, uint8_t comType, uint8_t baudRate)
{
    w.Field("Flavour", flavour);
    w.Number("ComType", comType, ListText(lists::kComType, comType));
    w.Number("BaudRate", baudRate, ListText(lists::kBaudRate, baudRate));
}

// Format and PacketTimeout appear only in Modbus records, DataBits and ErrorDetection only in DF1
// records.
void Describe(Writer& w, const TModbusKavroConfig& config)
{
    w.Begin(nullptr);
    DescribeCommon(w, "MB", config.ComType, config.BaudRate);
    w.Number("Parity", config.Parity, ListText(lists::kParity, config.Parity));
    w.Number("Format", config.Format, ListText(lists::kFormat, config.Format));
    w.Number("ScanTime", config.ScanTime);
    w.Number("MessageTimeout", config.MessageTimeout);
    w.Number("PacketTimeout", config.PacketTimeout);
    DescribeTags(w, config);
    w.End();
}

void Describe(Writer& w, const THostlinkKavroConfig& config)
{
    w.Begin(nullptr);
    DescribeCommon(w, "HL", config.ComType, config.BaudRate);
    w.Number("Parity", config.Parity, ListText(lists::kParity, config.Parity));
    w.Number("ScanTime", config.ScanTime);
    w.Number("MessageTimeout", config.MessageTimeout);
    DescribeTags(w, config);
    w.End();
}

void Describe(Writer& w, const TDF1KavroConfig& config)
{
    w.Begin(nullptr);
    DescribeCommon(w, "DF1", config.ComType, config.BaudRate);
    w.Number("DataBits", config.DataBits);
    w.Number("Parity", config.Parity, ListText(lists::kParity, config.Parity));
    w.Number("ErrorDetection", config.ErrorDetection,
             ListText(lists::kErrorDetection, config.ErrorDetection));
    w.Number("ScanTime", config.ScanTime);
    w.Number("MessageTimeout", config.MessageTimeout);
    DescribeTags(w, config);
    w.End();
}

// Each call builds a fresh writer, so no state is carried from one record to the next.
template <typename Config>
std::string Json(const Config& config)
{
    JsonWriter w;
    Describe(w, config);
    return w.Text();
}

template <typename Config>
std::string Text(const Config& config)
{
    TextWriter w;
    Describe(w, config);
    return w.Text();
}

template <typename Config>
std::vector<std::string> Paths(const Config& config)
{
    PathWriter w;
    Describe(w, config);
    return w.Paths();
}

}  // namespace

std::string RecordJson(const TModbusKavroConfig& c) { return Json(c); }
std::string RecordJson(const THostlinkKavroConfig& c) { return Json(c); }
std::string RecordJson(const TDF1KavroConfig& c) { return Json(c); }
std::string RecordText(const TModbusKavroConfig& c) { return Text(c); }
std::string RecordText(const THostlinkKavroConfig& c) { return Text(c); }
std::string RecordText(const TDF1KavroConfig& c) { return Text(c); }

std::vector<std::string> RecordFieldPaths(const TModbusKavroConfig& c) { return Paths(c); }
std::vector<std::string> RecordFieldPaths(const THostlinkKavroConfig& c) { return Paths(c); }
std::vector<std::string> RecordFieldPaths(const TDF1KavroConfig& c) { return Paths(c); }

}  // namespace qvs
