/*
 * Holds the editable state of a configuration document (serial settings, e-mail field texts, the
 * recipient list and the tag rows) and sends every edit through Assign or Changed. Those mark the
 * document unsaved once it is loaded and tell the listener which page to refresh. New and SetValue
 * reset or replace the whole state, then notify every page, while selections notify without
 * touching the saved state. Check runs the validations in a fixed order and can stop at the first
 * failure. GatherEmail and ApplyEmail convert between the e-mail page's texts and the typed
 * record.
 */
#include "config_content.h"

#include "config_texts.h"
#include "float_text.h"
#include "kvr_file.h"
#include "qprot_errors.h"
#include "text_checks.h"
#include "text_format.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace qvs {

namespace {

// Turns a field text into an integer, giving an empty optional instead of the
// IntegerConversionError that ParseInteger throws on text holding no integer.
std::optional<int32_t> FieldInteger(const std::string& text)
{
    try {
        return ParseInteger(text);
    } catch (const IntegerConversionError&) {
        return std::nullopt;
    }
}

// True only when the text parses and lies within the closed range; against 3..20, both "21" and
// "abc" give false.
bool InRange(const std::string& text, int lowest, int highest)
{
    const auto value = FieldInteger(text);
    return value && *value >= lowest && *value <= highest;
}

}  // namespace

// A value outside the listed cases falls out of the switch and gets the serial-port title, the
// same as SerialPort.
const char* PageTitle(ConfigPage page)
{
    switch (page) {
    case ConfigPage::EMails: return texts::kPageEMails;
    case ConfigPage::Tags: return texts::kPageTags;
    case ConfigPage::SerialPort: break;
    }
    return texts::kPageSerialPort;
}

TConfigContent::TConfigContent(const TFlavourRules& rules, char separator)
    : m_rules(rules), m_separator(separator) {}

// --- File and state ------------------------------------------------------------------------

void TConfigContent::ResetControls()
{
    m_serial = TSerialPortContent{};
    m_email = TEmailContent{};
    m_recipients.clear();
    m_selectedRecipient = -1;
    m_rows.clear();
    m_selectedTag = -1;
    m_readWarnings.clear();
}

// m_loaded is cleared first so the resets and SetSaved below are not treated as edits; it is set
// again just before NotifyAll. The name is joined to the folder with std::filesystem's separator,
// and an empty folder leaves the bare name as the file name.
void TConfigContent::New(const std::string& name, const std::string& folder)
{
    m_loaded = false;
    ResetControls();
    m_captionName = name;
    m_fileName = folder.empty() ? name : (std::filesystem::path(folder) / name).string();
    m_store = IniStore(m_fileName);
    m_hasFile = false;
    SetSaved(true);
    m_loaded = true;
    NotifyAll();
}

// Notifies only on a real change, so a run of edits reports SavedState once.
void TConfigContent::SetSaved(bool saved)
{
    if (m_saved == saved) return;
    m_saved = saved;
    if (m_listener) m_listener(ContentChange::SavedState);
}

TConfigValue TConfigContent::Value() const
{
    return TConfigValue{m_serial, m_email, m_recipients, m_rows, m_selectedRecipient, m_selectedTag};
}

// A selection outside its list becomes -1; with 3 recipients, both 3 and -5 give -1. The saved
// state is left alone, and every page is notified.
void TConfigContent::SetValue(const TConfigValue& value)
{
    const auto within = [](int index, std::size_t count) {
        return index >= 0 && index < static_cast<int>(count) ? index : -1;
    };
    m_serial = value.SerialPort;
    m_email = value.Email;
    m_recipients = value.Recipients;
    m_selectedRecipient = within(value.SelectedRecipient, m_recipients.size());
    m_rows = value.Rows;
    m_selectedTag = within(value.SelectedTag, m_rows.size());
    NotifyAll();
}

// One notification per page; SavedState is not among them.
void TConfigContent::NotifyAll()
{
    if (!m_listener) return;
    for (ContentChange change : {ContentChange::SerialPort, ContentChange::EMail,
                                 ContentChange::Recipients, ContentChange::Tags})
        m_listener(change);
}

// Before loading completes (m_loaded false), an edit leaves the saved state alone but still
// reaches the listener.
void TConfigContent::Changed(ContentChange change)
{
    if (m_loaded) SetSaved(false);
    if (m_listener) m_listener(change);
}

// An equal value is ignored, so setting a field to what it already holds neither marks the
// document unsaved nor notifies.
template <typename T>
void TConfigContent::Assign(T& field, const T& value, ContentChange change)
{
    if (field == value) return;
    field = value;
    Changed(change);
}

// The tag rows and the recipients are assigned where the kvr file is read
// (config_content_kvr.cpp); an optimised build inlines every use here and keeps no copy of its own.
template void TConfigContent::Assign(std::vector<TTagRow>& field, const std::vector<TTagRow>& value,
                                     ContentChange change);
template void TConfigContent::Assign(std::vector<std::string>& field,
                                     const std::vector<std::string>& value, ContentChange change);

// With count 3, positions -1, 0, 1 and 2 are taken, and 3 or -2 are dropped silently.
void TConfigContent::SetListPosition(int& field, int position, std::size_t count,
                                     ContentChange change)
{
    if (position < -1 || position >= static_cast<int>(count)) return;
    Assign(field, position, change);
}

// --- "Serial Port" page ------------------------------------------------------------------

void TConfigContent::SetComType(int p) { SetListPosition(m_serial.ComType, p, std::size(lists::kComType), ContentChange::SerialPort); }
void TConfigContent::SetBaudRate(int p) { SetListPosition(m_serial.BaudRate, p, std::size(lists::kBaudRate), ContentChange::SerialPort); }
// The parity list length comes from the flavour rules rather than a fixed list, because the
// flavours offer different parities.
void TConfigContent::SetParity(int p) { SetListPosition(m_serial.Parity, p, m_rules.ParityList.size(), ContentChange::SerialPort); }
void TConfigContent::SetFormat(int p) { SetListPosition(m_serial.Format, p, std::size(lists::kFormat), ContentChange::SerialPort); }
void TConfigContent::SetDataBits(int p) { SetListPosition(m_serial.DataBits, p, std::size(lists::kDataBits), ContentChange::SerialPort); }
void TConfigContent::SetErrorMethod(int p) { SetListPosition(m_serial.ErrorMethod, p, std::size(lists::kErrorDetection), ContentChange::SerialPort); }

// Out-of-range positions are clamped: 12000 becomes 10000 and -5 becomes 0.
void TConfigContent::SetScanTime(int position)
{
    Assign(m_serial.ScanTime,
           std::clamp(position, content::kScanTimeLowest, content::kScanTimeHighest),
           ContentChange::SerialPort);
}

// 5 becomes 10 and 3000 becomes 2000.
void TConfigContent::SetMessageTimeout(int position)
{
    Assign(m_serial.MessageTimeout,
           std::clamp(position, content::kMessageTimeoutLowest, content::kMessageTimeoutHighest),
           ContentChange::SerialPort);
}

// Stored as typed; its range is checked only by Check, and only when the flavour has a packet
// timeout.
void TConfigContent::SetPacketTimeoutText(const std::string& text)
{
    Assign(m_serial.PacketTimeout, text, ContentChange::SerialPort);
}

std::string TConfigContent::ScanTimeText() const
{
    return FormatText(texts::kMilliseconds, std::to_string(m_serial.ScanTime));
}

std::string TConfigContent::MessageTimeoutText() const
{
    return FormatText(texts::kMilliseconds, std::to_string(m_serial.MessageTimeout));
}

// Only codes 0 to 2 reach SetComType; any other code leaves ComType unchanged.
void TConfigContent::SelectComTypeCode(int code)
{
    if (code >= 0 && code <= 2) SetComType(code);
}

// --- "E-Mails" page ----------------------------------------------------------------------

void TConfigContent::SetEmailEnable(bool v) { Assign(m_email.Enable, v, ContentChange::EMail); }
void TConfigContent::SetServer(const std::string& v) { Assign(m_email.Server, v, ContentChange::EMail); }
void TConfigContent::SetAuth(bool v) { Assign(m_email.Auth, v, ContentChange::EMail); }
void TConfigContent::SetUser(const std::string& v) { Assign(m_email.User, v, ContentChange::EMail); }
void TConfigContent::SetPassword(const std::string& v) { Assign(m_email.Password, v, ContentChange::EMail); }
void TConfigContent::SetConfirmation(const std::string& v) { Assign(m_email.Confirmation, v, ContentChange::EMail); }
void TConfigContent::SetTimeoutText(const std::string& v) { Assign(m_email.Timeout, v, ContentChange::EMail); }
void TConfigContent::SetRetriesText(const std::string& v) { Assign(m_email.Retries, v, ContentChange::EMail); }
void TConfigContent::SetRetryIntervalText(const std::string& v) { Assign(m_email.RetryInterval, v, ContentChange::EMail); }
void TConfigContent::SetSender(const std::string& v) { Assign(m_email.Sender, v, ContentChange::EMail); }

// Follows the same range rule as the list setters, but informs the listener directly instead of
// calling Changed, so selecting never marks the document unsaved.
void TConfigContent::SelectRecipient(int index)
{
    if (index < -1 || index >= static_cast<int>(m_recipients.size())) return;
    if (m_selectedRecipient == index) return;
    m_selectedRecipient = index;
    if (m_listener) m_listener(ContentChange::Recipients);  // a selection is no change
}

bool TConfigContent::CanAddRecipient() const
{
    return m_recipients.size() < static_cast<std::size_t>(kMaxRecipients);
}

// Returns the refusal text when full and nothing on success; the address itself is not checked
// here, only later by Check.
std::optional<std::string> TConfigContent::AddRecipient(const std::string& address)
{
    if (!CanAddRecipient()) return std::string(texts::kTooManyRecipients);
    m_recipients.push_back(address);
    Changed(ContentChange::Recipients);
    return std::nullopt;
}

// Returns true whenever a selection exists, even if the text was already the same; only a
// different text counts as a change.
bool TConfigContent::EditSelectedRecipient(const std::string& address)
{
    if (m_selectedRecipient < 0) return false;
    std::string& slot = m_recipients[static_cast<std::size_t>(m_selectedRecipient)];
    if (slot != address) {
        slot = address;
        Changed(ContentChange::Recipients);
    }
    return true;
}

std::string TConfigContent::DeleteRecipientQuestion() const
{
    if (m_selectedRecipient < 0) return {};
    return FormatText(texts::kConfirmDeleteRecipient,
                      m_recipients[static_cast<std::size_t>(m_selectedRecipient)]);
}

// The selection is cleared because the old index would now point at the next address or past the
// end.
bool TConfigContent::DeleteSelectedRecipient()
{
    if (m_selectedRecipient < 0) return false;
    m_recipients.erase(m_recipients.begin() + m_selectedRecipient);
    m_selectedRecipient = -1;
    Changed(ContentChange::Recipients);
    return true;
}

// The selection follows the moved address, so repeated calls keep moving the same one; at index 0
// nothing moves.
bool TConfigContent::MoveSelectedRecipientUp()
{
    if (m_selectedRecipient <= 0) return false;
    const auto i = static_cast<std::size_t>(m_selectedRecipient);
    std::swap(m_recipients[i], m_recipients[i - 1]);
    --m_selectedRecipient;
    Changed(ContentChange::Recipients);
    return true;
}

// Returns false without a selection or when the last address is selected.
bool TConfigContent::MoveSelectedRecipientDown()
{
    if (m_selectedRecipient < 0 || m_selectedRecipient + 1 >= static_cast<int>(m_recipients.size()))
        return false;
    const auto i = static_cast<std::size_t>(m_selectedRecipient);
    std::swap(m_recipients[i], m_recipients[i + 1]);
    ++m_selectedRecipient;
    Changed(ContentChange::Recipients);
    return true;
}

// --- Validation --------------------------------------------------------------------------

std::optional<TValidationFailure> TConfigContent::Validate() const
{
    // Stops at the first failure and skips the send-only check.
    auto failures = Check(false, true);
    if (failures.empty()) return std::nullopt;
    return failures.front();
}

std::optional<TValidationFailure> TConfigContent::ValidateForSend() const
{
    auto failures = Check(true, true);
    if (failures.empty()) return std::nullopt;
    return failures.front();
}

// Collects every failure, the send-only check included.
std::vector<TValidationFailure> TConfigContent::AllProblems() const { return Check(true, false); }

// Order: packet timeout, server, the three numbers, sender, then recipients and authentication in
// the order the flavour's texts choose, and last the send-only recipient limit. With firstOnly the
// first failing check returns at once; otherwise every check runs. Field strings are the controls'
// object names.
std::vector<TValidationFailure> TConfigContent::Check(bool forSend, bool firstOnly) const
{
    const TValidationTexts& messages = m_rules.Validation;
    // relay only decides whether the failing control is reported enabled; the three number fields
    // are range-checked even when relaying is off.
    const bool relay = m_email.Enable;
    std::vector<TValidationFailure> failures;
    // True when validation is to stop here.
    auto fail = [&](std::string message, ConfigPage page, const char* field, bool enabled,
                    int recipient = -1) {
        failures.push_back(TValidationFailure{std::move(message), page, field, enabled, recipient});
        return firstOnly;
    };

    if (m_rules.HasPacketTimeout &&
        !InRange(m_serial.PacketTimeout, content::kPacketTimeoutLowest, content::kPacketTimeoutHighest) &&
        fail(messages.PacketTimeout, ConfigPage::SerialPort, "txtPacketTout", true))
        return failures;
    // An empty server fails only while relaying, but a non-empty server must be a valid host name
    // even with relaying off; the sender check below follows the same rule with IsValidEmail.
    if (((relay && m_email.Server.empty()) ||
         (!m_email.Server.empty() && !IsValidHostName(m_email.Server))) &&
        fail(messages.Server, ConfigPage::EMails, "txtEMailServer", relay))
        return failures;
    if (!InRange(m_email.Timeout, content::kTimeoutLowest, content::kTimeoutHighest) &&
        fail(messages.Timeout, ConfigPage::EMails, "txtEMailTimeout", relay))
        return failures;
    if (!InRange(m_email.Retries, content::kRetriesLowest, content::kRetriesHighest) &&
        fail(messages.Retries, ConfigPage::EMails, "txtEMailRetries", relay))
        return failures;
    if (!InRange(m_email.RetryInterval, content::kRetryIntervalLowest, content::kRetryIntervalHighest) &&
        fail(messages.RetryInterval, ConfigPage::EMails, "txtEMailInterRetries", relay))
        return failures;
    if (((relay && m_email.Sender.empty()) ||
         (!m_email.Sender.empty() && !IsValidEmail(m_email.Sender))) &&
        fail(messages.Sender, ConfigPage::EMails, "txtEMailSender", relay))
        return failures;

    // Each bad address yields its own failure carrying its index; with firstOnly, the loop stops
    // at the first one.
    auto recipients = [&]() {
        for (std::size_t i = 0; i < m_recipients.size(); ++i)
            if (!IsValidEmail(m_recipients[i]) &&
                fail(messages.Recipient, ConfigPage::EMails, "lstEMailRecipients", true,
                     static_cast<int>(i)))
                return true;
        return false;
    };
    // Runs only when both Enable and Auth are ticked; an empty user is reported before a password
    // mismatch.
    auto authentication = [&]() {
        if (!AuthFieldsEnabled()) return false;
        if (m_email.User.empty() && fail(messages.User, ConfigPage::EMails, "txtUser", true))
            return true;
        return m_email.Password != m_email.Confirmation &&
               fail(messages.Passwords, ConfigPage::EMails, "txtPass1", true);
    };
    // || short-circuits, so with firstOnly the second group runs only if the first found nothing;
    // in full mode both lambdas return false, so both run.
    if (messages.AuthBeforeRecipients ? (authentication() || recipients())
                                      : (recipients() || authentication()))
        return failures;

    // Reports the address at index kMaxRecipients, the first past the limit, and selects it by
    // that index; its result is ignored because it is the last check.
    if (forSend && m_recipients.size() > static_cast<std::size_t>(kMaxRecipients))
        fail(FormatText(texts::kSixthRecipient, m_recipients[kMaxRecipients]), ConfigPage::EMails,
             "lstEMailRecipients", true, kMaxRecipients);
    return failures;
}

// --- "Tags" page -------------------------------------------------------------------------

void TConfigContent::SelectTag(int index)
{
    // Nothing is notified for an out-of-range index or the current selection; a selection notifies
    // Tags only, without marking the document unsaved.
    if (index < -1 || index >= GetTagCount() || index == m_selectedTag) return;
    m_selectedTag = index;
    if (m_listener) m_listener(ContentChange::Tags);
}

// excluded lets a rename ignore the row being edited; both names are compared through TagNameKey.
bool TConfigContent::TagExists(const std::string& name, int excluded) const
{
    const std::string key = TagNameKey(name);
    for (int i = 0; i < GetTagCount(); ++i)
        if (i != excluded && TagNameKey(m_rows[static_cast<std::size_t>(i)].Caption) == key) return true;
    return false;
}

// The selection is cleared because the index would otherwise move to the next row.
void TConfigContent::DeleteSelectedTag()
{
    if (m_selectedTag < 0) return;
    m_rows.erase(m_rows.begin() + m_selectedTag);
    m_selectedTag = -1;
    Changed(ContentChange::Tags);
}

// Counts as a change even when the new rows equal the old ones.
void TConfigContent::SetTagRows(std::vector<TTagRow> rows)
{
    m_selectedTag = -1;
    m_rows = std::move(rows);
    Changed(ContentChange::Tags);
}

void TConfigContent::AddRow(TTagRow row)
{
    m_rows.push_back(std::move(row));
    Changed(ContentChange::Tags);
}

void TConfigContent::ReplaceSelectedRow(TTagRow row)
{
    if (m_selectedTag < 0) return;
    m_rows[static_cast<std::size_t>(m_selectedTag)] = std::move(row);
    Changed(ContentChange::Tags);
}

// The selection is cleared even on an empty list, but only clearing rows that exist counts as a
// change.
void TConfigContent::ClearRows()
{
    m_selectedTag = -1;
    if (m_rows.empty()) return;
    m_rows.clear();
    Changed(ContentChange::Tags);
}

// --- Whole-configuration record ----------------------------------------------------------

TEmailConfig TConfigContent::GatherEmail(bool includeAuth) const
{
    // The three number texts go through ParseInteger, so text without an integer throws
    // IntegerConversionError out of this method.
    TEmailConfig email;
    email.Enable = m_email.Enable;
    email.Server = m_email.Server;
    email.Timeout = ParseInteger(m_email.Timeout);
    email.Retries = ParseInteger(m_email.Retries);
    email.RetryInterval = ParseInteger(m_email.RetryInterval);
    email.From = m_email.Sender;
    // Copies at most as many addresses as the record has slots, and RecipientCount gives the
    // number copied; 7 addresses into 5 slots copy the first 5 and set the count to 5.
    const std::size_t count = std::min(m_recipients.size(), email.Recipients.size());
    for (std::size_t i = 0; i < count; ++i) email.Recipients[i] = m_recipients[i];
    email.RecipientCount = static_cast<int32_t>(count);
    // Without includeAuth, Auth, User and Password keep the record's default values.
    if (includeAuth) {
        email.Auth = m_email.Auth;
        email.User = m_email.User;
        email.Password = m_email.Password;
    }
    return email;
}

// Each field goes through its setter, so only fields that differ mark the document unsaved and
// notify their page.
void TConfigContent::ApplyEmail(const TEmailConfig& email)
{
    SetEmailEnable(email.Enable);
    SetServer(email.Server);
    SetTimeoutText(std::to_string(email.Timeout));
    SetRetriesText(std::to_string(email.Retries));
    SetRetryIntervalText(std::to_string(email.RetryInterval));
    SetSender(email.From);
    SetAuth(email.Auth);
    SetUser(email.User);
    SetPassword(email.Password);
    // The confirmation gets the password too, so the password mismatch check in Check passes right
    // after applying.
    SetConfirmation(email.Password);
    // Every address the record holds, in slot order, without empty entries: a gateway may hold
    // an address in a later slot only.
    std::vector<std::string> recipients;
    for (const std::string& address : email.Recipients)
        if (!address.empty()) recipients.push_back(address);
    // The selection is cleared directly, without a notification of its own; Assign notifies
    // Recipients only if the list actually differs.
    m_selectedRecipient = -1;
    Assign(m_recipients, recipients, ContentChange::Recipients);
}

}  // namespace qvs
