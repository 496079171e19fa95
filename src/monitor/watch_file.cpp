/*
 * Saves and reads a watch list as INI-like text: a [WATCH] section with version, interval and
 * span, numbered [GATEWAYn] sections, and numbered [ROWn] sections that point at a gateway by its
 * number. Reading takes two passes. Sections splits the lines into sections and unescaped
 * KEY=VALUE entries and checks names and keys. ListOf then builds a TWatchList, checking each
 * value. Any check throws Damage with a line and a reason, which ReadWatchFile catches once and
 * stores in place of the list.
 */
#include "watch_file.h"

#include "file_bytes.h"
#include "monitor_texts.h"
#include "qprot_errors.h"
#include "tag_csv.h"
#include "tag_list_download.h"
#include "text_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

namespace qvs::monitor {
namespace {

constexpr int kFileVersion = 1;

// These names are used both for writing AXIS and for accepting it, so "left" in lower case is
// refused.
const char* const kAxisNames[2] = {"Left", "Right"};

// The characters a value holds escaped: the letter after the backslash, and the character.
constexpr std::pair<char, char> kEscapes[] = {{'\\', '\\'}, {'n', '\n'}, {'r', '\r'}};

// Only backslash, line feed and carriage return are escaped, as \\, \n and \r; '=' stays as it is,
// since reading splits a line at its first '='.
std::string Escaped(const std::string& value)
{
    std::string text;
    for (char c : value) {
        const auto escape =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](auto e) { return e.second == c; });
        if (escape != std::end(kEscapes))
            text += {'\\', escape->first};
        else
            text += c;
    }
    return text;
}

std::string ColourText(Rgb colour)
{
    // Eight bytes hold '#', six hex digits and the terminating null; each channel prints as two
    // upper-case digits, so lime is "#00FF00".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.R, colour.G, colour.B);
    return text;
}

void Line(std::string& text, const char* key, const std::string& value)
{
    text += key;
    text += '=';
    text += Escaped(value);
    text += '\n';
}

// One KEY=VALUE as read, with its line.
struct TEntry {
    int Line = 0;
    std::string Value;
};

// One section as read: its name, the line of its header and its entries.
struct TSection {
    std::string Name;
    int Line = 0;
    std::map<std::string, TEntry> Entries;
};

// Why the file cannot be read, thrown from the checks below and caught once.
struct Damage {
    int Line;
    std::string Reason;
};

// The keys each kind of section knows.
const std::map<std::string, std::set<std::string>> kKeys = {
    {"WATCH", {"VERSION", "INTERVAL", "SPAN"}},
    {"GATEWAY", {"IP", "REMOTE", "MAC", "MODEL", "HOST", "FIRMWARE", "FLAVOUR"}},
    {"ROW", {"GATEWAY", "TAG", "NAME", "KIND", "CHART", "AXIS", "COLOUR"}},
};

std::string Unescaped(std::string_view value, int line)
{
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // A backslash at the end of the value has no letter after it and is reported as an unknown
        // escape.
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        const auto escape =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [next](auto e) { return e.first == next; });
        if (escape == std::end(kEscapes))
            throw Damage{line, FormatText(monitor_texts::kWatchBadEscape, std::string(1, next))};
        text += escape->second;
        ++i;
    }
    return text;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The kind of a section header ("ROW" for "[ROW12]") and its number (0 for [WATCH]).
std::optional<std::pair<std::string, int>> SectionKind(const std::string& name)
{
    if (name == "WATCH")
        return std::make_pair(name, 0);
    for (const char* kind : {"GATEWAY", "ROW"}) {
        const std::string prefix = kind;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        int number = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The digits must form a positive number without a leading zero, so "ROW12" gives ("ROW",
        // 12), while "ROW0", "ROW012" and a bare "ROW" are unknown sections.
        if (parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size() && number > 0 &&
            digits[0] != '0')
            return std::make_pair(prefix, number);
    }
    return std::nullopt;
}

std::vector<TSection> Sections(std::string_view text)
{
    std::vector<TSection> sections;
    std::set<std::string> seen;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Lines ending in CR LF read like LF lines; a line is a comment only when its very first
        // character is ';', so an indented ';' line is taken as an entry and needs an '='.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsBlank(line) || line.front() == ';')
            continue;
        const size_t first = line.find_first_not_of(" \t");
        const size_t last = line.find_last_not_of(" \t");
        if (line[first] == '[' && line[last] == ']') {
            const std::string name(line.substr(first + 1, last - first - 1));
            // The first section must be [WATCH]; any other header, or any entry, before it marks
            // the whole file as not a watch list.
            if (sections.empty() && name != "WATCH")
                throw Damage{lineNumber, monitor_texts::kWatchNotAList};
            if (!SectionKind(name))
                throw Damage{lineNumber, FormatText(monitor_texts::kWatchUnknownSection, "[" + name + "]")};
            // Section names must be unique across the file, so a second [ROW1] is refused at its
            // header.
            if (!seen.insert(name).second)
                throw Damage{lineNumber, FormatText(monitor_texts::kWatchSectionTwice, "[" + name + "]")};
            sections.push_back({name, lineNumber, {}});
            continue;
        }
        if (sections.empty())
            throw Damage{lineNumber, monitor_texts::kWatchNotAList};
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            throw Damage{lineNumber, monitor_texts::kWatchNotKeyValue};
        std::string_view key = line.substr(0, equals);
        // Only the key is trimmed of spaces and tabs; the value starts right after '=', so "KEY =
        // value" stores " value" with its leading space.
        key.remove_prefix(std::min(key.size(), key.find_first_not_of(" \t")));
        key.remove_suffix(key.size() - std::min(key.size(), key.find_last_not_of(" \t") + 1));
        TSection& section = sections.back();
        // SectionKind cannot fail here, because every header was checked when its section was
        // opened.
        const std::string kind = SectionKind(section.Name)->first;
        if (!kKeys.at(kind).count(std::string(key)))
            throw Damage{lineNumber,
                         FormatText(monitor_texts::kWatchUnknownKey, {std::string(key), "[" + section.Name + "]"})};
        const auto added = section.Entries.emplace(
            std::string(key), TEntry{lineNumber, Unescaped(line.substr(equals + 1), lineNumber)});
        if (!added.second)
            throw Damage{lineNumber, FormatText(monitor_texts::kWatchKeyTwice, std::string(key))};
    }
    if (sections.empty())
        throw Damage{0, monitor_texts::kWatchNotAList};
    return sections;
}

// Reading the entries of one section.
class SectionReader {
public:
    explicit SectionReader(const TSection& section) : m_section(section) {}

    const TEntry* Find(const char* key) const
    {
        const auto found = m_section.Entries.find(key);
        return found == m_section.Entries.end() ? nullptr : &found->second;
    }
    const TEntry& Required(const char* key) const
    {
        if (const TEntry* entry = Find(key))
            return *entry;
        // A missing key is reported at the line of the section's header, because the key has no
        // line of its own.
        throw Damage{m_section.Line, FormatText(monitor_texts::kWatchMissingKey, {"[" + m_section.Name + "]", key})};
    }
    std::string Text(const char* key) const
    {
        const TEntry* entry = Find(key);
        return entry ? entry->Value : std::string();
    }
    int Number(const char* key, int low, int high, int fallback) const
    {
        const TEntry* entry = Find(key);
        return entry ? NumberOf(key, *entry, low, high) : fallback;
    }
    static int NumberOf(const char* key, const TEntry& entry, int low, int high)
    {
        try {
            // A value that does not parse and a value out of range give the same message, naming
            // the key and its bounds.
            const int value = ParseInteger(entry.Value);
            if (value >= low && value <= high)
                return value;
        } catch (const QProtError&) {
        }
        throw Damage{entry.Line,
                     FormatText(monitor_texts::kWatchBadNumber, {key, std::to_string(low), std::to_string(high)})};
    }

private:
    const TSection& m_section;
};

std::optional<Rgb> ColourOf(const std::string& text)
{
    // This needs exactly '#' and six hex digits; from_chars accepts either case, and the 24-bit
    // value is split into its three bytes.
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    unsigned value = 0;
    const auto parsed = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
        return std::nullopt;
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

TWatchList ListOf(const std::vector<TSection>& sections)
{
    TWatchList list;
    const SectionReader watch(sections.front());
    // The comparison is on text, so the value must read exactly as the file version written by
    // std::to_string; "01" is refused.
    const TEntry& version = watch.Required("VERSION");
    if (version.Value != std::to_string(kFileVersion))
        throw Damage{version.Line, FormatText(monitor_texts::kWatchBadVersion, version.Value)};
    list.SetIntervalMs(watch.Number("INTERVAL", TWatchList::kMinIntervalMs, TWatchList::kMaxIntervalMs,
                                    TWatchList::kDefaultIntervalMs));
    list.SetSpanSeconds(watch.Number("SPAN", TWatchList::kMinSpanSeconds, TWatchList::kMaxSpanSeconds,
                                     TWatchList::kDefaultSpanSeconds));

    // Gateways by the number of their section; they join the list with their first row.
    std::map<int, TDeviceData> gateways;
    // joined maps a section number to the index AddGateway returned, so a gateway without rows is
    // never added, and gateways join in the order their first row appears.
    std::map<int, size_t> joined;
    for (const TSection& section : sections) {
        const auto [kind, number] = *SectionKind(section.Name);
        if (kind != "GATEWAY")
            continue;
        const SectionReader reader(section);
        TDeviceData device;
        const TEntry& ip = reader.Required("IP");
        if (ip.Value.empty())
            throw Damage{ip.Line, monitor_texts::kWatchEmptyAddress};
        device.IP = ip.Value;
        device.RemoteHost = reader.Text("REMOTE");
        device.MAC = reader.Text("MAC");
        device.Name = reader.Text("MODEL");
        device.Host = reader.Text("HOST");
        device.Version = reader.Text("FIRMWARE");
        device.Flavour = reader.Number("FLAVOUR", 0, 2, 0);
        gateways[number] = device;
    }
    for (const TSection& section : sections) {
        if (SectionKind(section.Name)->first != "ROW")
            continue;
        // The limit is checked before adding, so the error points at the header of the first row
        // beyond it.
        if (list.Rows().size() >= TWatchList::kMaxRows)
            throw Damage{section.Line,
                         FormatText(monitor_texts::kWatchTooManyRows, std::to_string(TWatchList::kMaxRows))};
        const SectionReader reader(section);
        const TEntry& gatewayEntry = reader.Required("GATEWAY");
        int number = 0;
        try {
            // A GATEWAY value that does not parse leaves number 0, which no [GATEWAYn] can have,
            // so it is reported as naming no gateway.
            number = ParseInteger(gatewayEntry.Value);
        } catch (const QProtError&) {
        }
        if (!gateways.count(number))
            throw Damage{gatewayEntry.Line, FormatText(monitor_texts::kWatchNoSuchGateway, gatewayEntry.Value)};
        // Without TAG the row names its tag by NAME alone and takes index and kind from the
        // gateway's tag list.
        const int tag = reader.Number("TAG", 0, kMaxMonitorTags - 1, -1);
        const std::string name = reader.Required("NAME").Value;
        TagKind kind = TagKind::Integer;
        // KIND is required and checked only when TAG is given; otherwise it is not read at all,
        // even when present, and the kind stays Integer.
        if (tag >= 0) {
            const TEntry& kindEntry = reader.Required("KIND");
            const auto label = std::find_if(std::begin(monitor_texts::kKindLabels), std::end(monitor_texts::kKindLabels),
                                            [&](const char* text) { return kindEntry.Value == text; });
            if (label == std::end(monitor_texts::kKindLabels))
                throw Damage{kindEntry.Line, monitor_texts::kWatchBadKind};
            // The label's position in kKindLabels is the kind's value, as in KindLabel, so "Float"
            // at position 2 gives Real.
            kind = static_cast<TagKind>(label - std::begin(monitor_texts::kKindLabels));
        }
        if (!joined.count(number))
            joined[number] = list.AddGateway(gateways[number]);
        const unsigned id = list.AddRow(joined[number], tag, name, kind);
        // CHART, AXIS and COLOUR are optional; when one is absent, the row keeps what AddRow gave
        // it.
        TWatchRow& row = *list.Row(id);
        if (const TEntry* chart = reader.Find("CHART")) {
            if (chart->Value != "0" && chart->Value != "1")
                throw Damage{chart->Line, monitor_texts::kWatchBadFlag};
            row.OnChart = chart->Value == "1";
        }
        if (const TEntry* axis = reader.Find("AXIS")) {
            if (axis->Value != kAxisNames[0] && axis->Value != kAxisNames[1])
                throw Damage{axis->Line, monitor_texts::kWatchBadAxis};
            row.Axis = axis->Value == kAxisNames[1] ? ChartAxis::Right : ChartAxis::Left;
        }
        if (const TEntry* colour = reader.Find("COLOUR")) {
            const auto rgb = ColourOf(colour->Value);
            if (!rgb)
                throw Damage{colour->Line, monitor_texts::kWatchBadColour};
            row.Colour = *rgb;
        }
    }
    return list;
}

}  // namespace

std::string WatchFileText(const TWatchList& list)
{
    std::string text = "[WATCH]\n";
    Line(text, "VERSION", std::to_string(kFileVersion));
    Line(text, "INTERVAL", std::to_string(list.IntervalMs()));
    Line(text, "SPAN", std::to_string(list.SpanSeconds()));
    for (size_t i = 0; i < list.Gateways().size(); ++i) {
        const TDeviceData& gateway = list.Gateways()[i];
        // Gateways and rows are numbered from 1 in list order, and each row's GATEWAY is its
        // gateway index plus one, which matches the numbers written here.
        text += "\n[GATEWAY" + std::to_string(i + 1) + "]\n";
        Line(text, "IP", gateway.IP);
        Line(text, "REMOTE", gateway.RemoteHost);
        Line(text, "MAC", gateway.MAC);
        Line(text, "MODEL", gateway.Name);
        Line(text, "HOST", gateway.Host);
        Line(text, "FIRMWARE", gateway.Version);
        Line(text, "FLAVOUR", std::to_string(gateway.Flavour));
    }
    for (size_t i = 0; i < list.Rows().size(); ++i) {
        const TWatchRow& row = list.Rows()[i];
        text += "\n[ROW" + std::to_string(i + 1) + "]\n";
        Line(text, "GATEWAY", std::to_string(row.Gateway + 1));
        // TAG and KIND are both left out for a row without an index, mirroring the reader, which
        // requires KIND only with TAG.
        if (row.TagIndex >= 0)
            Line(text, "TAG", std::to_string(row.TagIndex));
        Line(text, "NAME", row.TagName);
        if (row.TagIndex >= 0)
            Line(text, "KIND", KindLabel(row.Kind));
        Line(text, "CHART", row.OnChart ? "1" : "0");
        Line(text, "AXIS", kAxisNames[static_cast<int>(row.Axis)]);
        Line(text, "COLOUR", ColourText(row.Colour));
    }
    return text;
}

TWatchFileRead ReadWatchFile(std::string_view text)
{
    TWatchFileRead read;
    try {
        read.List = ListOf(Sections(text));
    } catch (const Damage& damage) {
        read.Line = damage.Line;
        read.Reason = damage.Reason;
    }
    return read;
}

bool IsWatchFileText(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Only the first non-blank line decides; unlike in Sections, a ';' line there is not
        // skipped, so it makes the answer false.
        if (IsBlank(line))
            continue;
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        return line.substr(first, last - first + 1) == "[WATCH]";
    }
    return false;
}

TWatchFileRead OpenWatchFile(const std::string& path)
{
    const FileReadResult file = ReadFileBytes(path, kMaxWatchFileBytes);
    if (file.Status == FileReadStatus::TooLarge)
        return {std::nullopt, 0, FormatText(monitor_texts::kWatchTooLarge, path)};
    if (file.Status != FileReadStatus::Ok)
        return {std::nullopt, 0, FormatText(monitor_texts::kWatchCannotRead, path)};
    return ReadWatchFile(file.Bytes);
}

bool SaveWatchFile(const TWatchList& list, const std::string& path)
{
    return WriteFileAtomically(path, WatchFileText(list));
}

std::string WatchFileError(const TWatchFileRead& read)
{
    return read.Line > 0 ? RefusalLine({read.Line, read.Reason}) : read.Reason;
}

}  // namespace qvs::monitor
