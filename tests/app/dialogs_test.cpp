// The dialogs on their own: texts, enable rules, validations, the options' write order.
#include "widget_pictures.h"
#include "main/about_dialog.h"
#include "app_fakes.h"
#include "common/app_texts.h"
#include "common/qt_prompts.h"
#include "common/info_message.h"
#include "common/typing_limit.h"
#include "device/no_feature_dialog.h"
#include "options/options_access.h"
#include "options/options_dialog.h"
#include "device/password_dialog.h"
#include "qvs_options.h"
#include "scripted_prompts.h"
#include "device/search_remote_dialog.h"
#include "device/version_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvs::app;
using namespace qvs::app::testing;

namespace {

// Converts to std::string so EXPECT_EQ can compare against plain string literals and print both
// sides readably on failure.
std::string Str(const QString& text)
{
    return text.toStdString();
}

// Searches the whole child tree of parent by object name. A missing widget is logged as a
// non-fatal failure naming the object, and null is returned, so the test goes on running.
template <class T>
T* Find(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Each test gets a fresh temporary directory, a qvs.ini path inside it that does not exist yet, an
// options access layer over that file, and the dialog over the access layer and the scripted
// prompts. File checks in the tests can therefore tell whether anything at all was written.
class OptionsDialogTest : public ::testing::Test {
protected:
    // Built in this order because each object takes the one before it. As unique_ptr members they
    // are destroyed in reverse declaration order: the dialog goes first, then the access layer,
    // then the file, so nothing outlives what it refers to.
    void SetUp() override
    {
        // Stops the test before a path inside a directory that could not be created is used.
        ASSERT_TRUE(m_dir.isValid());
        m_file = std::make_unique<qvs::QVSOptions>(m_dir.filePath("qvs.ini").toStdString());
        m_access = std::make_unique<QVSOptionsAccess>(*m_file);
        m_dialog = std::make_unique<TfrmOptions>(*m_access, m_prompts);
    }
    // Runs after every test so the scripted prompts can report any expected message or dialog that
    // never appeared.
    void TearDown() override { m_prompts.VerifyDone(); }

    // show() rather than exec() keeps the dialog modeless, so the test keeps control and drives it
    // with clicks and typed values.
    void Open() { m_dialog->show(); }
    bool Checked(const char* name) { return Find<QAbstractButton>(*m_dialog, name)->isChecked(); }
    bool Enabled(const char* name) { return Find<QWidget>(*m_dialog, name)->isEnabled(); }
    void Type(const char* name, const QString& text)
    {
        // Set directly: the refusals also apply to fields the rules have disabled.
        Find<QLineEdit>(*m_dialog, name)->setText(text);
    }
    // Clicks the named button through the shared Click helper, which lets the dialog's own click
    // handlers run.
    void Press(const char* name) { Click(*m_dialog, name); }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<qvs::QVSOptions> m_file;
    std::unique_ptr<QVSOptionsAccess> m_access;
    std::unique_ptr<TfrmOptions> m_dialog;
};

// With no file, the dialog shows the defaults: every check off, an empty server, both ports shown
// as "0" and FTP method 1 selected.
TEST_F(OptionsDialogTest, WithoutAFileEverythingIsOff)
{
    Open();
    EXPECT_EQ("Kavro Configuration Manager Options", Str(m_dialog->windowTitle()));
    auto* pages = Find<QTabWidget>(*m_dialog, "pgOptions");
    EXPECT_EQ("HTTP Proxy", Str(pages->tabText(0)));
    EXPECT_EQ("FTP Proxy", Str(pages->tabText(1)));
    EXPECT_EQ(0, pages->currentIndex());
    const OptionsForm f = m_dialog->Values();
    EXPECT_FALSE(f.HTTPEnabled || f.HTTPAuth || f.FTPEnabled || f.FTPFirewall);
    EXPECT_EQ("", Str(f.HTTPServer));
    EXPECT_EQ("0", Str(f.HTTPPort));
    EXPECT_EQ("0", Str(f.FTPPort));
    EXPECT_EQ(1, f.FTPMethod);
    EXPECT_TRUE(Checked("rdoFTPMethod1"));
    EXPECT_EQ("Send USER user@hostname", Str(Find<QRadioButton>(*m_dialog, "rdoFTPMethod1")->text()));
    // Five characters is exactly enough for the largest port number, 65535.
    EXPECT_EQ(5, TypingLimitOf(*Find<QLineEdit>(*m_dialog, "txtHTTPPort")));
    // Every field that depends on one of the two proxy checks starts disabled, because both checks
    // start off.
    for (const char* name : {"txtHTTPServer", "txtHTTPPort", "chkHTTPAuth", "txtHTTPUser", "txtHTTPPassword",
                             "txtFTPServer", "rdoFTPMethod4", "chkFTPFirewall", "txtFTPUser"})
        EXPECT_FALSE(Enabled(name)) << name;
}

// The auth check gates user and password. Turning the proxy off disables the auth check and its
// fields even though the auth check itself stays checked.
TEST_F(OptionsDialogTest, HTTPEnableRulesFollowTheChecks)
{
    Open();
    Press("chkHTTPProxy");
    EXPECT_TRUE(Enabled("txtHTTPServer") && Enabled("txtHTTPPort") && Enabled("chkHTTPAuth"));
    EXPECT_FALSE(Enabled("txtHTTPUser") || Enabled("txtHTTPPassword"));
    Press("chkHTTPAuth");
    EXPECT_TRUE(Enabled("txtHTTPUser") && Enabled("txtHTTPPassword"));
    Press("chkHTTPProxy");
    EXPECT_FALSE(Enabled("txtHTTPUser") || Enabled("chkHTTPAuth"));
}

// A disabled field's caption is greyed with it, and comes back with it.
TEST_F(OptionsDialogTest, LabelsFollowTheirFields)
{
    Open();
    // Finds the caption by its buddy link rather than by name. The field is looked up again for
    // each candidate, so a missing field is reported through Find.
    const auto label = [&](const char* field) -> QLabel* {
        for (QLabel* candidate : m_dialog->findChildren<QLabel*>())
            if (candidate->buddy() == Find<QWidget>(*m_dialog, field))
                return candidate;
        return nullptr;
    };
    ASSERT_NE(label("txtHTTPServer"), nullptr);
    EXPECT_FALSE(label("txtHTTPServer")->isEnabled());
    EXPECT_FALSE(label("txtHTTPUser")->isEnabled());
    Press("chkHTTPProxy");
    EXPECT_TRUE(label("txtHTTPServer")->isEnabled());
    EXPECT_TRUE(label("txtHTTPPort")->isEnabled());
    EXPECT_FALSE(label("txtHTTPUser")->isEnabled());
    Press("chkHTTPAuth");
    EXPECT_TRUE(label("txtHTTPUser")->isEnabled());
}

// Method 4 forces the firewall check on. Method 1 clears the check and disables it. Method 2
// re-enables the check, but it is still unchecked from method 1, so the firewall user stays
// disabled.
TEST_F(OptionsDialogTest, FTPMethodFourChecksFirewallLogonAndMethodOneClearsIt)
{
    Open();
    Press("chkFTPProxy");
    EXPECT_FALSE(Enabled("chkFTPFirewall"));  // method 1 is selected
    Press("rdoFTPMethod4");
    EXPECT_TRUE(Checked("chkFTPFirewall"));
    EXPECT_TRUE(Enabled("txtFTPUser") && Enabled("txtFTPPassword"));
    Press("rdoFTPMethod1");
    EXPECT_FALSE(Checked("chkFTPFirewall"));
    EXPECT_FALSE(Enabled("chkFTPFirewall") || Enabled("txtFTPUser"));
    Press("rdoFTPMethod2");
    EXPECT_TRUE(Enabled("chkFTPFirewall"));
    EXPECT_FALSE(Enabled("txtFTPUser"));
}

// The checks run in order: HTTP port, then FTP port, then the HTTP credentials. Each refusal keeps
// the dialog open, and a later check is reached only once the earlier fields are valid.
TEST_F(OptionsDialogTest, RefusalsKeepTheDialogOpenAndWriteNothing)
{
    Open();
    // The HTTP proxy is still off here, yet its port is validated anyway.
    Type("txtHTTPPort", "abc");
    m_prompts.ExpectMessage(PromptKind::Error, "Not valid Proxy Port Number for HTTP.");
    Press("btnOk");
    // 65535 is the highest port and passes, so the next refusal comes from the FTP port at 65536,
    // one above it.
    Type("txtHTTPPort", "65535");
    Type("txtFTPPort", "65536");
    m_prompts.ExpectMessage(PromptKind::Error, "Not valid Proxy Port Number for FTP.");
    Press("btnOk");
    // The refused field's page is brought forward; FTP Proxy is the second tab, index 1.
    EXPECT_EQ(1, Find<QTabWidget>(*m_dialog, "pgOptions")->currentIndex());  // the field's page
    Type("txtFTPPort", "-1");
    m_prompts.ExpectMessage(PromptKind::Error, "Not valid Proxy Port Number for FTP.");
    Press("btnOk");
    Press("chkHTTPProxy");
    Type("txtHTTPServer", "proxy.lan");
    Press("chkHTTPAuth");
    Type("txtHTTPUser", "tech");
    Type("txtFTPPort", "21");
    // With auth checked and a user typed but no password, OK is refused even though every port is
    // now valid.
    m_prompts.ExpectMessage(PromptKind::Error, "Must provide a User and Password for HTTP Proxy authentication.");
    Press("btnOk");
    EXPECT_TRUE(m_dialog->isVisible());
    // No file exists at all, so no refusal wrote even part of the settings.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("qvs.ini")));
}

TEST_F(OptionsDialogTest, OkWritesEverySettingAndPasswordsAreNeverShown)
{
    Open();
    Press("chkHTTPProxy");
    Type("txtHTTPServer", "proxy.lan");
    Type("txtHTTPPort", "3128");
    Press("chkHTTPAuth");
    Type("txtHTTPUser", "tech");
    // Commas and parentheses must come back unchanged after the round trip through the file.
    Type("txtHTTPPassword", "pa,ss(1)");
    Press("chkFTPProxy");
    Type("txtFTPServer", "ftpgw.lan");
    Type("txtFTPPort", "2121");
    Press("rdoFTPMethod4");
    Type("txtFTPUser", "fw");
    Type("txtFTPPassword", "fwpass");
    Press("btnOk");
    EXPECT_EQ(QDialog::Accepted, m_dialog->result());

    // Read through the file object, not the dialog, so these are the values actually stored.
    const qvs::ProxyOptions written = m_file->Read();
    EXPECT_TRUE(written.Http.Enabled);
    EXPECT_EQ("proxy.lan", written.Http.Server);
    EXPECT_EQ(3128, written.Http.Port);
    EXPECT_TRUE(written.Http.BasicAuth);
    EXPECT_EQ("tech", written.Http.User);
    EXPECT_EQ("pa,ss(1)", written.Http.Password);
    EXPECT_EQ(4, written.Ftp.Method);
    EXPECT_TRUE(written.Ftp.FirewallLogon);
    EXPECT_EQ("fw", written.Ftp.User);
    EXPECT_EQ("fwpass", written.Ftp.Password);

    // Opened again: user names come back, passwords do not, so OK is refused until retyped.
    m_dialog->hide();
    // Reopening reloads the dialog from the file, which gives back user names and the FTP method
    // but leaves both password fields empty.
    Open();
    EXPECT_EQ("tech", Str(m_dialog->Values().HTTPUser));
    EXPECT_EQ("", Str(m_dialog->Values().HTTPPassword));
    EXPECT_EQ("", Str(m_dialog->Values().FTPPassword));
    EXPECT_TRUE(Checked("rdoFTPMethod4"));
    // Auth is still checked and the password is now empty, so the same credentials refusal
    // appears.
    m_prompts.ExpectMessage(PromptKind::Error, "Must provide a User and Password for HTTP Proxy authentication.");
    Press("btnOk");
    QFile stored(m_dir.filePath("qvs.ini"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The raw file bytes must not contain the typed password text.
    EXPECT_FALSE(stored.readAll().contains("pa,ss"));  // encoded, never in clear
}

// Settings written up front give the file HTTP values of its own. The HTTP server and port typed
// later are valid, so only the FTP password can cause the refusal.
TEST_F(OptionsDialogTest, CredentialsThatCannotBeStoredLeaveTheFileAsItWas)
{
    // A file with settings of its own, then an OK whose FTP password the file cannot hold: the
    // HTTP values typed before it must not reach the file either.
    ASSERT_TRUE(m_file->Write(qvs::ProxyOptions{{true, "old.proxy", 8080, false, "", ""}, {}}));
    // The exact bytes are kept so the comparison after the refused OK catches any partial write,
    // not only changed values.
    QFile file(m_dir.filePath("qvs.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    Open();
    Type("txtHTTPServer", "new.proxy");
    Type("txtHTTPPort", "3128");
    Press("chkFTPProxy");
    Type("txtFTPServer", "ftpgw.lan");
    Press("rdoFTPMethod4");
    Type("txtFTPUser", "fw");
    // The slash is the character the refusal message names.
    Type("txtFTPPassword", "a/b");
    m_prompts.ExpectMessage(PromptKind::Error, "The proxy user name and password cannot contain the character \"/\".");
    Press("btnOk");
    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, so a rewrite with the same values would still have to
    // match exactly.
    EXPECT_EQ(before, file.readAll());
}

TEST_F(OptionsDialogTest, ALineBreakInAnFTPProxyValueIsRefusedAndNothingIsSaved)
{
    // Each of these goes into the proxy's log-on; a CR, LF or NUL would add a command of its own.
    const char* fields[] = {"txtFTPUser", "txtFTPPassword"};
    // The NUL case is built from a QChar because a "\0" inside a C string literal would end the
    // string and leave nothing to test.
    const QString breaks[] = {"\r\nDELE userpage.kwp", "\n", QString(QChar(u'\0')) + "x"};
    Open();
    Press("chkFTPProxy");
    Press("rdoFTPMethod4");
    for (const char* field : fields) {
        for (const QString& broken : breaks) {
            // Every pass resets all three fields to valid values, so only the field under test
            // carries the break.
            Type("txtFTPServer", "ftpgw.lan");
            Type("txtFTPUser", "fw");
            Type("txtFTPPassword", "fwpass");
            Type(field, "value" + broken);
            m_prompts.ExpectMessage(PromptKind::Error,
                                    "The Username and Password for FTP Proxy cannot hold a line break or a NUL "
                                    "character.");
            Press("btnOk");
            EXPECT_TRUE(m_dialog->isVisible()) << field;
            // Focus moves to the refused field, checked separately for each field.
            EXPECT_EQ(Find<QWidget>(*m_dialog, field), m_dialog->focusWidget()) << field;
        }
    }
    // No combination in the loop created the file.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("qvs.ini")));
}

// The stored method 7 lies outside 1 to 4, so no radio button matches it. With the FTP proxy
// enabled, OK is then refused for lacking a firewall type.
TEST_F(OptionsDialogTest, AMethodOutsideTheRangeSelectsNone)
{
    qvs::ProxyOptions settings;
    settings.Ftp.Method = 7;
    settings.Ftp.Enabled = true;
    settings.Ftp.Server = "gw";
    ASSERT_TRUE(m_file->Write(settings));
    Open();
    for (const char* name : {"rdoFTPMethod1", "rdoFTPMethod2", "rdoFTPMethod3", "rdoFTPMethod4"})
        EXPECT_FALSE(Checked(name)) << name;
    m_prompts.ExpectMessage(PromptKind::Error, "Must Select a Firewall Type.");
    Press("btnOk");
    Press("btnCancel");
    // The stored value survives because the refused OK and the Cancel both left the file
    // untouched.
    EXPECT_EQ(7, m_file->Read().Ftp.Method);  // Cancel writes nothing
}

TEST(SmallDialogs, MessageBoxShowsTheWholeTitleAndKeepsAddressesWhole)
{
    // CRLF in the text becomes a single LF, and the box must be at least as wide as its title's
    // advance plus kTitleBarExtra.
    const auto box = BuildMessageBox(QMessageBox::Critical, "See https://x.io\r\nnow.",
                                     QMessageBox::Ok, nullptr);
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(box->windowTitle(), "Kavro Configuration Manager");
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + kTitleBarExtra);
    // A U+2060 word joiner follows each slash of the web address, so the box never wraps the line
    // inside it.
    EXPECT_EQ(box->text(), QString("See https:/\u2060/\u2060x.io\nnow."));
    SavePicture(*box, "message_box");
}

// A message quoting a value from outside shows it as it is: a reason "<b>X" is not bold.
TEST(SmallDialogs, MessageBoxShowsQuotedValuesAsTheyAre)
{
    // The text contains what would be a bold tag in rich text.
    const auto box = BuildMessageBox(QMessageBox::Critical, "Tag Write Error.\r\nReason: <b>X", QMessageBox::Ok, nullptr);
    box->show();
    QApplication::processEvents();
    // Plain text format on both the box and its label makes the tag show literally instead of
    // being interpreted.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // qt_msgbox_label is the object name Qt gives the message box's text label.
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Tag Write Error.\nReason: <b>X");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(SmallDialogs, PasswordDialogTexts)
{
    TfrmPassword dialog;
    dialog.show();
    EXPECT_EQ("Device Current Password", Str(dialog.windowTitle()));
    EXPECT_EQ(texts::kPasswordText, Str(Find<QLabel>(dialog, "lblText")->text()));
    EXPECT_EQ("Password", Str(dialog.findChild<QGroupBox*>()->title()));
    auto* field = Find<QLineEdit>(dialog, "txtPassword");
    // Text typed before hiding must be gone after the dialog is shown again.
    QTest::keyClicks(field, "secret");
    dialog.hide();
    dialog.show();
    EXPECT_TRUE(field->text().isEmpty());  // emptied each time it opens
}

TEST(SmallDialogs, VersionDialogCloseIsOkAnythingElseCancel)
{
    TfrmVersion dialog;
    dialog.SetMessage("message", "Device version: 1.0");
    dialog.show();
    // Close is the default button, so Enter accepts.
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnClose")->isDefault());
    Click(dialog, "btnClose");
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    dialog.show();
    // Escape rejects the dialog, so any way of closing other than Close reports Rejected.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(QDialog::Rejected, dialog.result());
}

TEST(SmallDialogs, NoFeatureDialogShowsTheFeature)
{
    TfrmNoFeature dialog;
    dialog.SetFeature(texts::kFeatureRelayNotAuthenticated);
    EXPECT_EQ("Unsupported feature", Str(dialog.windowTitle()));
    EXPECT_EQ(texts::kNoFeatureText, Str(Find<QLabel>(dialog, "lblText")->text()));
    EXPECT_EQ("SMTP relay not authenticated", Str(Find<QLabel>(dialog, "lblFeature")->text()));
}

// The system line names the operating system as os-release does; the build line is QVS's own
// build, never the kernel's version; the title fits the box.
TEST(SmallDialogs, AboutBoxNamesTheRealSystemAndThisBuild)
{
    TfrmAbout dialog;
    EXPECT_EQ("Version 3.0.4", Str(Find<QLabel>(dialog, "lblVersion")->text()));
    QFile osRelease("/etc/os-release");
    // The system line is compared with the file only on machines that have it. Everywhere else,
    // only the checks below apply.
    if (osRelease.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(Str(TfrmAbout::OsReleaseName(QString::fromUtf8(osRelease.readAll()))),
                  Str(Find<QLabel>(dialog, "lblOS")->text()));
    }
    EXPECT_FALSE(Find<QLabel>(dialog, "lblOS")->text().isEmpty());
    EXPECT_FALSE(Find<QLabel>(dialog, "lblOS")->text().startsWith("Windows"));
    const QString build = Find<QLabel>(dialog, "lblBuild")->text();
    // The pattern is anchored, so the whole label must match: a commit of seven or more lowercase
    // hex digits or the word "unknown", then a date in year-month-day form.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(
                                       R"(Build 3\.0\.4 \(commit ([0-9a-f]{7,}|unknown), \d{4}-\d\d-\d\d\))"))
                    .match(build)
                    .hasMatch())
        << Str(build);
    // Guards against the build line being filled from the running kernel's version.
    EXPECT_FALSE(build.contains(QSysInfo::kernelVersion())) << Str(build);
    dialog.show();
    EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kTitleBarExtra);
}

TEST(SmallDialogs, OsReleaseNames)
{
    // PRETTY_NAME wins when it has a value. Otherwise NAME and VERSION are joined with a space,
    // after single or double quotes are stripped. Comment lines are skipped, an empty PRETTY_NAME
    // falls through to NAME, and text with neither gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Fedora Linux'\nVERSION='39 (Workstation Edition)'\n", "Fedora Linux 39 (Workstation Edition)"},
        {"# a comment\nNAME=Alpine\n", "Alpine"},
        {"PRETTY_NAME=\nNAME=Arch Linux\n", "Arch Linux"},
        {"ID=debian\n", ""},
        {"", ""},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(name, Str(TfrmAbout::OsReleaseName(text))) << text;
}

TEST(SmallDialogs, InfoMessageHasNoWindowButtons)
{
    TInfoMessage info;
    info.ShowText("Connecting...");
    EXPECT_EQ("Information", Str(info.windowTitle()));
    EXPECT_EQ("Connecting...", Str(info.Text()));
    // The box stays on top of other windows and has no close button, so it cannot be dismissed
    // from its title bar.
    EXPECT_TRUE(info.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowCloseButtonHint);
}

// Qt's own file dialog, which QVS gets under a plain window manager, shows whole names in its
// columns at its first opening.
TEST(SmallDialogs, FileDialogColumnsFitTheNamesAtTheFirstOpening)
{
    QTemporaryDir dir;
    // Longer than the name column Qt opens with.
    const QString name = "boiler room north wing, second floor, pumps, valves and the feed water tank 2026.kvr";
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog dialog(nullptr, QString(), dir.path(), texts::kOpenFilter);
    // The non-native dialog is forced so that Qt's own widget tree, including treeView, exists to
    // be inspected.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    // Called before show so the widths apply at the first opening.
    FitFileDialogColumns(dialog);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    // The directory model fills asynchronously, so the test waits until the single file appears as
    // a row.
    ASSERT_TRUE(WaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }));
    // A short extra wait lets layout work after loading finish before the column widths are read.
    QTest::qWait(50);
    for (int column = 0; column < view->header()->count(); ++column) {
        const QString text = view->model()->index(0, column, view->rootIndex()).data().toString();
        // Each column of the file's row must be at least as wide as the text it shows.
        EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text)) << Str(text);
    }
    EXPECT_EQ(Str(view->model()->index(0, 0, view->rootIndex()).data().toString()), Str(name));
}

TEST(TypingLimit, LimitsWhatIsTypedButHoldsWhatTheProgramShowsWhole)
{
    QLineEdit field;
    // With a limit of 5, typing "1234567" keeps only "12345".
    LimitTyping(&field, 5);
    field.show();
    QTest::keyClicks(&field, "1234567");
    EXPECT_EQ("12345", Str(field.text()));
    field.clear();
    // Text inserted in one piece that would pass the limit is dropped entirely, not truncated.
    field.insert("abcdefgh");  // a paste or drop too long for the field is refused whole
    EXPECT_EQ("", Str(field.text()));
    // A value exactly at the limit still refuses one more typed key.
    field.setText("12345");  // the first key typed after the program's text is held to the limit too
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, "6");
    EXPECT_EQ("12345", Str(field.text()));

    // A longer value from a file or a gateway stays whole and may be shortened, not lengthened.
    field.setText("1234567890");
    EXPECT_EQ("1234567890", Str(field.text()));
    // A value longer than the limit set by the program still counts as acceptable input.
    EXPECT_TRUE(field.hasAcceptableInput());
    QTest::keyClick(&field, Qt::Key_End);
    // Typing at the end of the 10-character value is refused, and after Backspace the 9-character
    // value still refuses an "x". Deleting only ever shortens it.
    QTest::keyClicks(&field, "1");
    EXPECT_EQ("1234567890", Str(field.text()));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "x");
    EXPECT_EQ("123456789", Str(field.text()));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ("23456789", Str(field.text()));
    EXPECT_TRUE(field.hasAcceptableInput());
    field.selectAll();
    // Replacing a selection is measured by the result: "ab" is within the limit, so it is
    // accepted.
    QTest::keyClicks(&field, "ab");
    EXPECT_EQ("ab", Str(field.text()));
    EXPECT_EQ(5, TypingLimitOf(field));
    // A field that was never given a limit reports none.
    EXPECT_EQ(std::nullopt, TypingLimitOf(QLineEdit()));
}

}  // namespace
