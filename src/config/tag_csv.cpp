/*
 * Reads and writes a configuration's tag list as CSV. ReadCsv splits the text into records that
 * keep their starting line; ImportTagsCsv converts the cells to Latin-1, maps the header to the
 * flavour's row keys, parses each row into a tag, refuses it with the checks a stored tag gets and
 * replaces the content's rows only when no row was refused. Export writes the header and each row
 * through CsvRecordText with the cells as UTF-8. Each refusal carries the file line it belongs to.
 */
#include "tag_csv.h"

#include "config_flavours.h"
#include "config_texts.h"
#include "df1_tag_editor_rules.h"
#include "float_text.h"
#include "gateway_text.h"
#include "hostlink_tag_editor_rules.h"
#include "latin1_text.h"
#include "modbus_tag_editor_rules.h"
#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "text_checks.h"
#include "text_format.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <optional>
#include <set>

namespace qvs {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kKindKey = "KIND";
constexpr const char* kTrapKey = "TRAP";

// A document's cells are 8-bit (Latin-1) text; a CSV file is UTF-8, as spreadsheets write it and
// as the byte order mark says.
std::string Utf8Cell(const std::string& latin1) { return Latin1Text(latin1).toStdString(); }

// The cells of a UTF-8 file as Latin-1 bytes; a row with a character outside Latin-1 is refused,
// as the tag editor refuses it where it is typed. A file that is no valid UTF-8 is taken as
// Latin-1 bytes already (the tag lists of older exports).
std::vector<TCsvRefusal> CellsToLatin1(TCsvText& csv, std::string_view csvText)
{
    std::vector<TCsvRefusal> refused;
    // Text that is not valid UTF-8 keeps its bytes and yields no refusals. The first field of a
    // record outside Latin-1 refuses that record; its later fields stay unconverted, which does
    // not matter because any refusal ends the import.
    if (!QByteArrayView(csvText.data(), static_cast<qsizetype>(csvText.size())).isValidUtf8()) return refused;
    for (TCsvRecord& record : csv.Records) {
        for (std::string& field : record.Fields) {
            const QString text = QString::fromStdString(field);
            if (const auto message = RefuseOutsideLatin1(text)) {
                refused.push_back({record.Line, *message});
                break;
            }
            field = Latin1Bytes(text);
        }
    }
    return refused;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return UpperAscii(a) == UpperAscii(b);
}

// The separator of a CSV text: the one of ';' and ',' that the first line holds more often
// outside quotes (',' on a tie).
char DetectSeparator(std::string_view text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted && c == ',') ++commas;
        else if (!quoted && c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// Cells of these keys have their decimal separator replaced by the document's before parsing.
bool IsDecimalKey(std::string_view key)
{
    for (const char* decimal : rows::kModbusDecimalKeys)
        if (key == decimal) return true;
    return false;
}

// --- Per flavour --------------------------------------------------------------------------

TTagRow RowOf(const TModbusTagConfig& tag, char separator) { return ModbusTagRow(tag, true, separator); }
TTagRow RowOf(const THostlinkTagConfig& tag, char separator) { return HostlinkTagRow(tag, separator); }
TTagRow RowOf(const TDF1TagConfig& tag, char separator) { return DF1TagRow(tag, separator); }

void Parse(const TTagRow& row, char separator, TModbusTagConfig& tag) { tag = ParseModbusTagRow(row, separator); }
void Parse(const TTagRow& row, char separator, THostlinkTagConfig& tag) { tag = ParseHostlinkTagRow(row, separator); }
void Parse(const TTagRow& row, char separator, TDF1TagConfig& tag) { tag = ParseDF1TagRow(row, separator); }

uint8_t KindOf(const TModbusTagConfig& tag) { return ModbusTagKind(tag); }
uint8_t KindOf(const THostlinkTagConfig& tag) { return HostlinkTagKind(tag); }
uint8_t KindOf(const TDF1TagConfig& tag) { return DF1TagKind(tag); }

// Marks a blank header column, whose cells are skipped on every row.
constexpr std::size_t kIgnored = static_cast<std::size_t>(-1);

// The header's columns: for each header field, its slot (0 the name, 1 + k the row key k).
struct THeaderMap {
    std::vector<std::size_t> Slots;
    bool HasKind = false;
    bool HasTrap = false;
};

// Each header field is matched without regard to ASCII case against the visible caption, the row
// key, or "NAME" for slot 0; hidden keys (slots at or past the visible count) match only by key.
// Example: 3 captions and 5 row keys give slots 0 to 5, with slots 3 to 5 reachable only by key
// name. A missing visible column or a repeated one is refused; hidden columns are optional, and
// only the presence of KIND and TRAP is remembered.
std::vector<TCsvRefusal> MapHeader(const TFlavourRules& rules, const TCsvRecord& header, THeaderMap& map)
{
    std::vector<TCsvRefusal> refusals;
    const std::size_t visible = rules.Columns.size();  // "Name" and the visible row keys
    const std::size_t slotCount = 1 + rules.RowKeys.size();
    std::vector<bool> seen(slotCount, false);
    for (const std::string& raw : header.Fields) {
        const std::string field = Trimmed(raw);
        if (field.empty()) {  // a spreadsheet's padding
            map.Slots.push_back(kIgnored);
            continue;
        }
        std::optional<std::size_t> slot;
        for (std::size_t s = 0; s < slotCount && !slot; ++s) {
            if (s < visible && SameLetters(field, rules.Columns[s])) slot = s;
            else if (s > 0 && SameLetters(field, rules.RowKeys[s - 1])) slot = s;
            else if (s == 0 && SameLetters(field, "NAME")) slot = s;
        }
        if (!slot) {
            refusals.push_back({header.Line, FormatText(config_texts::kCsvUnknownColumn, field)});
            continue;
        }
        if (seen[*slot]) refusals.push_back({header.Line, FormatText(config_texts::kCsvDoubleColumn, field)});
        seen[*slot] = true;
        map.Slots.push_back(*slot);
    }
    for (std::size_t s = 0; s < visible; ++s)
        if (!seen[s]) refusals.push_back({header.Line, FormatText(config_texts::kCsvMissingColumn, rules.Columns[s])});
    for (std::size_t s = visible; s < slotCount; ++s) {
        const std::string_view key = rules.RowKeys[s - 1];
        if (key == kKindKey) map.HasKind = seen[s];
        if (key == kTrapKey) map.HasTrap = seen[s];
    }
    return refusals;
}

// Sets every cell whose key matches; a flavour without the key is left unchanged.
void SetCell(const TFlavourRules& rules, TTagRow& row, std::string_view key, std::string value)
{
    for (std::size_t k = 0; k < rules.RowKeys.size(); ++k)
        if (rules.RowKeys[k] == key) row.Cells[k] = value;
}

bool AllEmpty(const std::vector<std::string>& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return Trimmed(f).empty(); });
}

// In append mode the existing rows and names are kept, so a name already in the list is refused as
// well as one repeated in the file. Every non-blank data row takes a position, even when later
// refused, so the tag limit counts refused rows too.
template <typename Content>
std::vector<TCsvRefusal> Import(Content& content, const TCsvText& csv, TagImportMode mode)
{
    using Record = decltype(content.GetAllConfig());
    using Tag = std::decay_t<decltype(Record{}.Tags[0])>;
    const TFlavourRules& rules = content.Rules();
    const char separator = content.DecimalSeparator();

    std::vector<TCsvRefusal> refusals;
    if (csv.Records.empty()) {
        refusals.push_back({1, config_texts::kCsvNoHeader});
        return refusals;
    }
    THeaderMap map;
    refusals = MapHeader(rules, csv.Records.front(), map);
    if (!refusals.empty()) return refusals;

    std::vector<TTagRow> rows;
    if (mode == TagImportMode::Append) rows = content.Rows();
    std::set<std::string> names;
    for (const TTagRow& row : rows) names.insert(TagNameKey(row.Caption));
    const std::size_t width = map.Slots.size();
    std::size_t position = rows.size();

    for (std::size_t r = 1; r < csv.Records.size(); ++r) {
        const TCsvRecord& record = csv.Records[r];
        if (AllEmpty(record.Fields)) continue;
        const std::size_t at = position++;
        auto refuse = [&](std::string message) { refusals.push_back({record.Line, std::move(message)}); };
        // Spreadsheets may pad a row with empty fields; anything else must match the header.
        const bool padded = record.Fields.size() > width &&
                            AllEmpty({record.Fields.begin() + static_cast<std::ptrdiff_t>(width), record.Fields.end()});
        if (record.Fields.size() != width && !padded) {
            refuse(FormatText(config_texts::kCsvFieldCount, {std::to_string(record.Fields.size()), std::to_string(width)}));
            continue;
        }
        TTagRow row;
        // Columns absent from the header stay empty, except TRAP, which defaults to "No".
        row.Cells.assign(rules.RowKeys.size(), std::string());
        SetCell(rules, row, kTrapKey, lists::kNo);
        for (std::size_t f = 0; f < width; ++f) {
            std::string cell = Trimmed(record.Fields[f]);
            const std::size_t slot = map.Slots[f];
            if (slot == kIgnored) continue;
            if (slot == 0) {
                row.Caption = std::move(cell);
                continue;
            }
            if (IsDecimalKey(rules.RowKeys[slot - 1])) cell = NormalizeDecimal(cell, separator);
            row.Cells[slot - 1] = std::move(cell);
        }
        if (at >= static_cast<std::size_t>(kMaxTags)) {
            refuse(config_texts::kTooManyTags);
            continue;
        }
        Tag tag;
        try {
            if (!map.HasKind) {
                // Without the hidden column the kind follows from the tag, as the editor sets it:
                // read once with float limits (every limit text reads so), then with the kind.
                SetCell(rules, row, kKindKey, std::to_string(kKindFloat));
                Parse(row, separator, tag);
                SetCell(rules, row, kKindKey, std::to_string(KindOf(tag)));
            }
            Parse(row, separator, tag);
        } catch (const ConversionError& error) {
            refuse(error.what());
            continue;
        }
        // A parsed tag goes through the same refusal as a stored one, so the list can never hold a
        // tag the editor would refuse.
        if (const auto refusal = StoredTagRefusal(tag, separator)) {
            refuse(refusal->Message);
            continue;
        }
        if (!names.insert(TagNameKey(tag.Name)).second) {
            refuse(FormatText(config_texts::kTagAlreadyExists, tag.Name));
            continue;
        }
        rows.push_back(RowOf(tag, separator));
    }
    // All or nothing: a single refused row leaves the content's rows unchanged.
    if (refusals.empty()) content.SetTagRows(std::move(rows));
    return refusals;
}

}  // namespace

// A quoted field may hold separators, line breaks and doubled quotes, read as one quote; blanks
// after the closing quote are skipped and any other text is an error. Unquoted fields keep their
// blanks, which the import trims. A line ends with CR LF, LF or a lone CR, and line counts each
// LF, so a record keeps the line it starts on. A blank line, one empty field, is dropped, and a
// text ending in a separator gets a trailing empty field.
TCsvText ReadCsv(std::string_view text)
{
    TCsvText csv;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    csv.Separator = DetectSeparator(text);
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        TCsvRecord record;
        record.Line = line;
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        csv.Error = config_texts::kCsvUnclosedQuote;
                        csv.ErrorLine = record.Line;
                        return csv;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                }
                while (i < text.size() && IsBlank(text[i])) ++i;
                if (i < text.size() && text[i] != csv.Separator && text[i] != '\r' && text[i] != '\n') {
                    csv.Error = config_texts::kCsvTextAfterQuote;
                    csv.ErrorLine = line;
                    return csv;
                }
            } else {
                while (i < text.size() && text[i] != csv.Separator && text[i] != '\r' && text[i] != '\n')
                    field += text[i++];
            }
            record.Fields.push_back(std::move(field));
            field.clear();
            if (i < text.size() && text[i] == csv.Separator) {
                ++i;
                continue;
            }
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            endOfRecord = true;
        }
        if (!(record.Fields.size() == 1 && record.Fields[0].empty())) csv.Records.push_back(std::move(record));
    }
    return csv;
}

// A field is quoted when it holds a quote, CR, LF or the separator, or starts or ends with a blank
// that the import would trim. Example: say "hi" is written as "say ""hi""". Each record ends with
// CR LF.
std::string CsvRecordText(const std::vector<std::string>& fields, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += separator;
        const std::string& field = fields[i];
        const bool quote = field.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                           (!field.empty() && (IsBlank(field.front()) || IsBlank(field.back())));
        if (!quote) {
            text += field;
            continue;
        }
        text += '"';
        for (char c : field) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text + "\r\n";
}

// Columns includes the name caption, so it has one entry more than the visible row keys and the
// loop starts at the first hidden key. Example: 3 captions and 5 keys add keys 2 to 4.
std::vector<std::string> TagCsvHeader(const TFlavourRules& rules)
{
    std::vector<std::string> header(rules.Columns.begin(), rules.Columns.end());
    for (std::size_t k = rules.Columns.size() - 1; k < rules.RowKeys.size(); ++k)
        header.emplace_back(rules.RowKeys[k]);
    return header;
}

std::string TagsCsvText(const TConfigContent& content, TTagCsvFormat format)
{
    std::string text = format.ByteOrderMark ? std::string(kByteOrderMark) : std::string();
    text += CsvRecordText(TagCsvHeader(content.Rules()), format.Separator);
    for (const TTagRow& row : content.Rows()) {
        std::vector<std::string> fields{Utf8Cell(row.Caption)};
        for (const std::string& cell : row.Cells) fields.push_back(Utf8Cell(cell));
        // Rows shorter than the header get empty trailing cells, so every record is as wide as the
        // header.
        fields.resize(1 + content.Rules().RowKeys.size());
        text += CsvRecordText(fields, format.Separator);
    }
    return text;
}

IniSaveResult SaveTagsCsv(const TConfigContent& content, const std::string& path, TTagCsvFormat format,
                          const FileWriteFunction& write)
{
    // The file is written through WriteFileAtomically; on failure the message names the path.
    if (WriteFileAtomically(path, TagsCsvText(content, format), FileAccess::Default, write)) return {};
    return {false, FormatText(config_texts::kCannotCreateFile, path)};
}

// Each stage returns its refusals before the next runs: the reader's syntax error, then characters
// outside Latin-1, then the rows of the typed content.
std::vector<TCsvRefusal> ImportTagsCsv(TConfigContent& content, std::string_view csvText, TagImportMode mode)
{
    TCsvText csv = ReadCsv(csvText);
    if (!csv.Error.empty()) return {{csv.ErrorLine, csv.Error}};
    if (std::vector<TCsvRefusal> refused = CellsToLatin1(csv, csvText); !refused.empty()) return refused;
    return VisitContent(content, [&](auto& typed) { return Import(typed, csv, mode); });
}

std::string RefusalLine(const TCsvRefusal& refusal)
{
    return FormatText(config_texts::kCsvLine, {std::to_string(refusal.Line), refusal.Message});
}

}  // namespace qvs
