// The document content without a window: change tracking, sliders, the enable rule, recipients,
// validation per flavour, the tag list and the whole-configuration records.
#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "make_config_content.h"
#include "modbus_config_content.h"
#include "qprot_errors.h"
#include "text_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qvs {
namespace {

// Creates a document of the given flavour through the factory and starts a new configuration named
// Config1 in /folder, which is where FileName comes from. ExpectRoundTrip also tries the character
// argument as ','.
std::unique_ptr<TConfigContent> NewDocument(ConfigFlavour flavour)
{
    auto document = MakeConfigContent(flavour, '.');
    document->New("Config1", "/folder");
    return document;
}

// The order here (Modbus, Hostlink, DF1) is the order of ValidationCase::Messages, and both are
// indexed by the same f.
constexpr ConfigFlavour kFlavours[] = {ConfigFlavour::Modbus, ConfigFlavour::Hostlink,
                                       ConfigFlavour::DF1};

TEST(ContentState, NewDocumentsAreSavedAndChangesMakeThemUnsaved)
{
    for (ConfigFlavour flavour : kFlavours) {
        auto document = NewDocument(flavour);
        // A new document counts as saved and loaded, has no file yet, and holds default serial and
        // e-mail content.
        EXPECT_TRUE(document->Saved());
        EXPECT_TRUE(document->Loaded());
        EXPECT_FALSE(document->HasFile());
        EXPECT_EQ(document->FileName(), "/folder/Config1");
        EXPECT_EQ(document->SerialPort(), TSerialPortContent{});
        EXPECT_EQ(document->Email(), TEmailContent{});
        std::vector<ContentChange> changes;
        document->SetChangeListener([&](ContentChange change) { changes.push_back(change); });
        // 100 is the default scan time, so setting it changes nothing and raises no notice.
        document->SetScanTime(100);  // no change
        EXPECT_TRUE(document->Saved());
        document->SetParity(1);
        EXPECT_FALSE(document->Saved());
        // The first real edit notifies SavedState before the part that changed.
        EXPECT_EQ(changes, (std::vector<ContentChange>{ContentChange::SavedState,
                                                       ContentChange::SerialPort}));
    }
    EXPECT_EQ(NewDocument(ConfigFlavour::Modbus)->Caption(), "Kavro Modbus Configuration - Config1");
    EXPECT_EQ(NewDocument(ConfigFlavour::Hostlink)->Caption(), "Kavro Hostlink Configuration - Config1");
    EXPECT_EQ(NewDocument(ConfigFlavour::DF1)->Caption(), "Kavro DF1 Configuration - Config1");
}

// A value taken and put back whole, as undo does: every part returns, each part's listener hears
// of it, the saved state is left alone, and a selection outside its list becomes none.
TEST(ContentState, AValuePutBackRestoresEveryPartButTheSavedState)
{
    auto document = NewDocument(ConfigFlavour::Modbus);
    auto& modbus = static_cast<TModbusConfigContent&>(*document);
    // Value() snapshots every part of the document, selections included.
    const TConfigValue empty = document->Value();
    document->SetBaudRate(4);
    document->SetServer("smtp.plant");
    document->AddRecipient("ops@example.com");
    document->SelectRecipient(0);
    TModbusTagConfig tag;
    tag.Name = "LEVEL";
    modbus.AddTagToList(tag);
    document->SelectTag(0);
    const TConfigValue filled = document->Value();
    // SameContent ignores selections. The two values differ only in SelectedTag, so they have the
    // same content yet compare unequal.
    EXPECT_FALSE(filled.SameContent(empty));
    TConfigValue reselected = filled;
    reselected.SelectedTag = -1;
    EXPECT_TRUE(filled.SameContent(reselected));
    EXPECT_NE(filled, reselected);

    std::vector<ContentChange> changes;
    document->SetChangeListener([&](ContentChange change) { changes.push_back(change); });
    // Putting back the empty value notifies each part once, in the order serial port, e-mail,
    // recipients, tags. The document stays unsaved from the edits above.
    document->SetValue(empty);
    EXPECT_EQ(document->Value(), empty);
    EXPECT_FALSE(document->Saved());
    EXPECT_EQ(changes, (std::vector<ContentChange>{ContentChange::SerialPort, ContentChange::EMail,
                                                   ContentChange::Recipients, ContentChange::Tags}));
    // After SetSaved(true), restoring the filled value keeps the document saved: SetValue leaves
    // the saved state alone in either direction.
    document->SetSaved(true);
    document->SetValue(filled);
    EXPECT_EQ(document->Value(), filled);
    EXPECT_TRUE(document->Saved());

    // With one recipient and one tag, index 1 and index 5 are outside their lists, so both
    // selections become -1.
    TConfigValue outside = filled;
    outside.SelectedRecipient = 1;
    outside.SelectedTag = 5;
    document->SetValue(outside);
    EXPECT_EQ(document->SelectedRecipient(), -1);
    EXPECT_EQ(document->SelectedTag(), -1);
}

TEST(ContentSerial, SlidersClampAndLabelsFollow)
{
    auto document = NewDocument(ConfigFlavour::Modbus);
    // Each label is the value followed by " ms".
    EXPECT_EQ(document->ScanTimeText(), "100 ms");
    EXPECT_EQ(document->MessageTimeoutText(), "1000 ms");
    // Scan time clamps to 0..10000 and message timeout to at least 10: 20000 becomes 10000, 5
    // becomes 10, and -4 becomes 0.
    document->SetScanTime(20000);
    document->SetMessageTimeout(5);
    EXPECT_EQ(document->SerialPort().ScanTime, 10000);
    EXPECT_EQ(document->ScanTimeText(), "10000 ms");
    EXPECT_EQ(document->SerialPort().MessageTimeout, 10);
    document->SetScanTime(-4);
    EXPECT_EQ(document->SerialPort().ScanTime, 0);
    // A combo index outside the list is ignored, but -1, meaning no selection, is taken.
    document->SetComType(3);
    EXPECT_EQ(document->SerialPort().ComType, 0) << "outside the list: ignored";
    document->SetComType(-1);
    EXPECT_EQ(document->SerialPort().ComType, -1);
    auto df1 = NewDocument(ConfigFlavour::DF1);
    // Index 2 is ignored for DF1 parity, whose list has only indices 0 and 1.
    df1->SetParity(2);
    EXPECT_EQ(df1->SerialPort().Parity, 0) << "the DF1 parity list has two items";
}

TEST(ContentEmail, TheEnableRuleIsDerived)
{
    for (ConfigFlavour flavour : kFlavours) {
        auto document = NewDocument(flavour);
        // Relay fields follow the e-mail enable alone. Authentication fields need both enable and
        // authentication on, so turning authentication on first changes nothing visible.
        EXPECT_FALSE(document->RelayFieldsEnabled());
        EXPECT_FALSE(document->AuthFieldsEnabled());
        document->SetAuth(true);
        EXPECT_FALSE(document->AuthFieldsEnabled());
        document->SetEmailEnable(true);
        EXPECT_TRUE(document->RelayFieldsEnabled());
        EXPECT_TRUE(document->AuthFieldsEnabled());
        // The password limit comes from the flavour's rules: 20 for Modbus, 49 for Hostlink and
        // DF1.
        EXPECT_EQ(document->Rules().PasswordLimit, flavour == ConfigFlavour::Modbus ? 20u : 49u);
    }
}

TEST(ContentRecipients, AddEditDeleteUpDown)
{
    auto document = NewDocument(ConfigFlavour::Hostlink);
    // AddRecipient returns no value on success and a message on failure. Five addresses fill the
    // list.
    for (const char* address : {"a@x", "b@x", "c@x", "d@x", "e@x"})
        EXPECT_FALSE(document->AddRecipient(address));
    EXPECT_FALSE(document->CanAddRecipient());
    // The sixth address is refused with that message, and the list stays at 5.
    EXPECT_EQ(document->AddRecipient("f@x"), std::optional<std::string>("Can´t add more than 5 E-Mail Addresses."));
    EXPECT_EQ(document->Recipients().size(), 5u);

    document->SetSaved(true);
    document->SelectRecipient(0);
    // Selecting does not mark the document unsaved. Neither do moves that cannot happen: up from
    // the first or down from the last returns false.
    EXPECT_TRUE(document->Saved()) << "selecting is no change";
    EXPECT_FALSE(document->MoveSelectedRecipientUp());
    document->SelectRecipient(4);
    EXPECT_FALSE(document->MoveSelectedRecipientDown());
    EXPECT_TRUE(document->Saved());

    // A move carries the selection with the moved address: e@x goes from 4 to 3 and the selection
    // follows it.
    EXPECT_TRUE(document->MoveSelectedRecipientUp());
    EXPECT_EQ(document->SelectedRecipient(), 3);
    EXPECT_EQ(document->Recipients()[3], "e@x");
    EXPECT_FALSE(document->Saved());
    EXPECT_TRUE(document->MoveSelectedRecipientDown());
    EXPECT_EQ(document->Recipients()[4], "e@x");

    document->SelectRecipient(1);
    EXPECT_EQ(document->DeleteRecipientQuestion(),
              "Are you sure you want to delete the \"b@x\" E-Mail Address?");
    // Editing stores the text exactly as typed, spaces and case included.
    EXPECT_TRUE(document->EditSelectedRecipient(" B@x "));
    EXPECT_EQ(document->Recipients()[1], " B@x ") << "kept as typed";
    // Deleting clears the selection. With nothing selected, delete, edit and move all return
    // false, and the question is empty.
    EXPECT_TRUE(document->DeleteSelectedRecipient());
    EXPECT_EQ(document->Recipients(), (std::vector<std::string>{"a@x", "c@x", "d@x", "e@x"}));
    EXPECT_EQ(document->SelectedRecipient(), -1);
    EXPECT_FALSE(document->DeleteSelectedRecipient());
    EXPECT_FALSE(document->EditSelectedRecipient("z@x"));
    EXPECT_FALSE(document->MoveSelectedRecipientUp());
    EXPECT_EQ(document->DeleteRecipientQuestion(), "");
}

TEST(TextChecks, HostNamesAndAddresses)
{
    // Host names accept letters, digits, '-', '_' and '.', with spaces allowed around them. Empty
    // or blank text, inner spaces, '@' and non-ASCII bytes fail.
    const std::pair<const char*, bool> hosts[] = {
        {"smtp.example-1.com", true}, {"a_b", true}, {"  mail  ", true}, {"", false},
        {"   ", false}, {"mail server", false}, {"m@il", false}, {"caf\xc3\xa9", false}};
    for (const auto& [text, valid] : hosts) EXPECT_EQ(IsValidHostName(text), valid) << text;
    // Addresses need an '@'. Letters, digits, '.', '-', '_' and surrounding spaces are allowed;
    // inner spaces and '+' fail. A bare "@" and a second '@' both pass.
    const std::pair<const char*, bool> emails[] = {
        {"@", true}, {"a@b", true}, {" a.b-c_d@e.f ", true}, {"ab", false}, {"", false},
        {"a b@c", false}, {"a+b@c", false}, {"a@b@c", true}};
    for (const auto& [text, valid] : emails) EXPECT_EQ(IsValidEmail(text), valid) << text;
}

// A tag name's key is what the editor would show: its Latin-1 letters in upper case.
TEST(TextChecks, TagNameKeysAreTheUpperCaseNames)
{
    // The bytes here are Latin-1, one per character, unlike the UTF-8 host name above. Characters
    // that are not letters pass through unchanged.
    const std::pair<std::string, std::string> keys[] = {
        {"abc_1 z", "ABC_1 Z"}, {"ABC", "ABC"}, {"caf\xe9", "CAF\xc9"}, {"\xe0\xfe", "\xc0\xde"},
        {"\xf7\xdf\xff\xb5", "\xf7\xdf\xff\xb5"},  // division sign; no Latin-1 capital for the others
        {"{|}~`@[", "{|}~`@["}};
    for (const auto& [name, key] : keys) EXPECT_EQ(TagNameKey(name), key) << name;
}

// --- Validation ----------------------------------------------------------------------------

using Setup = std::function<void(TConfigContent&)>;

// Fills every e-mail field with values that pass in each flavour: relaying and authentication on,
// matching password and confirmation, and two recipients at indices 0 and 1. Each validation case
// then breaks one thing from this state.
void AllValid(TConfigContent& d)
{
    d.SetEmailEnable(true);
    d.SetServer("smtp");
    d.SetSender("me@x");
    d.SetAuth(true);
    d.SetUser("user");
    d.SetPassword("pw");
    d.SetConfirmation("pw");
    d.AddRecipient("a@x");
    d.AddRecipient("b@x");
}

// One validation scenario. Change is applied after AllValid. Page, Field, FieldEnabled and
// Recipient describe the first failure; Field is the control's name and Recipient the failing
// address's index, or -1.
struct ValidationCase {
    const char* Name;
    Setup Change;
    // Expected message per flavour (Modbus, Hostlink, DF1); nullptr: passes.
    const char* Messages[3];
    ConfigPage Page;
    const char* Field;
    bool FieldEnabled;
    int Recipient;
};

std::vector<ValidationCase> ValidationCases()
{
    // Only Modbus checks the packet timeout, so an empty value fails there alone; in the 21 case
    // the other flavours stop at the bad server instead. The bad-recipient case reports index 2,
    // the first of the two addresses added after AllValid's two. With relaying off, an empty
    // server, sender and user pass, but bad numbers or a non-empty bad server still fail, with
    // FieldEnabled false. Password and confirmation compare case by case. With authentication off,
    // neither user nor confirmation is checked.
    return {
        {"all valid", [](TConfigContent&) {}, {nullptr, nullptr, nullptr}, ConfigPage::EMails, "", true, -1},
        {"empty packet timeout", [](TConfigContent& d) { d.SetPacketTimeoutText(""); },
         {"Invalid Packet Timeout.", nullptr, nullptr}, ConfigPage::SerialPort, "txtPacketTout", true, -1},
        {"packet timeout 21 and a bad server",
         [](TConfigContent& d) { d.SetPacketTimeoutText("21"); d.SetServer("a b"); },
         {"Invalid Packet Timeout.", "Invalid SMTP Server.", "The SMTP Server is not valid."},
         ConfigPage::SerialPort, "txtPacketTout", true, -1},
        {"empty server with relaying", [](TConfigContent& d) { d.SetServer(""); },
         {"Invalid SMTP Server.", "Invalid SMTP Server.", "The SMTP Server is not valid."},
         ConfigPage::EMails, "txtEMailServer", true, -1},
        {"timeout 0", [](TConfigContent& d) { d.SetTimeoutText("0"); },
         {"Invalid E-Mail Delivery Timeout.", "Invalid Delivery Timeout.",
          "The E-Mail Sending Timeout is not valid."},
         ConfigPage::EMails, "txtEMailTimeout", true, -1},
        {"retries empty", [](TConfigContent& d) { d.SetRetriesText(""); },
         {"Invalid E-Mail Delivery Retries.", "Invalid Delivery Retries.",
          "The E-Mail Sending Retries is not valid."},
         ConfigPage::EMails, "txtEMailRetries", true, -1},
        {"interval 101", [](TConfigContent& d) { d.SetRetryIntervalText("101"); },
         {"Invalid time between retries.", "Invalid time between retries.",
          "The time between retries is not valid."},
         ConfigPage::EMails, "txtEMailInterRetries", true, -1},
        {"bad sender", [](TConfigContent& d) { d.SetSender("nobody"); },
         {"Invalid E-mail Address.", "Invalid E-mail address.", "The E-mail Address is not valid."},
         ConfigPage::EMails, "txtEMailSender", true, -1},
        {"bad second recipient", [](TConfigContent& d) { d.AddRecipient("bad"); d.AddRecipient("x y"); },
         {"Invalid E-mail Address.", "Invalid E-mail address.", "The E-mail Address is not valid."},
         ConfigPage::EMails, "lstEMailRecipients", true, 2},
        {"empty user", [](TConfigContent& d) { d.SetUser(""); },
         {"Invalid SMTP Username", "Invalid SMTP Username", "Invalid SMTP Username"},
         ConfigPage::EMails, "txtUser", true, -1},
        {"passwords differ in case", [](TConfigContent& d) { d.SetConfirmation("PW"); },
         {"Passwords do not match", "Passwords do not match", "Passwords do not match"},
         ConfigPage::EMails, "txtPass1", true, -1},
        {"relaying off, empty server and sender, bad user",
         [](TConfigContent& d) { d.SetEmailEnable(false); d.SetServer(""); d.SetSender(""); d.SetUser(""); },
         {nullptr, nullptr, nullptr}, ConfigPage::EMails, "", true, -1},
        {"relaying off, bad numbers still count",
         [](TConfigContent& d) { d.SetEmailEnable(false); d.SetTimeoutText("500"); },
         {"Invalid E-Mail Delivery Timeout.", "Invalid Delivery Timeout.",
          "The E-Mail Sending Timeout is not valid."},
         ConfigPage::EMails, "txtEMailTimeout", false, -1},
        {"relaying off, a bad server still counts",
         [](TConfigContent& d) { d.SetEmailEnable(false); d.SetServer("bad server"); },
         {"Invalid SMTP Server.", "Invalid SMTP Server.", "The SMTP Server is not valid."},
         ConfigPage::EMails, "txtEMailServer", false, -1},
        {"authentication off, user not needed",
         [](TConfigContent& d) { d.SetAuth(false); d.SetUser(""); d.SetConfirmation("x"); },
         {nullptr, nullptr, nullptr}, ConfigPage::EMails, "", true, -1},
    };
}

TEST(ContentValidation, ChecksInEachFlavoursOrder)
{
    for (const ValidationCase& c : ValidationCases()) {
        for (std::size_t f = 0; f < 3; ++f) {
            SCOPED_TRACE(std::string(c.Name) + " / flavour " + std::to_string(f));
            auto document = NewDocument(kFlavours[f]);
            AllValid(*document);
            c.Change(*document);
            // Validate returns the first failure or nothing. The flavour's message shows which
            // check came first.
            const auto failure = document->Validate();
            if (!c.Messages[f]) {
                EXPECT_FALSE(failure) << failure->Message;
                continue;
            }
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->Message, c.Messages[f]);
            // Page and field are not compared for server failures. In the packet timeout 21 case,
            // the expected page and field are Modbus's packet-timeout ones, while Hostlink and DF1
            // fail on the server instead.
            if (std::string(c.Messages[f]) != "Invalid SMTP Server." &&
                std::string(c.Messages[f]) != "The SMTP Server is not valid.") {
                EXPECT_EQ(failure->Page, c.Page);
                EXPECT_EQ(failure->Field, c.Field);
            }
            EXPECT_EQ(failure->FieldEnabled, c.FieldEnabled);
            EXPECT_EQ(failure->Recipient, c.Recipient);
        }
    }
}

TEST(ContentValidation, DF1ChecksTheUserBeforeTheRecipients)
{
    for (ConfigFlavour flavour : kFlavours) {
        auto document = NewDocument(flavour);
        AllValid(*document);
        // An empty user and a bad recipient together show the order: DF1 reports the user first,
        // while Modbus and Hostlink report the recipient, each in its own wording.
        document->SetUser("");
        document->AddRecipient("invalid");
        const auto failure = document->Validate();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Message, flavour == ConfigFlavour::DF1 ? "Invalid SMTP Username"
                                    : flavour == ConfigFlavour::Modbus ? "Invalid E-mail Address."
                                                                       : "Invalid E-mail address.");
    }
}

TEST(ContentValidation, AllProblemsListsEveryFailingCheckInOrder)
{
    auto document = NewDocument(ConfigFlavour::DF1);
    AllValid(*document);
    // Six failing checks at once. AllValid's good recipients sit at 0 and 1, and the bad ones land
    // at 2 and 3.
    document->SetServer("bad server");
    document->SetRetriesText("");
    document->AddRecipient("bad");
    document->SetUser("");
    document->SetConfirmation("other");
    document->AddRecipient("also bad");
    std::vector<std::string> messages;
    std::vector<int> recipients;
    for (const auto& problem : document->AllProblems()) {
        messages.push_back(problem.Message);
        recipients.push_back(problem.Recipient);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The SMTP Server is not valid.", "The E-Mail Sending Retries is not valid.",
                            "Invalid SMTP Username", "Passwords do not match",
                            "The E-mail Address is not valid.", "The E-mail Address is not valid."}));
    // AllProblems lists the failures in DF1's check order: server, retries, user, passwords, then
    // each bad recipient with its index. Validate gives the first of them.
    EXPECT_EQ(recipients, (std::vector<int>{-1, -1, -1, -1, 2, 3}));
    EXPECT_EQ(document->Validate()->Message, messages.front());
}

// --- Tag list ------------------------------------------------------------------------------

TEST(ContentTags, AddReplaceGetDeleteAndNames)
{
    // Built directly as the Modbus type to reach its tag methods, with an empty folder passed to
    // New.
    TModbusConfigContent document('.');
    document.New("Config1", "");
    TModbusTagConfig input;
    input.Name = "IN1";
    input.Source = kSourceKavroInput;
    input.TagType = kModbusSingleBit;
    input.RegisterTable = kInputStatus;
    input.BitPosition = 5;
    input.ReadOnly = true;
    document.AddTagToList(input);
    EXPECT_FALSE(document.Saved());
    // The single-bit input row shows its address as 00000 in cell 2. Reading it back gives
    // kCoilStatus, not the table set above, with address 0 and the bit position kept.
    EXPECT_EQ(document.Rows()[0].Cells[2], "00000");
    TModbusTagConfig back;
    ASSERT_TRUE(document.GetTagFromList(0, back));
    EXPECT_EQ(back.RegisterTable, kCoilStatus);
    EXPECT_EQ(back.Address, 0);
    EXPECT_EQ(back.BitPosition, 5);

    TModbusTagConfig untouched;
    untouched.Name = "KEEP";
    // An index outside the list returns false and leaves the record as it was.
    EXPECT_FALSE(document.GetTagFromList(1, untouched));
    EXPECT_FALSE(document.GetTagFromList(-1, untouched));
    EXPECT_EQ(untouched.Name, "KEEP");

    TModbusTagConfig second;
    second.Name = "T2";
    second.UnitId = 1;
    second.Address = 1;
    second.Kind = kKindInteger;
    second.Trap = true;
    document.AddTagToList(second);
    // A freshly added row shows TRAP as No even though this record has Trap set.
    EXPECT_EQ(document.Rows()[1].Cells[17], "No") << "an added row has TRAP No";
    // Replacing with nothing selected changes no row.
    document.ReplaceSelectedTag(second);
    EXPECT_EQ(document.Rows()[1].Cells[17], "No") << "nothing is selected";
    document.SelectTag(1);
    // TagExists skips the index given as its second argument, so T2 is not found when its own row
    // 1 is skipped; -1 skips none. Names compare by their upper-case key.
    EXPECT_TRUE(document.TagExists("IN1", -1));
    EXPECT_FALSE(document.TagExists("T2", 1));
    EXPECT_TRUE(document.TagExists("T2", -1));
    EXPECT_TRUE(document.TagExists("t2", -1)) << "names compare in upper case, as the editor shows them";
    EXPECT_FALSE(document.TagExists("t2", 1));
    second.Name = "T3";
    // The replace renames the selected row. Its TRAP cell then reads Yes, while the record read
    // back has Trap false.
    document.ReplaceSelectedTag(second);
    EXPECT_EQ(document.Rows()[1].Caption, "T3");
    EXPECT_EQ(document.Rows()[1].Cells[17], "Yes") << "a replaced row takes TRAP from the record";
    ASSERT_TRUE(document.GetTagFromList(1, back));
    EXPECT_FALSE(back.Trap);
    document.SelectTag(0);
    // Deleting clears the selection, so the second delete does nothing.
    document.DeleteSelectedTag();
    EXPECT_EQ(document.GetTagCount(), 1);
    EXPECT_EQ(document.Rows()[0].Caption, "T3");
    EXPECT_EQ(document.SelectedTag(), -1);
    document.DeleteSelectedTag();
    EXPECT_EQ(document.GetTagCount(), 1);
}

// --- Whole-configuration records -------------------------------------------------------------

TEST(ContentRecords, ModbusGetAllConfig)
{
    TModbusConfigContent document('.');
    document.New("Config1", "");
    AllValid(document);
    document.AddRecipient("c@x");
    document.SetBaudRate(4);
    document.SetFormat(1);
    document.SetPacketTimeoutText("7");
    // Fields the test does not set keep their defaults: scan time 100, message timeout 1000,
    // e-mail timeout 20.
    auto config = std::make_unique<TModbusKavroConfig>(document.GetAllConfig());
    EXPECT_EQ(config->BaudRate, 4);
    EXPECT_EQ(config->Format, 1);
    EXPECT_EQ(config->PacketTimeout, 7);
    EXPECT_EQ(config->ScanTime, 100);
    EXPECT_EQ(config->MessageTimeout, 1000);
    // RecipientCount is the number of addresses, and the slots after them are empty.
    EXPECT_EQ(config->Email.RecipientCount, 3);
    EXPECT_EQ(config->Email.Recipients[2], "c@x");
    EXPECT_EQ(config->Email.Recipients[3], "");
    EXPECT_EQ(config->Email.Recipients[4], "");
    EXPECT_TRUE(config->Email.Auth);
    EXPECT_EQ(config->Email.User, "user");
    EXPECT_EQ(config->Email.Password, "pw");
    EXPECT_EQ(config->Email.Timeout, 20);

    // GetAllConfig(false) leaves out authentication: Auth is off and the user and password are
    // empty.
    auto old = std::make_unique<TModbusKavroConfig>(document.GetAllConfig(false));
    EXPECT_FALSE(old->Email.Auth);
    EXPECT_EQ(old->Email.User, "");
    EXPECT_EQ(old->Email.Password, "");
    // 2.0.6 is accepted and 2.0.5 is not. A version part that is not a number throws
    // IntegerConversionError.
    EXPECT_TRUE(ModbusAuthRelaySupported("2.0.6"));
    EXPECT_FALSE(ModbusAuthRelaySupported("2.0.5"));
    EXPECT_THROW(ModbusAuthRelaySupported("2.x"), IntegerConversionError);

    // Text fields are copied untrimmed, but numeric ones are converted, so empty retries text
    // makes GetAllConfig throw.
    document.SetServer(" smtp ");
    EXPECT_EQ(document.GetAllConfig().Email.Server, " smtp ") << "taken as it stands";
    document.SetRetriesText("");
    EXPECT_THROW(document.GetAllConfig(), IntegerConversionError);
}

TEST(ContentRecords, SetAllConfigClampsAndLeavesUnknownCodes)
{
    // A record with values outside the document's ranges, to see what SetAllConfig keeps, clamps
    // or ignores.
    auto config = std::make_unique<TModbusKavroConfig>();
    config->ComType = 5;
    config->BaudRate = 7;
    config->Parity = 2;
    config->ScanTime = 20000;
    config->MessageTimeout = 1;
    config->PacketTimeout = 9;
    config->Email.Enable = true;
    config->Email.Password = "pw";
    // The only address sits in slot 1, although RecipientCount is 1.
    config->Email.Recipients = {"", "later@x", "", "", ""};
    config->Email.RecipientCount = 1;
    config->TagCount = 500;
    TModbusConfigContent document('.');
    document.New("Config1", "");
    document.SetComType(2);
    // With no listener set, SetAllConfig must still work.
    document.SetChangeListener(nullptr);
    document.SetAllConfig(*config);
    // Loading a record leaves the document unsaved.
    EXPECT_FALSE(document.Saved());
    EXPECT_EQ(document.SerialPort().ComType, 2) << "ComType 5 leaves the selection";
    EXPECT_EQ(document.SerialPort().BaudRate, 7);
    // Scan time 20000 clamps to 10000 and message timeout 1 clamps to 10, as the sliders do. The
    // packet timeout becomes text.
    EXPECT_EQ(document.SerialPort().ScanTime, 10000);
    EXPECT_EQ(document.ScanTimeText(), "10000 ms");
    EXPECT_EQ(document.SerialPort().MessageTimeout, 10);
    EXPECT_EQ(document.SerialPort().PacketTimeout, "9");
    EXPECT_EQ(document.Email().Password, "pw");
    // The confirmation is filled from the password, so the loaded values pass the match check.
    EXPECT_EQ(document.Email().Confirmation, "pw");
    EXPECT_EQ(document.Email().Timeout, "0");
    EXPECT_EQ(document.Recipients(), std::vector<std::string>{"later@x"})
        << "every address the record holds, no empty entries";
    // TagCount 500 yields 128 tags in the list.
    EXPECT_EQ(document.GetTagCount(), 128);
}

TEST(ContentRecords, DF1ParityDataBitsAndErrorDetection)
{
    TDF1ConfigContent document('.');
    document.New("Config1", "");
    // DF1 maps list indices to codes: parity index 1 gives code 2, data bits index 0 gives 7 bits,
    // and error method index 1 gives 1.
    document.SetParity(1);
    document.SetDataBits(0);
    document.SetErrorMethod(1);
    auto config = std::make_unique<TDF1KavroConfig>(document.GetAllConfig());
    EXPECT_EQ(config->Parity, 2);
    EXPECT_EQ(config->DataBits, 7);
    EXPECT_EQ(config->ErrorDetection, 1);

    // Each tuple is the record code, the index selected before loading, and the index expected
    // after. Codes 1 and 2 both select index 1, code 0 selects index 0, and code 3 ends at 1 with
    // 1 already selected.
    const std::tuple<uint8_t, int, int> parities[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 1}, {3, 1, 1}};
    for (const auto& [code, before, after] : parities) {
        document.SetParity(before);
        config->Parity = code;
        document.SetAllConfig(*config);
        EXPECT_EQ(document.SerialPort().Parity, after) << int(code);
    }
    // Data bits 9 and error detection 4 lie outside the listed codes.
    config->DataBits = 9;
    config->ErrorDetection = 4;
    document.SetAllConfig(*config);
    EXPECT_EQ(document.SerialPort().DataBits, 1) << "9 selects 8";
    EXPECT_EQ(document.SerialPort().ErrorMethod, 1) << "4 leaves the selection";
    config->DataBits = 7;
    config->ErrorDetection = 0;
    document.SetAllConfig(*config);
    // 7 bits and error detection 0 select index 0 in both lists.
    EXPECT_EQ(document.SerialPort().DataBits, 0);
    EXPECT_EQ(document.SerialPort().ErrorMethod, 0);
}

// Loads a record into a fresh document, checks that it validates, and requires GetAllConfig to
// give back an equal record. The same round trip is repeated with ',' as the character argument,
// checking equality only.
template <typename Content, typename Config>
void ExpectRoundTrip(const Config& config)
{
    Content document('.');
    document.New("Config1", "");
    document.SetAllConfig(config);
    EXPECT_FALSE(document.Validate()) << document.Validate()->Message;
    auto back = std::make_unique<Config>(document.GetAllConfig());
    EXPECT_TRUE(*back == config);
    Content comma(',');
    comma.New("Config1", "");
    comma.SetAllConfig(config);
    EXPECT_TRUE(comma.GetAllConfig() == config);
}

// E-mail settings that pass validation in every flavour, with two recipients in the first slots
// and the rest empty, as GetAllConfig writes them.
TEmailConfig SomeEmail()
{
    TEmailConfig email;
    email.Enable = true;
    email.Server = "smtp.example.com";
    email.Timeout = 30;
    email.Retries = 3;
    email.RetryInterval = 15;
    email.From = "kavro@example.com";
    email.Recipients = {"a@x", "b@x", "", "", ""};
    email.RecipientCount = 2;
    email.Auth = true;
    email.User = "user";
    email.Password = "pw";
    return email;
}

TEST(ContentRecords, RoundTripsOfEveryFlavour)
{
    // Modbus record: an integer at address 10000 with write limits, a read-only float from input
    // registers with alarm bounds up to 3e20 and linear scaling, and a Kavro output bit.
    auto modbus = std::make_unique<TModbusKavroConfig>();
    modbus->ComType = 1;
    modbus->BaudRate = 8;
    modbus->Parity = 2;
    modbus->Format = 1;
    modbus->ScanTime = 250;
    modbus->MessageTimeout = 900;
    modbus->PacketTimeout = 5;
    modbus->Email = SomeEmail();
    modbus->TagCount = 3;
    modbus->Tags[0].Name = "HR";
    modbus->Tags[0].UnitId = 1;
    modbus->Tags[0].Address = 10000;
    modbus->Tags[0].Kind = kKindInteger;
    modbus->Tags[0].WriteLimits = true;
    modbus->Tags[0].WriteMin.AsInteger = -5;
    modbus->Tags[0].WriteMax.AsInteger = 5;
    modbus->Tags[1].Name = "FL";
    modbus->Tags[1].UnitId = 2;
    modbus->Tags[1].RegisterTable = kInputRegister;
    modbus->Tags[1].Address = 3;
    modbus->Tags[1].TagType = kModbusFloat;
    modbus->Tags[1].Kind = kKindFloat;
    modbus->Tags[1].ReadOnly = true;
    modbus->Tags[1].AlarmEnable = true;
    modbus->Tags[1].AlarmMin.AsFloat = 0.1f;
    modbus->Tags[1].AlarmMax.AsFloat = 3e20f;
    modbus->Tags[1].Scale = kScaleLinear;
    modbus->Tags[1].FactorA = 1.5f;
    modbus->Tags[2].Name = "OUT";
    modbus->Tags[2].Source = kSourceKavroOutput;
    modbus->Tags[2].TagType = kModbusSingleBit;
    modbus->Tags[2].RegisterTable = kCoilStatus;  // as a row gives it back
    modbus->Tags[2].BitPosition = 7;
    modbus->Tags[2].AlarmEnable = true;
    modbus->Tags[2].AlarmMax.AsDigital = true;
    ExpectRoundTrip<TModbusConfigContent>(*modbus);

    // Hostlink sits at the slider limits, scan time 10000 and message timeout 10, so clamping must
    // leave both as they are.
    auto hostlink = std::make_unique<THostlinkKavroConfig>();
    hostlink->ComType = 2;
    hostlink->BaudRate = 0;
    hostlink->Parity = 1;
    hostlink->ScanTime = 10000;
    hostlink->MessageTimeout = 10;
    hostlink->Email = SomeEmail();
    hostlink->TagCount = 2;
    hostlink->Tags[0].Name = "DM100";
    hostlink->Tags[0].RegisterTable = 5;
    hostlink->Tags[0].Address = 100;
    hostlink->Tags[0].Kind = kKindInteger;
    hostlink->Tags[1].Name = "AI";
    hostlink->Tags[1].Source = kSourceAnalogInput;
    hostlink->Tags[1].TagType = kTypeSignedInt;
    hostlink->Tags[1].BitPosition = 1;
    hostlink->Tags[1].Kind = kKindFloat;
    hostlink->Tags[1].Scale = kScaleLinear;
    // FactorA 0.01 and FactorB -40 must come back equal under both '.' and ','.
    hostlink->Tags[1].FactorA = 0.01f;
    hostlink->Tags[1].FactorB = -40.0f;
    ExpectRoundTrip<THostlinkConfigContent>(*hostlink);

    // DF1 at scan time 0 with the full 128 tags, the most the list holds, as the record test above
    // shows.
    auto df1 = std::make_unique<TDF1KavroConfig>();
    df1->ComType = 0;
    df1->BaudRate = 2;
    df1->DataBits = 7;
    df1->Parity = 2;
    df1->ErrorDetection = 1;
    df1->ScanTime = 0;
    df1->MessageTimeout = 2000;
    df1->Email = SomeEmail();
    df1->TagCount = 128;
    for (int i = 0; i < 128; ++i) {
        auto& tag = df1->Tags[static_cast<std::size_t>(i)];
        tag.Name = "N" + std::to_string(i);
        tag.FileType = 4;
        tag.FileNumber = 7;
        tag.WordNumber = i;
        tag.Kind = kKindInteger;
    }
    ExpectRoundTrip<TDF1ConfigContent>(*df1);
}

}  // namespace
}  // namespace qvs
