// The configuration content's kvr file: opening one, and the reading and writing steps of its
// sections ([COM], [SMTP] with the recipients, [TAGS]) in their order.
#include "config_content.h"

#include "config_texts.h"
#include "float_text.h"
#include "kvr_file.h"
#include "qprot_errors.h"
#include "tag_rows.h"
#include "text_format.h"

#include <filesystem>

namespace qvs {

namespace {

std::string Trimmed(std::string_view text)
{
    // begin and end close in from both ends, and the second loop stops at begin, so the substring
    // length never goes negative.
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return std::string(text.substr(begin, end - begin));
}

// A number field as its key stores it: the integer, or the text when it holds none.
std::string FieldForFile(const std::string& text)
{
    // When ParseInteger accepts the text, the key gets its decimal rendering. Only
    // IntegerConversionError is caught: then the text is written as it stands instead of failing
    // the save, and any other exception still propagates.
    try {
        return std::to_string(ParseInteger(text));
    } catch (const IntegerConversionError&) {
        return text;
    }
}

// Exact, case-sensitive match of the key against each name in rows::kModbusDecimalKeys, in a
// linear search.
bool IsDecimalKey(std::string_view key)
{
    for (const char* decimal : rows::kModbusDecimalKeys)
        if (key == decimal) return true;
    return false;
}

// In flavours whose rules have HasTrapCell, this row key reads with lists::kNo as its default when
// absent and is skipped when rows are written.
constexpr const char* kTrapKey = "TRAP";

// COMTYPE codes of the three interface list positions; 1 also reads as "RS-232".
constexpr int kComTypeCodes[] = {0, 2, 3};

}  // namespace

// The error_code overload of is_regular_file does not throw, so a missing path or a directory
// gives false before Load is tried. A failed Load also gives false, with the current content left
// as it was.
bool TConfigContent::Open(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    IniStore store;
    if (!store.Load(path)) return false;
    Open(std::move(store), path);
    return true;
}

// The three reading steps share one KvrReader, so the warnings of all the serial and SMTP keys
// gather in one list.
void TConfigContent::Open(IniStore store, const std::string& path)
{
    // m_loaded stays false while the setters below run and turns true only just before NotifyAll.
    m_loaded = false;
    ResetControls();
    m_store = std::move(store);
    m_captionName = path;
    m_fileName = path;
    m_hasFile = true;
    // The content is marked saved before reading, so that reader.Changed() alone can turn it
    // unsaved when a read value had to be corrected.
    SetSaved(true);

    KvrReader reader(m_store, m_rules.WarnOnCut);
    SetCOMFromFile(reader);
    SetEMAILFromFile(reader);
    // Tags are read straight from the store, not through the reader, so they add no warnings and
    // never count as a change.
    SetTAGSFromFile(m_store);
    m_readWarnings = reader.Warnings();
    if (reader.Changed()) SetSaved(false);
    m_loaded = true;
    NotifyAll();
}

// Validation runs before anything is written: an Invalid outcome returns with the store untouched.
// Otherwise the four sections are written into m_store, which still holds every other key of the
// loaded file, and the store is saved through m_writer when one is set. A failed save reports
// saved.Error and leaves the saved flag as it was, though m_store already holds the new values.
TSaveOutcome TConfigContent::UpdateFile()
{
    TSaveOutcome outcome;
    outcome.Invalid = Validate();
    if (outcome.Invalid) return outcome;
    SetFileVersion(m_store);
    SetFileFromCOM(m_store);
    SetFileFromEMAIL(m_store);
    SetFileFromTAGS(m_store);
    const IniSaveResult saved = m_writer ? m_store.SaveWith(m_fileName, FileAccess::Default, m_writer)
                                         : m_store.Save(m_fileName);
    if (!saved) {
        outcome.Error = saved.Error;
        return outcome;
    }
    SetSaved(true);
    return outcome;
}

// A fresh store bound to the new path replaces the old one, so keys of the earlier file that the
// writing steps do not set are not carried over. If validation then fails, the content stays bound
// to the new path and unsaved.
TSaveOutcome TConfigContent::SaveAs(const std::string& path)
{
    m_store = IniStore(path);
    m_fileName = path;
    m_captionName = path;
    m_hasFile = true;
    // Bound to a path whose file does not hold this content yet: unsaved until a save succeeds.
    SetSaved(false);
    return UpdateFile();
}

// --- Reading -----------------------------------------------------------------------------

void TConfigContent::SetCOMFromFile(KvrReader& reader)
{
    using namespace config_texts;
    const char* com = kvr::kCom;
    // COMTYPE is read within 0..3 and mapped onto list positions by the inverse of kComTypeCodes:
    // 0 and 1 give position 0, 2 gives 1, 3 gives 2. For example, a file holding 3 reads as
    // position 2 and is written back as kComTypeCodes[2] = 3, while a file holding 1 is written
    // back as 0.
    const int comType =
        reader.ReadInteger(com, "COMTYPE", 0, kSerialComType, kDefaultComType, 0, 3).Value;
    SetComType(comType <= 1 ? 0 : comType - 1);

    // The range check alone is not enough. The value must also be an exact member of
    // lists::kBaudRates: for example, 14400 passes 2400..115200 but, if absent from the list,
    // draws a warning and falls back to list position 2.
    const int32_t baud =
        reader.ReadInteger(com, "BAUD", 9600, kBaudRate, kDefaultBaudRate, 2400, 115200).Value;
    const auto rate = std::find(std::begin(lists::kBaudRates), std::end(lists::kBaudRates), baud);
    if (rate == std::end(lists::kBaudRates)) {
        reader.WarnInvalid(kBaudRate, std::to_string(baud), kDefaultBaudRate);
        SetBaudRate(2);
    } else {
        SetBaudRate(static_cast<int>(rate - std::begin(lists::kBaudRates)));
    }

    // The upper bound follows the size of the flavour's ParityList, so a stored parity past the
    // end of the list is rejected by the reader.
    const int parityHighest = static_cast<int>(m_rules.ParityList.size()) - 1;
    SetParity(reader.ReadInteger(com, "PARITY", 0, kParity, kDefaultParity, 0, parityHighest).Value);
    // The format, packet timeout and DF1 keys are read only when the flavour's rules have them;
    // otherwise their setters are not called at all.
    if (m_rules.HasFormat)
        SetFormat(reader.ReadInteger(com, "FORMAT", 0, kFormat, kDefaultFormat, 0, 1).Value);
    SetScanTime(reader.ReadInteger(com, "SCANTIME", 100, kScanTime, kDefaultScanTime,
                                   content::kScanTimeLowest, content::kScanTimeHighest).Value);
    SetMessageTimeout(reader.ReadInteger(com, "MSGTOUT", 1000, kMessageTimeout,
                                         kDefaultMessageTimeout, content::kMessageTimeoutLowest,
                                         content::kMessageTimeoutHighest).Value);
    if (m_rules.HasPacketTimeout)
        SetPacketTimeoutText(std::to_string(
            reader.ReadInteger(com, "PKTTOUT", 4, kPacketTimeout, kDefaultPacketTimeout,
                               content::kPacketTimeoutLowest, content::kPacketTimeoutHighest)
                .Value));
    if (m_rules.HasDF1Serial) {
        // DATABITS is read within 7..8 and held as index 0 or 1; SetFileFromCOM adds 7 back.
        SetDataBits(reader.ReadInteger(com, "DATABITS", 8, kDataBits, kDefaultDataBits, 7, 8).Value - 7);
        SetErrorMethod(reader.ReadInteger(com, "ERRORMTHD", 0, kErrorDetection,
                                          kDefaultErrorDetection, 0, 1).Value);
    }
}

void TConfigContent::SetEMAILFromFile(KvrReader& reader)
{
    using namespace config_texts;
    const char* smtp = kvr::kSmtp;
    SetEmailEnable(reader.ReadBoolean(smtp, "ENABLE"));
    SetServer(reader.ReadString(smtp, "SERVER", content::kServerLength).Value);
    SetTimeoutText(std::to_string(reader.ReadInteger(smtp, "TIMEOUT", 20, m_rules.TimeoutName,
                                                     kDefaultTimeout, content::kTimeoutLowest,
                                                     content::kTimeoutHighest).Value));
    SetRetriesText(std::to_string(reader.ReadInteger(smtp, "RETRIES", 5, m_rules.RetriesName,
                                                     kDefaultRetries, content::kRetriesLowest,
                                                     content::kRetriesHighest).Value));
    SetRetryIntervalText(std::to_string(
        reader.ReadInteger(smtp, "RETRYINT", 10, m_rules.RetryIntervalName, kDefaultRetryInterval,
                           content::kRetryIntervalLowest, content::kRetryIntervalHighest).Value));
    SetSender(reader.ReadString(smtp, "FROM", content::kSenderLength).Value);
    SetAuth(reader.ReadBoolean(smtp, "AUTH"));
    SetUser(reader.ReadString(smtp, "USER", content::kUserLength).Value);
    // PASS is read twice, into the password and into its confirmation, so the two fields agree
    // right after an open.
    SetPassword(reader.ReadString(smtp, "PASS", m_rules.PasswordLimit).Value);
    SetConfirmation(reader.ReadString(smtp, "PASS", m_rules.PasswordLimit).Value);
    std::vector<std::string> recipients;
    // The loop is inclusive, so it reads TOO_0 through TOO_kMaxRecipients. Empty addresses are
    // dropped, so gaps close up: an empty TOO_0 with "a" in TOO_1 gives ["a"], which is written
    // back as TOO_0.
    for (int i = 0; i <= kMaxRecipients; ++i) {
        std::string address =
            reader.ReadString(smtp, "TOO_" + std::to_string(i), content::kRecipientLength).Value;
        if (!address.empty()) recipients.push_back(std::move(address));
    }
    Assign(m_recipients, recipients, ContentChange::Recipients);
}

void TConfigContent::SetTAGSFromFile(const IniStore& store)
{
    std::vector<TTagRow> rows;
    // Tag sections are read from index 0 upward and stop at the first missing one or at kMaxTags,
    // so any section after a gap is ignored.
    for (int i = 0; i < kMaxTags; ++i) {
        const std::string section = kvr::kTagPrefix + std::to_string(i);
        if (!store.SectionExists(section)) break;
        // One cell is kept per key of m_rules.RowKeys, in that order, so cell k always belongs to
        // RowKeys[k], as SetFileFromTAGS expects.
        TTagRow row{store.ReadString(section, "NAME", ""), {}};
        for (const char* key : m_rules.RowKeys) {
            const bool trap = m_rules.HasTrapCell && std::string_view(key) == kTrapKey;
            std::string cell = store.ReadString(section, key, trap ? lists::kNo : "");
            // Decimal cells are brought to m_separator both here and again on writing.
            if (m_rules.NormalizeDecimals && IsDecimalKey(key))
                cell = NormalizeDecimal(cell, m_separator);
            row.Cells.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    // The selection is cleared before the rows are replaced, so it never points into the new list.
    m_selectedTag = -1;
    Assign(m_rows, rows, ContentChange::Tags);
}

// --- Writing -----------------------------------------------------------------------------

void TConfigContent::SetFileVersion(IniStore& store) const
{
    // The file type and version of the flavour are rewritten on every save, so they always match
    // the content's flavour.
    const kvr::FileIdentity identity = kvr::IdentityOf(m_rules.Flavour);
    store.WriteString(kvr::kGeneral, kvr::kFileType, identity.FileType);
    store.WriteString(kvr::kGeneral, kvr::kFileVersion, identity.FileVersion);
}

void TConfigContent::SetFileFromCOM(IniStore& store) const
{
    const char* com = kvr::kCom;
    // A negative ComType or BaudRate means nothing is selected, and the key keeps whatever the
    // store already holds; DataBits below works the same way.
    if (m_serial.ComType >= 0) store.WriteInteger(com, "COMTYPE", kComTypeCodes[m_serial.ComType]);
    if (m_serial.BaudRate >= 0) store.WriteInteger(com, "BAUD", lists::kBaudRates[m_serial.BaudRate]);
    store.WriteInteger(com, "PARITY", m_serial.Parity);
    if (m_rules.HasFormat) store.WriteInteger(com, "FORMAT", m_serial.Format);
    store.WriteInteger(com, "SCANTIME", m_serial.ScanTime);
    store.WriteInteger(com, "MSGTOUT", m_serial.MessageTimeout);
    if (m_rules.HasPacketTimeout) store.WriteString(com, "PKTTOUT", FieldForFile(m_serial.PacketTimeout));
    if (m_rules.HasDF1Serial) {
        if (m_serial.DataBits >= 0) store.WriteInteger(com, "DATABITS", m_serial.DataBits + 7);
        store.WriteInteger(com, "ERRORMTHD", m_serial.ErrorMethod);
    }
}

void TConfigContent::SetFileFromEMAIL(IniStore& store) const
{
    const char* smtp = kvr::kSmtp;
    store.WriteBool(smtp, "ENABLE", m_email.Enable);
    // Text fields are trimmed only on writing; the values held in the content keep their blanks.
    store.WriteString(smtp, "SERVER", Trimmed(m_email.Server));
    store.WriteString(smtp, "TIMEOUT", FieldForFile(m_email.Timeout));
    store.WriteString(smtp, "RETRIES", FieldForFile(m_email.Retries));
    store.WriteString(smtp, "RETRYINT", FieldForFile(m_email.RetryInterval));
    store.WriteString(smtp, "FROM", Trimmed(m_email.Sender));
    store.WriteBool(smtp, "AUTH", m_email.Auth);
    store.WriteString(smtp, "USER", Trimmed(m_email.User));
    // Only the password is written; the confirmation has no key of its own and is filled from PASS
    // on the next open.
    store.WriteString(smtp, "PASS", Trimmed(m_email.Password));
    // Six keys, so that a sixth address read from a file survives an open and save.
    for (std::size_t i = 0; i <= kMaxRecipients; ++i)
        store.WriteString(smtp, "TOO_" + std::to_string(i),
                          i < m_recipients.size() ? Trimmed(m_recipients[i]) : std::string());
}

// Every old tag section is erased first, walking up from 0 as the reading does. Without this, a
// file that had 5 tags and now saves 3 would keep TAG sections 3 and 4, and they would be read
// back as tags.
void TConfigContent::SetFileFromTAGS(IniStore& store) const
{
    for (int i = 0; i < kMaxTags; ++i) {
        const std::string section = kvr::kTagPrefix + std::to_string(i);
        if (!store.SectionExists(section)) break;
        store.EraseSection(section);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const std::string section = kvr::kTagPrefix + std::to_string(i);
        const TTagRow& row = m_rows[i];
        store.WriteString(section, "NAME", row.Caption);
        for (std::size_t k = 0; k < m_rules.RowKeys.size(); ++k) {
            const std::string_view key = m_rules.RowKeys[k];
            // The trap cell is never written, and its section was erased above, so after a save it
            // reads back as lists::kNo.
            if (m_rules.HasTrapCell && key == kTrapKey) continue;
            // A row with fewer cells than keys writes empty values for the missing ones.
            std::string cell = k < row.Cells.size() ? row.Cells[k] : std::string();
            if (m_rules.NormalizeDecimals && IsDecimalKey(key))
                cell = NormalizeDecimal(cell, m_separator);
            store.WriteString(section, key, cell);
        }
    }
}

}  // namespace qvs
