/*
 * Unit tests for the application's pure rule functions, which turn plain state into what the
 * window shows: main-window titles and enabled actions, caption markers, document names,
 * connect-version gates, proxy option checks and password-change checks. Each test builds a state,
 * a form or arguments by hand, calls one rule, and compares the returned view or refusal field by
 * field. No window or device is involved, so each rule can be checked in isolation from the
 * interface that uses it. Table-driven cases either run through gtest parameterisation or through
 * a local loop that labels each failure.
 */
#include "common/app_texts.h"
#include "device/gateway_login.h"
#include "device/password_change.h"
#include "main/main_window_rules.h"
#include "options/options_rules.h"
#include "qprot_errors.h"

#include <gtest/gtest.h>

using namespace qvs::app;
using qvs::CheckConnectGates;
using qvs::ConnectGate;

namespace {

// Converts to std::string so that EXPECT_EQ can compare against narrow literals and print both
// sides readably when a check fails.
std::string Str(const QString& text)
{
    return text.toStdString();
}

// An empty state has no active document and no connection, so the title shows empty brackets and
// every document or device action stays disabled.
TEST(ApplicationUpdateRule, NothingOpenNotConnected)
{
    const ApplicationView view = ApplicationUpdate({});
    EXPECT_EQ("QVS - [] - Not Connected", Str(view.Title));
    EXPECT_EQ("Not Connected", Str(view.StatusConnection));
    EXPECT_FALSE(view.FileSave || view.FileSaveAs || view.FileClose || view.ConfigurationGetFromKavro ||
                 view.WebSiteGetFromKavro || view.ToolsTagMonitor || view.ConfigurationSendToKavro ||
                 view.WebSiteSendToKavro || view.ConfigurationAddTag || view.WebSiteAddFile);
}

// With a connection, the title and status show name and MAC joined by a slash. Sending a
// configuration is enabled for a config document, but sending a web site is not.
TEST(ApplicationUpdateRule, ConnectedTitleAndStatus)
{
    ApplicationState state;
    state.Connected = true;
    state.ConnectedName = "Kavro-10-MB";
    state.ConnectedMAC = "00:60:35:0A:00:01";
    ApplicationState::ActiveDocument doc;
    doc.FileName = "/plant/line1.kvr";
    doc.Caption = "line1.kvr";
    state.Active = doc;
    const ApplicationView view = ApplicationUpdate(state);
    EXPECT_EQ("QVS - [/plant/line1.kvr] - Kavro-10-MB/00:60:35:0A:00:01", Str(view.Title));
    EXPECT_EQ("Connected To: Kavro-10-MB/00:60:35:0A:00:01", Str(view.StatusConnection));
    EXPECT_TRUE(view.ConfigurationGetFromKavro && view.WebSiteGetFromKavro && view.ToolsTagMonitor);
    EXPECT_TRUE(view.ConfigurationSendToKavro);
    EXPECT_FALSE(view.WebSiteSendToKavro);
}

// One table row: the five inputs describe the connection and the active document, and the six
// expectations are the action states that ApplicationUpdate should return for them.
struct DocumentCase {
    DocumentKind Kind;
    bool Connected, TagPage, TagSelected, FileSelected;
    bool CfgSend, SiteSend, AddTag, EditRemove, AddFile, FileOps;
};

// An empty fixture is needed only so that TEST_P can draw each DocumentCase through GetParam.
class DocumentRules : public ::testing::TestWithParam<DocumentCase> {};

// Any active document enables Save, Save As and Close whatever its kind. The remaining actions
// follow the row's flags, and Edit and Remove Tag always share one expected value.
TEST_P(DocumentRules, EnableStates)
{
    const DocumentCase& c = GetParam();
    ApplicationState state;
    state.Connected = c.Connected;
    ApplicationState::ActiveDocument doc;
    doc.Kind = c.Kind;
    doc.ShowsTagPage = c.TagPage;
    doc.HasSelectedTag = c.TagSelected;
    doc.HasSelectedSiteFile = c.FileSelected;
    state.Active = doc;
    const ApplicationView v = ApplicationUpdate(state);
    EXPECT_TRUE(v.FileSave && v.FileSaveAs && v.FileClose);
    EXPECT_EQ(c.CfgSend, v.ConfigurationSendToKavro);
    EXPECT_EQ(c.SiteSend, v.WebSiteSendToKavro);
    EXPECT_EQ(c.AddTag, v.ConfigurationAddTag);
    EXPECT_EQ(c.EditRemove, v.ConfigurationEditTag);
    EXPECT_EQ(c.EditRemove, v.ConfigurationRemoveTag);
    EXPECT_EQ(c.AddFile, v.WebSiteAddFile);
    EXPECT_EQ(c.FileOps, v.WebSiteExtractFile);
    EXPECT_EQ(c.FileOps, v.WebSiteViewFile);
    EXPECT_EQ(c.FileOps, v.WebSiteRemoveFile);
}

// The rows show these rules: Add Tag needs the tag page, and Edit or Remove also need a selected
// tag, neither depending on the connection. Sending needs a connection and the matching kind. Add
// File needs a Site document, and the other file actions need a selected site file. For example, a
// connected Hostlink row with a selected tag but no tag page gives Send only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentRules,
    ::testing::Values(
        // kind, connected, tag page, tag selected, file selected -> cfg send, site send, add, edit/remove, add file, file ops
        DocumentCase{DocumentKind::ModbusConfig, false, false, false, false, false, false, false, false, false, false},
        DocumentCase{DocumentKind::HostlinkConfig, true, false, true, false, true, false, false, false, false, false},
        DocumentCase{DocumentKind::DF1Config, true, true, false, false, true, false, true, false, false, false},
        DocumentCase{DocumentKind::ModbusConfig, false, true, true, false, false, false, true, true, false, false},
        DocumentCase{DocumentKind::Site, true, true, true, false, false, true, false, false, true, false},
        DocumentCase{DocumentKind::Site, false, false, false, true, false, false, false, false, true, true}));

// Compare With Kavro needs a configuration document of the connected gateway's flavour.
TEST(ApplicationUpdateRule, CompareWithKavroNeedsADocumentOfTheConnectedFlavour)
{
    // Flavour is the connected gateway's flavour number. The Active field is left empty to model
    // having no document open.
    struct Case {
        bool Connected;
        int Flavour;
        std::optional<DocumentKind> Active;
        bool Enabled;
    };
    const Case cases[] = {
        {true, 0, DocumentKind::ModbusConfig, true},    {true, 1, DocumentKind::HostlinkConfig, true},
        {true, 2, DocumentKind::DF1Config, true},       {false, 0, DocumentKind::ModbusConfig, false},
        {true, 1, DocumentKind::ModbusConfig, false},   {true, 0, DocumentKind::DF1Config, false},
        {true, 0, DocumentKind::Site, false},           {true, 0, std::nullopt, false},
    };
    // Each case starts from a fresh state so that no setting leaks from one row into the next. The
    // loop keeps going after a failure, and the streamed details name the failing row.
    for (const Case& c : cases) {
        ApplicationState state;
        state.Connected = c.Connected;
        state.ConnectedFlavour = c.Flavour;
        if (c.Active) {
            ApplicationState::ActiveDocument doc;
            doc.Kind = *c.Active;
            state.Active = doc;
        }
        // When no document is open, -1 is printed in place of the kind, so that row's failures can
        // still be told apart.
        EXPECT_EQ(c.Enabled, ApplicationUpdate(state).ConfigurationCompareWithKavro)
            << c.Connected << " flavour " << c.Flavour << " kind " << (c.Active ? static_cast<int>(*c.Active) : -1);
    }
}

// With false, MarkCaption appends a single star unless one is already there. With true, it removes
// the star if present. Both directions are idempotent.
TEST(CaptionMarker, AddsAndDropsOneStar)
{
    EXPECT_EQ("a.kvr*", Str(MarkCaption("a.kvr", false)));
    EXPECT_EQ("a.kvr*", Str(MarkCaption("a.kvr*", false)));
    EXPECT_EQ("a.kvr", Str(MarkCaption("a.kvr*", true)));
    EXPECT_EQ("a.kvr", Str(MarkCaption("a.kvr", true)));
}

// A selected row enables every device action, and the Properties caption and hint name the device
// as name/MAC.
TEST(ActionListUpdateRule, SelectedRowNamesTheDevice)
{
    const auto view = ActionListUpdate(SelectedRow{"Kavro-10-MB", "AA-BB"}, false);
    EXPECT_TRUE(view.PropertiesEnabled);
    EXPECT_TRUE(view.ConnectEnabled);
    EXPECT_TRUE(view.HistoryEnabled);
    EXPECT_EQ("&Properties of Kavro-10-MB/AA-BB...", Str(view.PropertiesCaption));
    EXPECT_EQ("Edit Properties of Kavro-10-MB/AA-BB", Str(view.PropertiesHint));
}

// With nothing selected, the captions fall back to generic text. Connect is enabled only when the
// second argument is true.
TEST(ActionListUpdateRule, WithoutSelectionConnectOnlyWhileChecked)
{
    auto view = ActionListUpdate(std::nullopt, false);
    EXPECT_FALSE(view.PropertiesEnabled);
    EXPECT_FALSE(view.ConnectEnabled);
    EXPECT_FALSE(view.HistoryEnabled);
    EXPECT_EQ("&Properties...", Str(view.PropertiesCaption));
    EXPECT_EQ("Edit Device Properties", Str(view.PropertiesHint));
    view = ActionListUpdate(std::nullopt, true);
    EXPECT_TRUE(view.ConnectEnabled);
}

// The first argument picks Connect or Disconnect. Only the Disconnect texts include the device's
// name/MAC pair.
TEST(ConnectToggle, CaptionsAndHints)
{
    EXPECT_EQ("Co&nnect...", Str(ConnectToggleText(false, "K", "M").Caption));
    EXPECT_EQ("Connect to Kavro", Str(ConnectToggleText(false, "K", "M").Hint));
    EXPECT_EQ("Disco&nnect from K/M", Str(ConnectToggleText(true, "K", "M").Caption));
    EXPECT_EQ("Disconnect from K/M", Str(ConnectToggleText(true, "K", "M").Hint));
}

// A new document's name is "noname" plus its counter, with an extension chosen by kind.
// SavePromptName returns the bare file name when the flag is false and the full path when it is
// true.
TEST(DocumentNames, NonameAndPromptName)
{
    EXPECT_EQ("noname1.kvr", Str(NewDocumentName(DocumentKind::ModbusConfig, 1)));
    EXPECT_EQ("noname2.kwp", Str(NewDocumentName(DocumentKind::Site, 2)));
    EXPECT_EQ("noname3.kwl", Str(NewDocumentName(DocumentKind::Watch, 3)));
    EXPECT_EQ("noname1.kvr", Str(SavePromptName("/opt/qvs/noname1.kvr", false)));
    EXPECT_EQ("/data/a.kvr", Str(SavePromptName("/data/a.kvr", true)));
}

// A watch list is saved and closed like any document, but it is no configuration to send.
TEST(DocumentKinds, AWatchListIsNoConfiguration)
{
    EXPECT_FALSE(IsConfigurationKind(DocumentKind::Watch));
    EXPECT_FALSE(IsConfigurationKind(DocumentKind::Site));
    EXPECT_TRUE(IsConfigurationKind(DocumentKind::DF1Config));
    ApplicationState state;
    state.Connected = true;
    // The watch document is built by aggregate order: kind, file name, caption, then three flags.
    // Even with a connection, it gains only the file actions.
    state.Active = ApplicationState::ActiveDocument{DocumentKind::Watch, "w.kwl", "Watch - w.kwl", false, true, true};
    const ApplicationView view = ApplicationUpdate(state);
    EXPECT_TRUE(view.FileSave && view.FileSaveAs && view.FileClose);
    EXPECT_FALSE(view.ConfigurationSendToKavro);
    EXPECT_FALSE(view.WebSiteSendToKavro);
    EXPECT_FALSE(view.ConfigurationAddTag || view.ConfigurationEditTag || view.WebSiteAddFile);
}

// The expectations map flavour 0 to ModbusConfig, 1 to HostlinkConfig and 2 to DF1Config. A Site
// document matches no flavour.
TEST(Flavours, SendMatchesOnlyItsOwnFlavour)
{
    EXPECT_TRUE(KindMatchesFlavour(DocumentKind::ModbusConfig, 0));
    EXPECT_FALSE(KindMatchesFlavour(DocumentKind::HostlinkConfig, 0));
    EXPECT_TRUE(KindMatchesFlavour(DocumentKind::HostlinkConfig, 1));
    EXPECT_TRUE(KindMatchesFlavour(DocumentKind::DF1Config, 2));
    EXPECT_FALSE(KindMatchesFlavour(DocumentKind::Site, 0));
    EXPECT_EQ(DocumentKind::DF1Config, ConfigurationKindOfFlavour(2));
}

// KeptVersion is the version the gate stores, and VersionLine is the notice's version text, which
// is empty when the gate lets the connection proceed.
struct GateCase {
    const char* Name;
    const char* Version;
    int Flavour;
    ConnectGate::Verdict Verdict;
    const char* KeptVersion;
    const char* VersionLine;
};

class ConnectGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(ConnectGates, Verdict)
{
    const GateCase& c = GetParam();
    const ConnectGate gate = CheckConnectGates(c.Name, c.Version, c.Flavour);
    // The verdicts are cast to int so that gtest can print them when they differ.
    EXPECT_EQ(static_cast<int>(c.Verdict), static_cast<int>(gate.Result)) << c.Name << " " << c.Version;
    EXPECT_EQ(c.KeptVersion, gate.Version);
    EXPECT_EQ(c.VersionLine, Str(ConnectVersionNotice(gate).VersionLine));
}

using V = ConnectGate::Verdict;
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectGates,
    ::testing::Values(GateCase{"Kavro-10-DF1", "2.0.4-R", 2, V::TooNew, "2.0.4", "Device version: 2.0.4"},
                      GateCase{"Kavro-10-MB", "2.0.3", 0, V::Proceed, "2.0.3", ""},
                      GateCase{"Kavro-1C-HL", "2.1.0-SN", 1, V::NotManageable, "2.1.0-SN", "Device version: 2.1.0-SN"},
                      GateCase{"Olvar-A", "0.1", 0, V::Proceed, "0.1", ""},
                      GateCase{"Kavro-10-MB", "2.0.2", 0, V::TooNew, "2.0.2", "Device version: 2.0.2"},
                      GateCase{"Kavro-10-DF1", "2.0.5-R", 2, V::Proceed, "2.0.5", ""},
                      GateCase{"Kavro-10-MB", "3.99.98", 0, V::Proceed, "3.99.98", ""},
                      GateCase{"Kavro-10-MB", "3.99.99", 0, V::TooOld, "3.99.99", "Device version: 3.99.99"},
                      GateCase{"Kavro-1C-HL", "4.0.0-R", 1, V::TooOld, "4.0.0", "Device version: 4.0.0"}));

// Each refusal message is its verdict text followed by a contact text: the support e-mail for
// TooNew and NotManageable, and the maker's web text for TooOld.
TEST(ConnectGates, MessagesNameTheMaker)
{
    EXPECT_EQ(std::string(texts::kTooNew) + texts::kSupportEmail,
              Str(ConnectVersionNotice(CheckConnectGates("Kavro-10-MB", "1.0.0", 0)).Message));
    EXPECT_EQ(std::string(texts::kTooOld) + texts::kMakerWeb, Str(ConnectVersionNotice(CheckConnectGates("Kavro-10-MB", "5.0.0", 0)).Message));
    EXPECT_EQ(std::string(texts::kNotManageable) + texts::kSupportEmail,
              Str(ConnectVersionNotice(CheckConnectGates("Kavro-10-MB", "2.0.5-SN", 0)).Message));
}

// Only a single argument is opened. Zero or two arguments both give nullopt.
TEST(StartUp, OnlyASingleFileArgumentIsOpened)
{
    EXPECT_EQ(std::nullopt, FileToOpenAtStartup({}));
    EXPECT_EQ(QString("plant.kvr"), FileToOpenAtStartup({"plant.kvr"}));
    EXPECT_EQ(std::nullopt, FileToOpenAtStartup({"a.kvr", "b.kwp"}));
}

// A non-numeric version part throws instead of being treated as a verdict, so callers must be
// ready to catch IntegerConversionError.
TEST(ConnectGates, NonNumericVersionIsAConversionError)
{
    EXPECT_THROW(CheckConnectGates("Kavro-10-MB", "2.x.5", 0), qvs::IntegerConversionError);
}

// Change edits a default form. Message is the expected text of the first problem found.
struct OptionsCase {
    const char* Label;
    std::function<void(OptionsForm&)> Change;
    const char* Message;  // nullptr: accepted
};

// The cases pin the order of checks: HTTP server before HTTP port, and all HTTP checks before FTP.
// Ports are checked even while their proxy is off; 65535 passes, while 65536, -1 and empty fail. A
// missing FTP method fails only while FTP is enabled. Authentication fails when a password is
// given without a user, or a user without a password.
TEST(OptionsValidation, ChecksInOrder)
{
    const std::vector<OptionsCase> cases = {
        {"defaults", [](OptionsForm&) {}, nullptr},
        {"http on, no server", [](OptionsForm& f) { f.HTTPEnabled = true; }, texts::kBadHTTPServer},
        {"http port letters while off", [](OptionsForm& f) { f.HTTPPort = "abc"; }, texts::kBadHTTPPort},
        {"http port 65535", [](OptionsForm& f) { f.HTTPPort = "65535"; }, nullptr},
        {"http port 65536", [](OptionsForm& f) { f.HTTPPort = "65536"; }, texts::kBadHTTPPort},
        {"http port -1", [](OptionsForm& f) { f.HTTPPort = "-1"; }, texts::kBadHTTPPort},
        {"http port empty", [](OptionsForm& f) { f.HTTPPort = ""; }, texts::kBadHTTPPort},
        {"http auth without password",
         [](OptionsForm& f) {
             f.HTTPAuth = true;
             f.HTTPUser = "u";
         },
         texts::kBadHTTPAuth},
        {"server before port",
         [](OptionsForm& f) {
             f.HTTPEnabled = true;
             f.HTTPPort = "x";
         },
         texts::kBadHTTPServer},
        {"ftp on, no server", [](OptionsForm& f) { f.FTPEnabled = true; }, texts::kBadFTPServer},
        {"ftp port 65536", [](OptionsForm& f) { f.FTPPort = "65536"; }, texts::kBadFTPPort},
        {"ftp port -1", [](OptionsForm& f) { f.FTPPort = "-1"; }, texts::kBadFTPPort},
        {"ftp port 65535", [](OptionsForm& f) { f.FTPPort = "65535"; }, nullptr},
        {"ftp on without method",
         [](OptionsForm& f) {
             f.FTPEnabled = true;
             f.FTPServer = "proxy";
             f.FTPMethod = 0;
         },
         texts::kBadFTPMethod},
        {"ftp off without method", [](OptionsForm& f) { f.FTPMethod = 0; }, nullptr},
        {"firewall without user",
         [](OptionsForm& f) {
             f.FTPFirewall = true;
             f.FTPPassword = "p";
         },
         texts::kBadFTPAuth},
        {"http problem before ftp",
         [](OptionsForm& f) {
             f.HTTPAuth = true;
             f.FTPEnabled = true;
         },
         texts::kBadHTTPAuth},
    };
    // Every case starts from a default OptionsForm, so the defaults themselves must pass, as the
    // first row checks.
    for (const auto& c : cases) {
        OptionsForm form;
        c.Change(form);
        const auto problem = ValidateOptions(form);
        if (c.Message) {
            // ASSERT stops the whole test here, because dereferencing problem on the next line
            // would be invalid without a value.
            ASSERT_TRUE(problem.has_value()) << c.Label;
            EXPECT_EQ(c.Message, Str(problem->Message)) << c.Label;
        } else {
            EXPECT_FALSE(problem.has_value()) << c.Label << ": " << (problem ? Str(problem->Message) : "");
        }
    }
}

// When the proxy is off, every field is disabled even if authentication is ticked. User and
// Password need both the proxy and authentication to be on.
TEST(OptionsEnableRules, HTTP)
{
    auto off = HTTPProxyEnableRule(false, true);
    EXPECT_FALSE(off.Server || off.Port || off.Auth || off.User || off.Password);
    auto on = HTTPProxyEnableRule(true, false);
    EXPECT_TRUE(on.Server && on.Port && on.Auth);
    EXPECT_FALSE(on.User || on.Password);
    auto auth = HTTPProxyEnableRule(true, true);
    EXPECT_TRUE(auth.User && auth.Password);
}

// The method sets the firewall tick: method 1 forces it off and method 4 forces it on, whatever
// was passed. With the proxy off, the passed tick is returned unchanged and every field is
// disabled. With method 2, Firewall is enabled but User follows the unticked box.
TEST(OptionsEnableRules, FTPMethodsDriveFirewallLogon)
{
    auto off = FTPProxyEnableRule(false, 4, true);
    EXPECT_FALSE(off.Server || off.Methods || off.Firewall || off.User);
    EXPECT_TRUE(off.FirewallChecked);
    auto method1 = FTPProxyEnableRule(true, 1, true);
    EXPECT_FALSE(method1.FirewallChecked || method1.Firewall || method1.User || method1.Password);
    auto method4 = FTPProxyEnableRule(true, 4, false);
    EXPECT_TRUE(method4.FirewallChecked && method4.Firewall && method4.User && method4.Password);
    auto method2 = FTPProxyEnableRule(true, 2, false);
    EXPECT_TRUE(method2.Firewall);
    EXPECT_FALSE(method2.User);
}

// The standard user's and the administrator's new password go through one check: 8-bit text
// first (the user name before the password), then the retyped password.
TEST(PasswordChangeRule, FirstRefusalWithItsField)
{
    const QString euro = QString::fromUtf8("\u20ac");
    using Field = PasswordChangeField;
    // An empty user means the administrator's password change. The message holds only a substring
    // of the expected text. Focus is checked only for refusals.
    struct Case {
        const char* what;
        std::optional<QString> user;
        QString password;
        QString retyped;
        std::optional<std::string> message;  // a part of it
        Field focus;
    } cases[] = {
        {"user, all fine", QString("guest"), "pw", "pw", std::nullopt, Field::NewPassword},
        {"user, empty name is for the caller to warn of", QString(), "pw", "pw", std::nullopt, Field::NewPassword},
        {"admin, all fine", std::nullopt, QString::fromUtf8("pw\u00e9"), QString::fromUtf8("pw\u00e9"), std::nullopt,
         Field::NewPassword},
        {"user name outside Latin-1", "g" + euro, "pw", "pw", "cannot be sent", Field::UserName},
        {"user password outside Latin-1", QString("guest"), "p" + euro, "p" + euro, "cannot be sent", Field::UserName},
        {"user mismatch", QString("guest"), "pw", "pW", "Passwords do not match.", Field::NewPassword},
        {"admin password outside Latin-1", std::nullopt, "p" + euro, "p" + euro, "cannot be sent", Field::NewPassword},
        {"admin mismatch", std::nullopt, "pw", "", "Passwords do not match.", Field::NewPassword},
        {"Latin-1 before the match", QString("g" + euro), "pw", "other", "cannot be sent", Field::UserName},
    };
    // SCOPED_TRACE labels every failure with the case text, because the loop runs all the rows
    // inside one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = CheckPasswordChange(c.user, c.password, c.retyped);
        // A mismatch here ends the test, because the lines below dereference refusal and message.
        ASSERT_EQ(refusal.has_value(), c.message.has_value());
        if (!refusal)
            continue;
        // The user path focuses UserName even when it is the password that contains non-Latin-1
        // text. The administrator path focuses NewPassword.
        EXPECT_NE(refusal->Message.find(*c.message), std::string::npos) << refusal->Message;
        EXPECT_EQ(refusal->Focus, c.focus);
    }
}

}  // namespace
