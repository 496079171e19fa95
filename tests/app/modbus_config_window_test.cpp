/*
 * Drives the Modbus configuration window through its widgets and scripted prompts to check saving,
 * validation, the recipient list, tag editing, Latin-1 handling and screenshots of each page. Each
 * test gets a fresh fixture: a temporary folder, a ScriptedPrompts queue that answers file
 * choices, messages and dialogs in the order they are queued, the dialogs wired into the document
 * through TModbusDocumentTools, and a new document already shown. An expectation must be queued
 * before the action that raises its prompt, and the fixture's destructor checks that every queued
 * expectation was used.
 */
#include "common/qt_prompts.h"
#include "config/config_window_texts.h"
#include "config/email_dialog.h"
#include "config/input_integer_dialog.h"
#include "config/internal_tags_dialog.h"
#include "config/modbus_config_window.h"
#include "config/modbus_tags_dialog.h"
#include "scripted_prompts.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qvs::app {
namespace {

using testing::Click;
using testing::ScriptedPrompts;
using testing::Find;
using testing::Type;
using testing::Tick;

// Reads the whole file at path; a failed open is only a nonfatal failure naming the path, so the
// test still reaches its own comparison.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper returns from this helper only, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A tag at unit 1 with the given address and integer kind; every other field keeps the
// TModbusTagConfig default.
TModbusTagConfig HoldingTag(const std::string& name, int address)
{
    TModbusTagConfig tag;
    tag.Name = name;
    tag.UnitId = 1;
    tag.Address = address;
    tag.Kind = kKindInteger;
    return tag;
}

// The exact bytes a new document writes: CRLF line ends, a blank line after each section, empty
// SMTP fields and recipient slots TOO_0 to TOO_5. Tests also edit it with replace() to make input
// files.
const QByteArray kNewFile =
    "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n\r\n"
    "[COM]\r\nCOMTYPE=0\r\nBAUD=9600\r\nPARITY=0\r\nFORMAT=0\r\nSCANTIME=100\r\nMSGTOUT=1000\r\nPKTTOUT=4\r\n\r\n"
    "[SMTP]\r\nENABLE=0\r\nSERVER=\r\nTIMEOUT=20\r\nRETRIES=5\r\nRETRYINT=10\r\nFROM=\r\nAUTH=0\r\nUSER=\r\n"
    "PASS=\r\nTOO_0=\r\nTOO_1=\r\nTOO_2=\r\nTOO_3=\r\nTOO_4=\r\nTOO_5=\r\n\r\n";

class ModbusConfigWindowTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so prompts and picker exist before editor takes
    // them. The document's tools refer to the three dialogs, and the three empty braces leave the
    // other tools default. "noname1.kvr" is the untitled name the caption tests expect.
    ModbusConfigWindowTest()
        : editor(prompts, picker), inputInteger(prompts), email(prompts),
          document(std::make_unique<TMDIModbusConfig>(
              prompts, TModbusDocumentTools{editor, inputInteger, email, {}, {}, {}}))
    {
        document->New(QStringLiteral("noname1.kvr"));
        document->show();
    }
    // Fails the test if any queued prompt was never raised.
    ~ModbusConfigWindowTest() override { prompts.VerifyDone(); }

    // Files go in the temporary folder, which is removed with the fixture.
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    int Page() { return Find<QTabWidget>(*document, "pgcConfig")->currentIndex(); }
    void ShowPage(int page)
    {
        Find<QTabWidget>(*document, "pgcConfig")->setCurrentIndex(page);
        QApplication::processEvents();  // lay the page out before clicking on it
    }
    QTreeWidget& Tags() { return *Find<QTreeWidget>(*document, "lstTags"); }
    // Makes the given row the current item of the tag list, which the tag actions act on.
    void SelectTag(int row) { Tags().setCurrentItem(Tags().topLevelItem(row)); }

    // The editor, scripted: the name and address typed, then OK.
    void ExpectEditor(const QString& name, const QString& address, const QString& caption)
    {
        // The lambda's return value is the dialog result handed back to the prompts. The unit id
        // is always set to 1, and an empty address leaves that field as the dialog filled it.
        // Captures are by value so the strings outlive this call.
        prompts.ExpectDialog("frmModbusTags", [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            Type(dialog, "txtTagName", name);
            Type(dialog, "txtUnitID", "1");
            if (!address.isEmpty()) Type(dialog, "txtAddress", address);
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }

    // Queues one recipient dialog that takes the address and is confirmed with OK.
    void ExpectEmail(const QString& address)
    {
        prompts.ExpectDialog("frmEmail", [=](QDialog& dialog) {
            Type(dialog, "txtEMail", address);
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }

    // document is declared last, so it is destroyed first, before the dialogs and prompts it
    // refers to.
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    TfrmInternalTags picker;
    TfrmModbusTags editor;
    TfrmInputInteger inputInteger;
    TfrmEmail email;
    std::unique_ptr<TMDIModbusConfig> document;
};

// A new document starts saved, with no file, on page 0 with the default timings and baud rate. The
// SMTP fields are disabled while relaying is off, but the recipient list is not.
TEST_F(ModbusConfigWindowTest, NewDocumentSavedAtOnceGivesTheExactFile)
{
    EXPECT_EQ(document->windowTitle(), "Kavro Modbus Configuration - noname1.kvr");
    EXPECT_TRUE(document->Saved());
    EXPECT_FALSE(document->HasFile());
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(Find<QLabel>(*document, "stScanTime")->text(), "100 ms");
    EXPECT_EQ(Find<QLabel>(*document, "stMessageTout")->text(), "1000 ms");
    EXPECT_EQ(Find<QComboBox>(*document, "cboBaudRate")->currentText(), "9600");
    for (const char* name : {"txtEMailServer", "chkAuth", "txtEMailTimeout", "txtEMailSender", "txtUser",
                             "txtPass1", "udnEMailTimeout"})
        EXPECT_FALSE(Find(*document, name)->isEnabled()) << name;
    EXPECT_TRUE(Find(*document, "lstEMailRecipients")->isEnabled());

    const QString path = Path("new.kvr");
    // Save on a document without a file asks for a path; this queued answer supplies it, and the
    // caption then shows the full path.
    prompts.ExpectFile(path);
    EXPECT_TRUE(document->Save());
    EXPECT_EQ(ReadFile(path), kNewFile);
    EXPECT_EQ(document->windowTitle(), "Kavro Modbus Configuration - " + path);
    EXPECT_TRUE(document->HasFile());
    EXPECT_EQ(document->FileName(), path);
}

// An empty path from the file prompt counts as cancel: SaveAs returns false and the name and
// caption stay as they were.
TEST_F(ModbusConfigWindowTest, SaveAsCancelledChangesNothing)
{
    prompts.ExpectFile(QString());
    EXPECT_FALSE(document->SaveAs());
    EXPECT_FALSE(document->HasFile());
    EXPECT_EQ(document->windowTitle(), "Kavro Modbus Configuration - noname1.kvr");
}

// The file is chosen first and validation runs after, so the message is queued after the file
// answer. A refused SaveAs still adopts the new name.
TEST_F(ModbusConfigWindowTest, SaveAsReplacesAnExistingFileOnlyWithNewContent)
{
    const QString path = Path("old.kvr");
    WriteFile(path, "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n[NOTES]\r\nA=1\r\n");
    ShowPage(0);
    // Typing an empty string clears the field, which validation then refuses.
    Type(*document, "txtPacketTout", "");
    prompts.ExpectFile(path);
    prompts.ExpectMessage(PromptKind::Error, "Invalid Packet Timeout.");
    EXPECT_FALSE(document->SaveAs());
    // Refused by validation: the file there is untouched, the document has its new name.
    EXPECT_EQ(ReadFile(path), "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n[NOTES]\r\nA=1\r\n");
    EXPECT_EQ(document->FileName(), path);
    EXPECT_TRUE(document->HasFile());
    EXPECT_FALSE(document->Saved());

    Type(*document, "txtPacketTout", "4");
    // The document now has a file name, so Save writes without asking. The result equals kNewFile
    // because this SaveAs starts from a fresh store; compare the Open then Save test, which keeps
    // foreign sections.
    EXPECT_TRUE(document->Save());
    EXPECT_EQ(ReadFile(path), kNewFile);  // a fresh store: NOTES is not carried over
}

TEST_F(ModbusConfigWindowTest, CaptionMarksUnsavedChanges)
{
    // The combo index is written as the number itself: index 2 becomes PARITY=2. The trailing "*"
    // in the caption appears while unsaved and goes on save.
    Find<QComboBox>(*document, "cboParity")->setCurrentIndex(2);
    EXPECT_FALSE(document->Saved());
    EXPECT_TRUE(document->windowTitle().endsWith("*"));
    prompts.ExpectFile(Path("parity.kvr"));
    EXPECT_TRUE(document->Save());
    EXPECT_FALSE(document->windowTitle().endsWith("*"));
    EXPECT_TRUE(ReadFile(Path("parity.kvr")).contains("PARITY=2\r\n"));
}

// Five clicks, each answered by its own recipient dialog, fill the list.
TEST_F(ModbusConfigWindowTest, FiveRecipientsAtMost)
{
    ShowPage(1);
    for (int i = 0; i < 5; ++i) {
        ExpectEmail(QStringLiteral("user%1@site.com").arg(i));
        Click(*document, "btnEMailAdd");
    }
    auto* list = Find<QListWidget>(*document, "lstEMailRecipients");
    ASSERT_EQ(list->count(), 5);
    // For the sixth click no dialog is queued, only the information message, and the count stays 5
    // in both the list and the config.
    prompts.ExpectMessage(PromptKind::Information, QString::fromUtf8("Can´t add more than 5 E-Mail Addresses."));
    Click(*document, "btnEMailAdd");
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(document->GetAllConfig().Email.RecipientCount, 5);
}

TEST_F(ModbusConfigWindowTest, EmailDialogRefusesAnInvalidAddressAndKeepsBlanks)
{
    ShowPage(1);
    // The error comes while the dialog is open, so it is queued inside the dialog script. After
    // the refusal the dialog is still open: its result is still Rejected, the QDialog default, and
    // focus is back on the address field.
    prompts.ExpectDialog("frmEmail", [this](QDialog& dialog) {
        Type(dialog, "txtEMail", "no at sign");
        prompts.ExpectMessage(PromptKind::Error, "The E-mail Address is not valid.");
        Click(dialog, "btnOk");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>("txtEMail"));
        // Leading and trailing blanks are kept: the list shows " a@b " exactly as typed.
        Type(dialog, "txtEMail", " a@b ");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*document, "btnEMailAdd");
    auto* list = Find<QListWidget>(*document, "lstEMailRecipients");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), " a@b ");

    list->setCurrentRow(0);
    // Edit opens the dialog filled with the current row's text and replaces that row.
    prompts.ExpectDialog("frmEmail", [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtEMail")->text(), " a@b ");
        Type(dialog, "txtEMail", "c@d");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*document, "btnEMailEdit");
    EXPECT_EQ(list->item(0)->text(), "c@d");

    // Delete asks first: No keeps the row, and the next Yes removes it.
    prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure you want to delete the \"c@d\" E-Mail Address?",
                          PromptAnswer::No);
    Click(*document, "btnEMailDelete");
    EXPECT_EQ(list->count(), 1);
    prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure you want to delete the \"c@d\" E-Mail Address?",
                          PromptAnswer::Yes);
    Click(*document, "btnEMailDelete");
    EXPECT_EQ(list->count(), 0);
}

// What the window's fields hold goes into kvr files and to gateways, which take Latin-1 only: a
// character outside it is refused where it is typed, in the window and in the recipient dialog,
// and the field keeps what it held.
TEST_F(ModbusConfigWindowTest, CharactersOutsideLatin1AreRefusedWhereTyped)
{
    // The refusal text quotes the offending character and is the same for every field and for the
    // recipient dialog.
    const QString refused = QString::fromUtf8("The character \"€\" cannot be sent to a Kavro gateway.\r\n"
                                              "Passwords, user and host names may hold only single-byte (Latin-1) "
                                              "characters.");
    ShowPage(1);
    // Relaying and authentication are ticked on so that all five fields are enabled and accept
    // keys.
    Tick(*document, "chkEMailEnable", true);
    Tick(*document, "chkAuth", true);
    for (const char* name : {"txtEMailServer", "txtUser", "txtPass1", "txtPass2", "txtEMailSender"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QLineEdit>(*document, name);
        Type(*document, name, "ab");
        // Queued before the key presses, since the € key raises it; é is in Latin-1 and is kept,
        // so "ab" becomes "abé".
        prompts.ExpectMessage(PromptKind::Error, refused);
        testing::TypeKeys(field, QString::fromUtf8("€é"));
        EXPECT_EQ(field->text(), QString::fromUtf8("abé"));
    }
    // Pasted by the keys, or by the context menu, which comes by no key: taken out again.
    auto* server = Find<QLineEdit>(*document, "txtEMailServer");
    // The clipboard holds "x€". Ctrl+V and the menu's paste() each raise one refusal, and the
    // field keeps "abé": the whole paste is dropped, its x included.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x€"));
    prompts.ExpectMessage(PromptKind::Error, refused);
    QTest::keyClick(server, Qt::Key_V, Qt::ControlModifier);
    prompts.ExpectMessage(PromptKind::Error, refused);
    server->paste();
    QApplication::processEvents();
    EXPECT_EQ(server->text(), QString::fromUtf8("abé"));
    // In the recipient dialog, typing "a€@b" raises the refusal and leaves "a@b": the € is dropped
    // and the other characters stay.
    prompts.ExpectDialog("frmEmail", [&](QDialog& dialog) {
        prompts.ExpectMessage(PromptKind::Error, refused);
        Type(dialog, "txtEMail", QString::fromUtf8("a€@b"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtEMail")->text(), "a@b");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*document, "btnEMailAdd");
    auto* list = Find<QListWidget>(*document, "lstEMailRecipients");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "a@b");
}

// A kvr file holds 8-bit text: an "é" typed in the window is stored as the one Latin-1 byte 0xE9,
// never as the two bytes of its UTF-8 form, and a window that opens the file shows it again.
TEST_F(ModbusConfigWindowTest, LatinLettersTypedAreStoredAsOneByteAndShownAgain)
{
    const QString path = Path("latin.kvr");
    // Opening a file first gives the document a name, so the later Save writes there without a
    // file prompt.
    WriteFile(path, kNewFile);
    document->Open(path);
    const QString e = QString::fromUtf8("é");
    ShowPage(1);
    Tick(*document, "chkEMailEnable", true);
    Tick(*document, "chkAuth", true);
    const std::pair<const char*, QString> fields[] = {
        {"txtEMailServer", "smtp.plant"}, {"txtUser", "us" + e + "r"}, {"txtPass1", "s" + e + "cret"},
        {"txtPass2", "s" + e + "cret"}, {"txtEMailSender", "kavro@plant"}};
    for (const auto& [name, text] : fields) Type(*document, name, text);
    ShowPage(2);
    // A tag named with the capital É checks that tag names are stored in Latin-1 too.
    ExpectEditor(QString::fromUtf8("CAFÉ"), "0001", "Add Modbus Tag");
    document->AddTag();
    EXPECT_TRUE(document->Save());

    const QByteArray saved = ReadFile(path);
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // "c" would join it. In Latin-1, é is 0xE9 and É is 0xC9.
    for (const char* line : {"USER=us\xE9r\r\n", "PASS=s\xE9" "cret\r\n", "NAME=CAF\xC9\r\n"})
        EXPECT_TRUE(saved.contains(line)) << line;
    // 0xC3 is the first byte of the UTF-8 form of both é and É, so its absence shows no UTF-8 text
    // was written.
    EXPECT_FALSE(saved.contains("\xC3")) << "no UTF-8 form";

    // A second window with the same tools reads the file back. txtPass2 is not compared, since the
    // file holds a single PASS entry.
    TMDIModbusConfig reopened(prompts, TModbusDocumentTools{editor, inputInteger, email, {}, {}, {}});
    reopened.Open(path);
    for (const auto& [name, text] : fields)
        if (std::string_view(name) != "txtPass2") EXPECT_EQ(Find<QLineEdit>(reopened, name)->text(), text) << name;
    auto* tags = Find<QTreeWidget>(reopened, "lstTags");
    ASSERT_EQ(tags->topLevelItemCount(), 1);
    EXPECT_EQ(tags->topLevelItem(0)->text(0), QString::fromUtf8("CAFÉ"));

    // Messages quoting the name show it as typed.
    ExpectEditor(QString::fromUtf8("CAFÉ"), "0002", "Add Modbus Tag");
    prompts.ExpectMessage(PromptKind::Error, QString::fromUtf8("The Tag CAFÉ already exists."));
    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    document->AddTag();
    SelectTag(0);
    // Answering No keeps the tag.
    prompts.ExpectMessage(PromptKind::Confirmation, QString::fromUtf8("Are you sure to delete the Tag \"CAFÉ\""),
                          PromptAnswer::No);
    document->RemoveTag();
    EXPECT_EQ(Tags().topLevelItemCount(), 1);
}

TEST_F(ModbusConfigWindowTest, UpAndDownAtTheEndsChangeNothing)
{
    const QString path = Path("mails.kvr");
    // Recipients in slots 0, 2 and 4 with blanks between load as three rows in order: a@x, b@x,
    // c@x.
    WriteFile(path, QByteArray(kNewFile).replace("TOO_0=", "TOO_0=a@x").replace("TOO_2=", "TOO_2=b@x")
                        .replace("TOO_4=", "TOO_4=c@x"));
    document->Open(path);
    ASSERT_TRUE(document->Saved());
    ShowPage(1);
    auto* list = Find<QListWidget>(*document, "lstEMailRecipients");
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(0);
    // Up on the first row and Down on the last change neither the order nor the saved state.
    Click(*document, "btnUp");
    list->setCurrentRow(2);
    Click(*document, "btnDown");
    EXPECT_TRUE(document->Saved());
    EXPECT_EQ(list->item(0)->text(), "a@x");
    EXPECT_EQ(list->item(2)->text(), "c@x");

    // Row 2 is still current: Up swaps c@x with b@x, the selection follows to row 1, and the
    // document becomes unsaved.
    Click(*document, "btnUp");
    EXPECT_EQ(list->item(1)->text(), "c@x");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_FALSE(document->Saved());
}

// Validate shows the page and focuses the field of the first failing check, wherever the user is.
TEST_F(ModbusConfigWindowTest, ValidationOrderPageAndFocus)
{
    ShowPage(2);
    Type(*document, "txtPacketTout", "");
    prompts.ExpectMessage(PromptKind::Error, "Invalid Packet Timeout.");
    EXPECT_FALSE(document->Validate());
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(document->focusWidget(), Find(*document, "txtPacketTout"));
    // 21 is refused and 20 accepted, so 20 is the largest packet timeout.
    Type(*document, "txtPacketTout", "21");
    prompts.ExpectMessage(PromptKind::Error, "Invalid Packet Timeout.");
    EXPECT_FALSE(document->Validate());
    Type(*document, "txtPacketTout", "20");
    EXPECT_TRUE(document->Validate());

    // Relaying off with an empty server and sender is fine; on, the server is required.
    ShowPage(1);
    Tick(*document, "chkEMailEnable");
    EXPECT_TRUE(Find(*document, "txtEMailServer")->isEnabled());
    ShowPage(2);
    // With relaying on, an empty server fails and sends the user to page 1 with the server field
    // focused.
    prompts.ExpectMessage(PromptKind::Error, "Invalid SMTP Server.");
    EXPECT_FALSE(document->Validate());
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(document->focusWidget(), Find(*document, "txtEMailServer"));
    // A server name holding a dot, digits, a hyphen and an underscore passes.
    Type(*document, "txtEMailServer", "smtp.example-1_a");
    Type(*document, "txtEMailSender", "kavro@example.com");

    Tick(*document, "chkAuth");
    EXPECT_TRUE(Find(*document, "txtPass1")->isEnabled());
    Type(*document, "txtUser", "user");
    Type(*document, "txtPass1", "Secret");
    // The two entries differ only in the case of the first letter, and that alone is refused, so
    // the comparison is case-sensitive. Focus goes to the first password field.
    Type(*document, "txtPass2", "secret");
    // Both password fields show what is typed as stars.
    EXPECT_EQ(Find<QLineEdit>(*document, "txtPass1")->displayText(), "******");
    EXPECT_EQ(Find<QLineEdit>(*document, "txtPass2")->displayText(), "******");
    ShowPage(2);
    prompts.ExpectMessage(PromptKind::Error, "Passwords do not match");
    EXPECT_FALSE(document->Validate());
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(document->focusWidget(), Find(*document, "txtPass1"));
    Type(*document, "txtPass2", "Secret");
    EXPECT_TRUE(document->Validate());
}

TEST_F(ModbusConfigWindowTest, SliderButtonsTakeAnExactValue)
{
    // The button opens an integer dialog titled for the scan time and filled with its current
    // value, 100.
    prompts.ExpectDialog("frmInputInteger", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Scan Time (ms)");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtValue")->text(), "100");
        Type(dialog, "txtValue", "2345");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*document, "btnScanTime");
    // The typed 2345 reaches both the slider and its label and marks the document unsaved.
    EXPECT_EQ(Find<QSlider>(*document, "sldScanTime")->value(), 2345);
    EXPECT_EQ(Find<QLabel>(*document, "stScanTime")->text(), "2345 ms");
    EXPECT_FALSE(document->Saved());

    TModbusKavroConfig config = document->GetAllConfig();
    config.ScanTime = 20000;
    config.ComType = 5;
    // Values out of range are clamped on load: scan time 20000 shows as 10000, and ComType 5
    // selects index 0.
    document->SetAllConfig(config);
    EXPECT_EQ(Find<QSlider>(*document, "sldScanTime")->value(), 10000);
    EXPECT_EQ(Find<QLabel>(*document, "stScanTime")->text(), "10000 ms");
    EXPECT_EQ(Find<QComboBox>(*document, "cboComType")->currentIndex(), 0);
}

TEST_F(ModbusConfigWindowTest, OpenEditSaveKeepsForeignSections)
{
    const QString path = Path("notes.kvr");
    QByteArray file = kNewFile;
    // One tag, then a NOTES section the window does not know, ending in a semicolon comment line.
    file += "[TAG0]\r\nNAME=TEMP1\r\nSOURCE=Modbus Serial\r\nUNITID=1\r\nADDRESS=40001\r\nTYPE=Unsigned int\r\n"
            "ENRON=No\r\nBITPOS=0\r\nREADONLY=No\r\nLIMITS=No\r\nWRMIN=0\r\nWRMAX=0\r\nALARM=No\r\nALMIN=0\r\n"
            "ALMAX=0\r\nEMAIL=No\r\nSCALE=None\r\nFACTORA=0\r\nFACTORB=0\r\nKIND=1\r\n\r\n"
            "[NOTES]\r\nWHO=plant 4\r\n; a comment\r\n";
    WriteFile(path, file);
    document->Open(path);
    EXPECT_EQ(document->windowTitle(), "Kavro Modbus Configuration - " + path);
    ASSERT_EQ(Tags().topLevelItemCount(), 1);
    EXPECT_EQ(Tags().topLevelItem(0)->text(0), "TEMP1");
    EXPECT_EQ(Tags().topLevelItem(0)->text(3), "40001");
    // The tag row has 20 columns. Column 18 is hidden and, with no TRAP key in the file, shows No;
    // column 19 holds KIND.
    EXPECT_EQ(Tags().columnCount(), 20);
    EXPECT_TRUE(Tags().isColumnHidden(18));
    EXPECT_EQ(Tags().topLevelItem(0)->text(18), "No");  // TRAP
    EXPECT_EQ(Tags().topLevelItem(0)->text(19), "1");   // KIND

    Find<QComboBox>(*document, "cboFormat")->setCurrentIndex(1);
    EXPECT_TRUE(document->Save());
    const QByteArray saved = ReadFile(path);
    EXPECT_TRUE(saved.contains("FORMAT=1\r\n"));
    // After Open then Save the NOTES section is kept, written before TAG0 with a blank line after
    // it, and its comment line is dropped.
    EXPECT_TRUE(saved.contains("[NOTES]\r\nWHO=plant 4\r\n\r\n[TAG0]\r\nNAME=TEMP1\r\n"));
    EXPECT_FALSE(saved.contains("comment"));
}

TEST_F(ModbusConfigWindowTest, ReadingWarningsAreShownAndLeaveTheDocumentUnsaved)
{
    const QString path = Path("nopkt.kvr");
    // PKTTOUT is removed, so reading falls back to the default and warns during Open; the warning
    // is queued first.
    WriteFile(path, QByteArray(kNewFile).replace("PKTTOUT=4\r\n", ""));
    prompts.ExpectMessage(PromptKind::Warning,
                          "The paramenter \"Packet Timeout\" has not a valid value ().\r\n Value \"4 bytes\" is "
                          "taken as Default.");
    document->Open(path);
    // The document is left unsaved and the field shows the default 4.
    EXPECT_FALSE(document->Saved());
    EXPECT_EQ(Find<QLineEdit>(*document, "txtPacketTout")->text(), "4");
}

TEST_F(ModbusConfigWindowTest, AddTagWithTheDuplicateNameLoop)
{
    ShowPage(2);
    // On the tag page with nothing selected yet.
    EXPECT_TRUE(document->ShowsTagPage());
    EXPECT_FALSE(document->HasSelectedTag());
    ExpectEditor("temp1", "0001", "Add Modbus Tag");
    document->AddTag();
    ASSERT_EQ(Tags().topLevelItemCount(), 1);
    EXPECT_FALSE(document->Saved());

    // The same name again: refused, the editor comes back on the entry as typed.
    ExpectEditor("TEMP1", "0002", "Add Modbus Tag");
    prompts.ExpectMessage(PromptKind::Error, "The Tag TEMP1 already exists.");
    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Modbus Tag");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtTagName")->text(), "TEMP1");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtAddress")->displayText(), "40002 ");
        Type(dialog, "txtTagName", "TEMP2");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    document->AddTag();
    ASSERT_EQ(Tags().topLevelItemCount(), 2);
    EXPECT_EQ(Tags().topLevelItem(1)->text(0), "TEMP2");
    EXPECT_EQ(Tags().topLevelItem(1)->text(3), "40002");

    // Cancel adds nothing.
    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    document->AddTag();
    EXPECT_EQ(Tags().topLevelItemCount(), 2);
}

TEST_F(ModbusConfigWindowTest, EditKeepsItsOwnNameAndRefusesAnother)
{
    // SetAllConfig loads tags A at address 1 and B at address 2 straight into the list.
    TModbusKavroConfig config = document->GetAllConfig();
    config.TagCount = 2;
    config.Tags[0] = HoldingTag("A", 1);
    config.Tags[1] = HoldingTag("B", 2);
    document->SetAllConfig(config);
    ShowPage(2);
    SelectTag(1);
    ASSERT_TRUE(document->HasSelectedTag());

    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Modbus Tag");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtTagName")->text(), "B");
        Type(dialog, "txtUnitID", "9");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    // Editing B changes only its unit, and column 2 shows the new 9.
    document->EditTag();
    EXPECT_EQ(Tags().topLevelItem(1)->text(2), "9");

    // These three prompts are used by the double-click below, not by EditTag: the rename to A is
    // refused, the editor returns, and Cancel keeps B.
    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        Type(dialog, "txtTagName", "A");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    prompts.ExpectMessage(PromptKind::Error, "The Tag A already exists.");
    prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    const QPoint row = Tags().visualItemRect(Tags().topLevelItem(1)).center();
    QTest::mouseClick(Tags().viewport(), Qt::LeftButton, {}, row);
    // A single click selects row 1, then the double-click opens the editor on it.
    QTest::mouseDClick(Tags().viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(Tags().topLevelItem(1)->text(0), "B");

    // Removing with Yes leaves one tag and no selection.
    prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to delete the Tag \"B\"", PromptAnswer::Yes);
    document->RemoveTag();
    ASSERT_EQ(Tags().topLevelItemCount(), 1);
    EXPECT_FALSE(document->HasSelectedTag());
}

TEST_F(ModbusConfigWindowTest, NoMoreThan128Tags)
{
    TModbusKavroConfig config = document->GetAllConfig();
    // kMaxTags tags named T0 upward at addresses 1 upward fill the list.
    config.TagCount = kMaxTags;
    for (int i = 0; i < kMaxTags; ++i) config.Tags[static_cast<std::size_t>(i)] = HoldingTag("T" + std::to_string(i), i + 1);
    document->SetAllConfig(config);
    EXPECT_EQ(Tags().topLevelItemCount(), kMaxTags);
    // Only the error is queued, so Add must refuse before opening any editor; the last tag is left
    // untouched.
    prompts.ExpectMessage(PromptKind::Error, "Cannot add more than 128 Tags.");
    document->AddTag();
    EXPECT_EQ(document->GetAllConfig().Tags[127].Name, "T127");
}

TEST_F(ModbusConfigWindowTest, RowThatDoesNotParseOpensNoEditor)
{
    const QString path = Path("bad.kvr");
    QByteArray file = kNewFile;
    // UNITID "x1" loads without a message, but it is not an integer.
    file += "[TAG0]\r\nNAME=BAD\r\nSOURCE=Modbus Serial\r\nUNITID=x1\r\nADDRESS=40001\r\nKIND=1\r\n";
    WriteFile(path, file);
    document->Open(path);
    ShowPage(2);
    SelectTag(0);
    // EditTag reports the unit id that does not parse, opens no editor, and leaves the document
    // saved.
    prompts.ExpectMessage(PromptKind::Error, "'x1' is not a valid integer value");
    document->EditTag();
    EXPECT_TRUE(document->Saved());
}

// Duplicate Tag opens the editor in add mode on a copy of the selected tag without its name; the
// copy is added as a new tag, and the next Add starts empty again.
TEST_F(ModbusConfigWindowTest, DuplicateTagAddsACopyNamedAnew)
{
    // Content().AddTagToList adds a row directly, without the editor.
    document->Content().AddTagToList(HoldingTag("FEED_PUMP", 17));
    SelectTag(0);
    const QString address = Tags().topLevelItem(0)->text(3);
    // The editor opens titled for adding, with the name empty and the selected tag's address.
    prompts.ExpectDialog("frmModbusTags", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Modbus Tag");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtTagName")->text(), "");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtAddress")->text(), address);
        Type(dialog, "txtTagName", "FEED_PUMP_2");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    document->DuplicateTag();
    ASSERT_EQ(Tags().topLevelItemCount(), 2);
    EXPECT_EQ(Tags().topLevelItem(1)->text(0), "FEED_PUMP_2");
    // Apart from the name, the new row matches the copied row in every column.
    for (int column = 1; column < Tags().columnCount(); ++column)
        EXPECT_EQ(Tags().topLevelItem(1)->text(column), Tags().topLevelItem(0)->text(column)) << column;
    EXPECT_FALSE(document->Saved());

    // The next Add opens with the name empty and an address other than the copied one; reject()
    // closes it without a click.
    prompts.ExpectDialog("frmModbusTags", [&](QDialog& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtTagName")->text(), "");
        EXPECT_NE(Find<QLineEdit>(dialog, "txtAddress")->text(), address);
        dialog.reject();
        return dialog.result();
    });
    document->AddTag();
    EXPECT_EQ(Tags().topLevelItemCount(), 2);
}

// The send's confirmation keeps its text and names, under it, the gateway the send goes to: for a
// gateway found by remote search, the host it is reached at.
TEST_F(ModbusConfigWindowTest, SendConfirmationNamesTheGateway)
{
    // Only the name, host, MAC and remote host go into the detail line; the IP and version do not.
    qvs::TDeviceData device;
    device.Name = "Kavro-1C-MB";
    device.Host = "far-site";
    device.MAC = "00:60:35:0A:00:0C";
    device.IP = "192.168.5.20";
    device.RemoteHost = "plant.example.com";
    device.Version = "2.0.7";
    const QString detail = "To Kavro-1C-MB, host name far-site, MAC 00:60:35:0A:00:0C, at plant.example.com";
    // The question is answered No.
    prompts.ExpectMessageWithDetail(PromptKind::Warning, texts::modbus_document::kSendQuestion, detail,
                                    PromptAnswer::No);
    EXPECT_TRUE(document->SendToKavro(device));
    // Checked here so the send's prompt is known to be used before the real message box below is
    // built.
    prompts.VerifyDone();

    // A real QMessageBox with the same question and detail, shown so its informative text can be
    // checked and pictured.
    const auto box = BuildMessageBox(QMessageBox::Warning, texts::modbus_document::kSendQuestion,
                                     QMessageBox::Yes | QMessageBox::No, nullptr, detail);
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(box->informativeText(), detail);
    SavePicture(*box, "send_confirmation");
}

TEST_F(ModbusConfigWindowTest, PicturesOfEachPage)
{
    // Relaying on with two recipients, two integer tags and an internal read-only single-bit tag,
    // so every page has content to picture.
    TModbusKavroConfig config = document->GetAllConfig();
    config.Email.Enable = true;
    config.Email.Server = "smtp.example.com";
    config.Email.From = "kavro@example.com";
    config.Email.RecipientCount = 2;
    config.Email.Recipients[0] = "ops@example.com";
    config.Email.Recipients[1] = "night@example.com";
    config.TagCount = 3;
    config.Tags[0] = HoldingTag("TEMP1", 1);
    config.Tags[1] = HoldingTag("TEMP2", 12345);
    config.Tags[2].Name = "_ALARM";
    config.Tags[2].Source = kSourceInternal;
    config.Tags[2].TagType = kModbusSingleBit;
    config.Tags[2].RegisterTable = kInputStatus;
    config.Tags[2].ReadOnly = true;
    document->SetAllConfig(config);
    document->resize(900, 480);
    auto* pages = Find<QTabWidget>(*document, "pgcConfig");
    ASSERT_EQ(pages->count(), 3);
    // Each of the three pages, at a 900 by 480 window, must cut no caption, and its picture is
    // saved.
    for (int page = 0; page < 3; ++page) {
        ShowPage(page);
        EXPECT_EQ(CutCaptions(*document), "") << pages->tabText(page).toStdString();
        SavePicture(*document, QStringLiteral("modbus_document_page%1").arg(page + 1));
    }
    // The tag page lists the three tags whole, in their order.
    ASSERT_EQ(Tags().topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QString name = QString::fromStdString(config.Tags[row].Name);
        EXPECT_EQ(Tags().topLevelItem(row)->text(0), name);
        // Column 0 must be at least as wide as each name's text, so no name is cut short.
        EXPECT_GE(Tags().columnWidth(0), Tags().fontMetrics().horizontalAdvance(name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace qvs::app
