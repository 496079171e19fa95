/*
 * Keeps an INI text in memory as sections of entries and verbatim lines, built from trimmed input
 * lines. Lookups fold ASCII case and go through two indexes: m_index maps a folded section name to
 * positions in m_sections, and each section's Keys maps a folded entry name to a line position. In
 * both, the last occurrence wins: a repeated section name appends a Section whose position ends
 * its index list, and a repeated key overwrites its Keys slot. Erased sections stay in m_sections
 * as tombstones, so stored positions remain valid; Text skips them.
 */
#include "ini_store.h"

#include "config_texts.h"
#include "text_format.h"

#include <charconv>
#include <cstdlib>
#include <utility>

namespace qvs {

namespace {

// Every control byte and the space count as blanks; the unsigned cast keeps bytes 0x80 and above
// from counting.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Only ASCII A-Z are folded, so names containing other bytes must match exactly.
std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::string OneLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

// One leading '+' is allowed: "+12" gives 12. "++12", "+", "1.0" and values outside int32 give
// nothing.
std::optional<int32_t> ToInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

IniStore::IniStore(std::string fileName) : m_fileName(std::move(fileName)) {}

void IniStore::Clear()
{
    m_sections.clear();
    m_index.clear();
}

bool IniStore::Load(const std::string& path)
{
    // Clearing first means a failed or missing file leaves an empty store, and the path is bound
    // even when false is returned.
    Clear();
    m_fileName = path;
    const FileReadResult read = ReadFileBytes(path, kMaxFileSize);
    if (read.Status == FileReadStatus::Missing) return true;
    if (read.Status != FileReadStatus::Ok) return false;
    LoadFromText(read.Bytes);
    return true;
}

void IniStore::LoadFromText(std::string_view text)
{
    Clear();
    Section* current = nullptr;
    std::size_t pos = 0;
    // A file saved by an editor as UTF-8 may begin with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end;
        // CR LF is consumed as one break; a lone CR or a lone LF is one break too.
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') pos += 2;
            else ++pos;
        }

        if (line.empty() || line.front() == ';') continue;
        // "[]" opens a section with an empty name. "[a", with no closing bracket, is an ordinary
        // line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &AddSection(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        if (!current) continue;
        const std::size_t eq = line.find('=');
        // Only the first '=' splits the line, so "a=b=c" is entry a with value "b=c".
        if (eq == std::string_view::npos)
            AddLine(*current, Line{false, std::string(line), {}});
        else
            AddLine(*current, Line{true, std::string(Trim(line.substr(0, eq))),
                                   std::string(Trim(line.substr(eq + 1)))});
    }
}

// Non-entry lines are written from Name, where they were kept whole; an empty section still gets
// its header.
std::string IniStore::Text() const
{
    std::string text;
    for (const Section& section : m_sections) {
        if (section.Erased) continue;
        text += '[';
        text += section.Name;
        text += "]\r\n";
        for (const Line& line : section.Lines) {
            text += line.Name;
            if (line.IsEntry) {
                text += '=';
                text += line.Value;
            }
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

IniSaveResult IniStore::Save(FileAccess access) const { return Save(m_fileName, access); }

IniSaveResult IniStore::Save(const std::string& path, FileAccess access) const
{
    return SaveWith(path, access, {});
}

IniSaveResult IniStore::SaveWith(const std::string& path, FileAccess access,
                                 const IniWriteFunction& write) const
{
    if (WriteFileAtomically(path, Text(), access, write)) return {};
    return {false, FormatText(config_texts::kCannotCreateFile, path)};
}

const IniStore::Section* IniStore::FindSection(std::string_view name) const
{
    const auto found = m_index.find(Fold(name));
    if (found == m_index.end() || found->second.empty()) return nullptr;
    // The index list holds positions in file order, so back() is the last occurrence of the name.
    return &m_sections[found->second.back()];
}

IniStore::Section* IniStore::FindSection(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

IniStore::Section& IniStore::AddSection(std::string_view name)
{
    // push_back may move every Section, so Section pointers taken earlier must not be kept across
    // this call. The positions stored in m_index stay valid.
    m_sections.push_back(Section{std::string(name), {}, {}, false});
    m_index[Fold(name)].push_back(m_sections.size() - 1);
    return m_sections.back();
}

void IniStore::AddLine(Section& section, Line line)
{
    // A repeated key overwrites its Keys slot, so the later line is the one read. The earlier line
    // stays in Lines and is still saved.
    if (line.IsEntry) section.Keys[Fold(line.Name)] = section.Lines.size();
    section.Lines.push_back(std::move(line));
}

bool IniStore::SectionExists(std::string_view section) const { return FindSection(section); }

bool IniStore::ValueExists(std::string_view section, std::string_view key) const
{
    return Value(section, key).has_value();
}

std::optional<std::string> IniStore::Value(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    const auto entry = found->Keys.find(Fold(key));
    if (entry == found->Keys.end()) return std::nullopt;
    return found->Lines[entry->second].Value;
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    auto value = Value(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                              int32_t defaultValue) const
{
    const auto value = Value(section, key);
    if (!value) return defaultValue;
    return ToInteger(*value).value_or(defaultValue);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    const auto value = Value(section, key);
    if (!value) return defaultValue;
    const auto number = ToInteger(*value);
    // A present value that is not an integer gives false, not the default: "yes" is false and "2"
    // is true.
    return number && *number != 0;
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Section* found = FindSection(section);
    if (!found) found = &AddSection(OneLine(section));
    // The key is looked up folded, so writing "KEY" updates an entry spelled "key" and keeps that
    // spelling. Only new names pass through OneLine.
    const auto entry = found->Keys.find(Fold(key));
    if (entry != found->Keys.end()) {
        found->Lines[entry->second].Value = OneLine(value);
        return;
    }
    AddLine(*found, Line{true, OneLine(key), OneLine(value)});
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniStore::EraseSection(std::string_view section)
{
    const auto found = m_index.find(Fold(section));
    if (found == m_index.end()) return;
    for (std::size_t index : found->second) {
        m_sections[index].Erased = true;
        m_sections[index].Lines.clear();
        m_sections[index].Keys.clear();
    }
    // Dropping the index entry makes the name unknown, so a later write appends a fresh section at
    // the end rather than reviving a tombstone.
    m_index.erase(found);
}

void IniStore::DeleteKey(std::string_view section, std::string_view key)
{
    Section* found = FindSection(section);
    if (!found) return;
    const auto entry = found->Keys.find(Fold(key));
    if (entry == found->Keys.end()) return;
    const std::size_t removed = entry->second;
    found->Lines.erase(found->Lines.begin() + static_cast<std::ptrdiff_t>(removed));
    // Erasing shifts the later lines, so Keys is rebuilt from scratch, and an earlier duplicate
    // then becomes visible. For example, with "a=1" then "a=2", deleting a leaves a reading 1.
    found->Keys.clear();
    for (std::size_t i = 0; i < found->Lines.size(); ++i)
        if (found->Lines[i].IsEntry) found->Keys[Fold(found->Lines[i].Name)] = i;
}

std::vector<std::string> IniStore::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& section : m_sections)
        if (!section.Erased) names.push_back(section.Name);
    return names;
}

std::vector<std::string> IniStore::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const Section* found = FindSection(section);
    if (!found) return names;
    for (std::size_t i = 0; i < found->Lines.size(); ++i) {
        const Line& line = found->Lines[i];
        // A name is listed only at the line its Keys slot points to, so lines a, b, A give "b",
        // "A".
        if (line.IsEntry && found->Keys.at(Fold(line.Name)) == i) names.push_back(line.Name);
    }
    return names;
}

}  // namespace qvs
