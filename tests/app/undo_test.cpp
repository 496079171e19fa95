// Undo and redo of every change to a document, in the main window's Edit menu, and the unsaved
// marker following the saved state through them.
#include "config/config_documents.h"
#include "config/email_dialog.h"
#include "config/input_integer_dialog.h"
#include "config/internal_tags_dialog.h"
#include "config/modbus_config_window.h"
#include "config/modbus_tags_dialog.h"
#include "main_window_fixture.h"
#include "modbus_config_content.h"
#include "site/site_documents.h"
#include "site/site_transfer.h"
#include "site/site_window.h"
#include "site_rules.h"
#include "tag_csv.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

// Declared in QString's own namespace so that argument-dependent lookup lets googletest print
// QString and QStringList values as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '{' << list.join(", ").toStdString() << '}'; }

namespace qvs::app::testing {
namespace {

// Answers Get with the package it is given.
class ReceivingSiteTransfer : public ISiteTransfer {
public:
    // Every send reports success.
    bool SendSite(const TDeviceData&, const QByteArray&) override { return true; }
    // Returns whatever package the test placed in Received, or an empty optional when none was
    // set.
    std::optional<QByteArray> GetSite(const TDeviceData&) override { return Received; }
    std::optional<QByteArray> Received;
};

// Builds a valid integer tag with unit 1 at the given address, used both for the saved plant and
// for imported and fetched tags.
TModbusTagConfig Tag(const std::string& name, int address)
{
    TModbusTagConfig tag;
    tag.Name = name;
    tag.UnitId = 1;
    tag.Address = address;
    tag.Kind = kKindInteger;  // a holding register, as the editor classifies it
    return tag;
}

// What a configuration window shows, control by control: the view must follow every undo.
QStringList Shown(QWidget& doc)
{
    // The result is compared as a whole before a change and after its undo, so every control that
    // a step can change must appear in it.
    QStringList shown;
    for (auto* box : doc.findChildren<QComboBox*>()) shown << box->objectName() + "=" + box->currentText();
    for (auto* slider : doc.findChildren<QSlider*>()) shown << slider->objectName() + "=" + QString::number(slider->value());
    // Only fields whose names start with "txt" are listed, so other line edits inside the document
    // do not take part in the comparison.
    for (auto* field : doc.findChildren<QLineEdit*>())
        if (field->objectName().startsWith("txt")) shown << field->objectName() + "=" + field->text();
    // The enabled state is recorded too, so an undo that restores a checkbox value but not its
    // grey state still fails.
    for (auto* check : doc.findChildren<QCheckBox*>())
        shown << check->objectName() + (check->isChecked() ? "=on" : "=off") + (check->isEnabled() ? "" : " (grey)");
    auto* recipients = doc.findChild<QListWidget*>("lstEMailRecipients");
    for (int i = 0; i < recipients->count(); ++i) shown << "recipient=" + recipients->item(i)->text();
    // currentRow is -1 when no recipient is selected, so a lost selection also shows up.
    shown << "recipient selected=" + QString::number(recipients->currentRow());
    auto* tags = doc.findChild<QTreeWidget*>("lstTags");
    for (int i = 0; i < tags->topLevelItemCount(); ++i) {
        QStringList cells;
        // Every column of each tag row is joined, so a change in any column after an undo is
        // caught.
        for (int column = 0; column < tags->columnCount(); ++column) cells << tags->topLevelItem(i)->text(column);
        shown << "tag=" + cells.join('|');
    }
    const QList<QTreeWidgetItem*> selected = tags->selectedItems();
    // Records the first selected row, or -1 when none is selected.
    shown << "tag selected=" + QString::number(selected.isEmpty() ? -1 : tags->indexOfTopLevelItem(selected.first()));
    return shown;
}

class UndoTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // File prompts start in the temporary folder that holds every file these tests write.
        Prompts.SetStartFolder(Dir.path());
        // Registration lets OpenFile and NewDocument build configuration and site windows.
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
        RegisterSiteDocuments(Registry, *Window);
        // Site Get requests are answered by the test's transfer instead of a device.
        Window->SetSiteTransfer(&SiteTransfer);
    }

    // A saved plant: relaying on, two recipients, two tags.
    QString WritePlant(const QString& name = "plant.kvr", const std::string& server = "smtp.plant")
    {
        TModbusConfigContent content('.');
        // Creates the content in the temporary folder, then sets two recipients and two tags
        // before the save below.
        content.New("plant", Dir.path().toStdString());
        content.SetEmailEnable(true);
        content.SetServer(server);
        content.SetSender("plant@example.com");
        content.AddRecipient("ops@example.com");
        content.AddRecipient("night@example.com");
        content.AddTagToList(Tag("LEVEL", 1));
        content.AddTagToList(Tag("PRESSURE", 2));
        const QString path = Dir.filePath(name);
        // EXPECT rather than ASSERT, because an ASSERT cannot return a path from this function.
        EXPECT_TRUE(content.SaveAs(path.toStdString()).Ok());
        return path;
    }

    TMDIModbusConfig* OpenPlant()
    {
        EXPECT_TRUE(Window->OpenFile(WritePlant()));
        Update();
        // Null when the active document is not a Modbus configuration window; callers assert on
        // it.
        return qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    }

    void Trigger(const char* action)
    {
        // Update after the trigger refreshes the enabled states and captions of the Edit menu
        // before they are read.
        Window->Action(action)->trigger();
        Update();
    }
    QString Caption(const char* action) { return Window->Action(action)->text(); }
    // An unsaved document has a trailing "*" in its window title.
    static bool Marked(const TMDIChild& doc) { return doc.windowTitle().endsWith("*"); }

    // The Modbus tag editor: the name typed, the rest kept, OK.
    void ExpectEditor(const QString& name)
    {
        // Queues the editor: it replaces the name and sets unit 1 and address "0009", so the entry
        // is valid whatever the tag held before.
        Prompts.ExpectDialog("frmModbusTags", [=](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("txtTagName");
            edit->clear();
            QTest::keyClicks(edit, name);
            for (auto [field, text] : {std::pair{"txtUnitID", "1"}, std::pair{"txtAddress", "0009"}}) {
                auto* other = dialog.findChild<QLineEdit*>(field);
                other->clear();
                QTest::keyClicks(other, text);
            }
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }
    void ExpectAddress(const QString& address)
    {
        // Queues the e-mail dialog with the address typed, followed by OK.
        Prompts.ExpectDialog("frmEmail", [=](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("txtEMail");
            edit->clear();
            QTest::keyClicks(edit, address);
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }
    static void SelectTag(TMDIConfig& doc, int row)
    {
        // The tag list is on tab index 2. Row -1 gives a null item, which leaves no tag selected
        // for Add Tag.
        doc.findChild<QTabWidget*>("pgcConfig")->setCurrentIndex(2);
        auto* tags = doc.findChild<QTreeWidget*>("lstTags");
        tags->setCurrentItem(tags->topLevelItem(row));
    }
    static void SelectRecipient(TMDIConfig& doc, int row)
    {
        doc.findChild<QListWidget*>("lstEMailRecipients")->setCurrentRow(row);
    }
    // Clicks the button directly, since it is a document control rather than a main-window action.
    static void Press(TMDIConfig& doc, const char* button) { Find<QAbstractButton>(doc, button)->click(); }

    QTemporaryDir Dir;
    ReceivingSiteTransfer SiteTransfer;
};

// Every kind of change to a configuration document: undone, the document is as it was saved,
// shown so, with no marker; redone, the change is back with its marker. The Edit menu names it.
TEST_F(UndoTest, EveryConfigurationChangeUndoesToTheSavedStateAndRedoes)
{
    // One row per kind of change: the step name expected in the Edit menu, an optional selection
    // made first, and the change itself.
    const struct {
        const char* Step;
        std::function<void(TMDIModbusConfig&)> Select;  // what the user picks first (no change)
        std::function<void(TMDIModbusConfig&)> Change;
        // False for a step that marks the document changed without altering its content.
        bool ContentChanges = true;
    } changes[] = {
        {"Add Tag", [](TMDIModbusConfig& doc) { SelectTag(doc, -1); },
         [&](TMDIModbusConfig&) {
             ExpectEditor("FLOW");
             Trigger("ConfigurationAddTag");
         }},
        {"Edit Tag", [](TMDIModbusConfig& doc) { SelectTag(doc, 0); },
         [&](TMDIModbusConfig&) {
             ExpectEditor("LEVEL_2");
             Trigger("ConfigurationEditTag");
         }},
        // OK without a change still marks the document changed, so it is a step too.
        {"Edit Tag", [](TMDIModbusConfig& doc) { SelectTag(doc, 0); },
         [&](TMDIModbusConfig&) {
             Prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
                 Click(dialog, "btnOk");
                 return dialog.result();
             });
             Trigger("ConfigurationEditTag");
         },
         false},
        {"Duplicate Tag", [](TMDIModbusConfig& doc) { SelectTag(doc, 1); },
         [&](TMDIModbusConfig&) {
             ExpectEditor("PRESSURE_2");
             Trigger("ConfigurationDuplicateTag");
         }},
        {"Remove Tag", [](TMDIModbusConfig& doc) { SelectTag(doc, 1); },
         [&](TMDIModbusConfig&) {
             Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to delete the Tag \"PRESSURE\"",
                                   PromptAnswer::Yes);
             Trigger("ConfigurationRemoveTag");
         }},
        {"Import Tags", [](TMDIModbusConfig& doc) { SelectTag(doc, 0); },
         [&](TMDIModbusConfig& doc) {
             TModbusConfigContent source('.');
             source.AddTagToList(Tag("TANK_1", 11));
             source.AddTagToList(Tag("TANK_2", 12));
             source.AddTagToList(Tag("TANK_3", 13));
             const QString csv = Dir.filePath("tanks.csv");
             QFile file(csv);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray::fromStdString(TagsCsvText(source)));
             file.close();
             Prompts.ExpectFile(csv);
             Prompts.ExpectMessage(PromptKind::Confirmation,
                                   "Replace the Tags of this configuration with the Tags of the file?\r\n"
                                   "Yes replaces them, No adds the file's Tags after them.",
                                   PromptAnswer::No);
             doc.findChild<QAction*>("actImportTagsCsv")->trigger();
         }},
        {"Change Serial Port Settings", nullptr, [](TMDIModbusConfig& doc) { Choose(doc, "cboBaudRate", "19200"); }},
        {"Change Serial Port Settings", nullptr,
         [](TMDIModbusConfig& doc) { Find<QSlider>(doc, "sldScanTime")->triggerAction(QSlider::SliderPageStepAdd); }},
        {"Change E-Mail Settings", nullptr, [](TMDIModbusConfig& doc) { Type(doc, "txtEMailServer", "mail.plant"); }},
        {"Change E-Mail Settings", nullptr, [](TMDIModbusConfig& doc) { Tick(doc, "chkAuth"); }},
        {"Change E-Mail Settings", nullptr, [](TMDIModbusConfig& doc) { Tick(doc, "chkEMailEnable", false); }},
        {"Add Recipient", nullptr,
         [&](TMDIModbusConfig& doc) {
             ExpectAddress("day@example.com");
             Press(doc, "btnEMailAdd");
         }},
        {"Edit Recipient", [](TMDIModbusConfig& doc) { SelectRecipient(doc, 0); },
         [&](TMDIModbusConfig& doc) {
             ExpectAddress("shift@example.com");
             Press(doc, "btnEMailEdit");
         }},
        {"Delete Recipient", [](TMDIModbusConfig& doc) { SelectRecipient(doc, 1); },
         [&](TMDIModbusConfig& doc) {
             Prompts.ExpectMessage(PromptKind::Confirmation,
                                   "Are you sure you want to delete the \"night@example.com\" E-Mail Address?",
                                   PromptAnswer::Yes);
             Press(doc, "btnEMailDelete");
         }},
        {"Move Recipient", [](TMDIModbusConfig& doc) { SelectRecipient(doc, 1); }, [](TMDIModbusConfig& doc) { Press(doc, "btnUp"); }},
        {"Move Recipient", [](TMDIModbusConfig& doc) { SelectRecipient(doc, 0); }, [](TMDIModbusConfig& doc) { Press(doc, "btnDown"); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Step);
        // A fresh copy of the saved plant for each row, so every change starts from the same saved
        // state.
        TMDIModbusConfig* doc = OpenPlant();
        ASSERT_NE(doc, nullptr);
        if (change.Select) change.Select(*doc);
        Update();
        // Opening the document and making a selection create no step.
        EXPECT_FALSE(Enabled("EditUndo"));
        EXPECT_FALSE(Enabled("EditRedo"));
        EXPECT_EQ(Caption("EditUndo"), "&Undo");
        // Snapshot of the saved content and view; undo must return to both exactly.
        const TConfigValue saved = doc->BaseContent().Value();
        const QStringList savedView = Shown(*doc);

        change.Change(*doc);
        Update();
        const TConfigValue changed = doc->BaseContent().Value();
        // Compared by content alone, so the unchanged Edit Tag row passes with ContentChanges
        // false.
        EXPECT_EQ(!changed.SameContent(saved), change.ContentChanges);
        EXPECT_FALSE(doc->Saved());
        EXPECT_FALSE(doc->BaseContent().Saved());
        EXPECT_TRUE(Marked(*doc));
        // Asserted because the undo and redo checks below depend on a step existing.
        ASSERT_TRUE(Enabled("EditUndo"));
        EXPECT_EQ(Caption("EditUndo"), QString("&Undo ") + change.Step);
        EXPECT_FALSE(Enabled("EditRedo"));

        Trigger("EditUndo");
        // Full equality with the saved value, and the same control-by-control view.
        EXPECT_EQ(doc->BaseContent().Value(), saved);
        EXPECT_EQ(Shown(*doc), savedView);
        EXPECT_TRUE(doc->Saved());
        EXPECT_TRUE(doc->BaseContent().Saved());
        EXPECT_FALSE(Marked(*doc)) << doc->windowTitle().toStdString();
        EXPECT_FALSE(Enabled("EditUndo"));
        ASSERT_TRUE(Enabled("EditRedo"));
        EXPECT_EQ(Caption("EditRedo"), QString("&Redo ") + change.Step);

        Trigger("EditRedo");
        // After redo, only the content is compared with the changed state.
        EXPECT_TRUE(doc->BaseContent().Value().SameContent(changed));
        EXPECT_FALSE(doc->Saved());
        EXPECT_TRUE(Marked(*doc));
        EXPECT_EQ(Caption("EditUndo"), QString("&Undo ") + change.Step);
        EXPECT_FALSE(Enabled("EditRedo"));
        // With nothing left to redo, the caption loses its step name.
        EXPECT_EQ(Caption("EditRedo"), "&Redo");

        // Closing a changed document asks to save; No discards it, so the next row opens the plant
        // unchanged.
        Prompts.ExpectMessage(PromptKind::Confirmation,
                              QString("File \"%1\" has Changed. Save this file?").arg(doc->FileName()),
                              PromptAnswer::No);
        Trigger("FileClose");
        Prompts.VerifyDone();
    }
}

// A save moves the saved state: undoing the change saved marks the document again, redoing
// it clears the marker; a step made after the save is undone back to the unmarked state.
TEST_F(UndoTest, ASaveMovesTheSavedState)
{
    TMDIModbusConfig* doc = OpenPlant();
    ASSERT_NE(doc, nullptr);
    Choose(*doc, "cboBaudRate", "19200");
    // Saving does not clear the undo stack: the saved step can still be undone.
    Trigger("FileSave");
    EXPECT_TRUE(doc->Saved());
    EXPECT_FALSE(Marked(*doc));
    EXPECT_EQ(Caption("EditUndo"), "&Undo Change Serial Port Settings");

    // Undoing past the saved step marks the document and restores the original 9600.
    Trigger("EditUndo");
    EXPECT_FALSE(doc->Saved());
    EXPECT_TRUE(Marked(*doc));
    EXPECT_EQ(Find<QComboBox>(*doc, "cboBaudRate")->currentText(), "9600");
    Trigger("EditRedo");
    EXPECT_TRUE(doc->Saved());
    EXPECT_FALSE(Marked(*doc));

    // After the save, a new step: the baud rate is not merged into the step that was saved.
    Choose(*doc, "cboBaudRate", "38400");
    Update();
    EXPECT_TRUE(Marked(*doc));
    // The first undo lands on the saved step, so the document is unmarked again.
    Trigger("EditUndo");
    EXPECT_TRUE(doc->Saved());
    EXPECT_EQ(Find<QComboBox>(*doc, "cboBaudRate")->currentText(), "19200");
    Trigger("EditUndo");
    EXPECT_FALSE(doc->Saved());
    EXPECT_EQ(Find<QComboBox>(*doc, "cboBaudRate")->currentText(), "9600");
}

// Typing in one field is one step, and typing it back to what was saved is none; the next field
// is a step of its own.
TEST_F(UndoTest, TypingInOneFieldIsOneStep)
{
    TMDIModbusConfig* doc = OpenPlant();
    ASSERT_NE(doc, nullptr);
    auto* server = Find<QLineEdit>(*doc, "txtEMailServer");
    // The text is appended to "smtp.plant". Many keystrokes in one field make one step, and the
    // sender field makes the second.
    QTest::keyClicks(server, ".local");
    Type(*doc, "txtEMailSender", "boiler@example.com");
    Update();
    EXPECT_EQ(doc->UndoStack().count(), 2);
    Trigger("EditUndo");
    EXPECT_EQ(server->text(), "smtp.plant.local");
    EXPECT_EQ(Find<QLineEdit>(*doc, "txtEMailSender")->text(), "plant@example.com");
    Trigger("EditUndo");
    EXPECT_EQ(server->text(), "smtp.plant");
    EXPECT_TRUE(doc->Saved());

    // Typed and erased again: the document is as saved, with nothing to undo.
    QTest::keyClicks(server, "x");
    Update();
    EXPECT_TRUE(Marked(*doc));
    // Erasing the typed character returns to the saved text; the step is dropped, leaving a count
    // of zero.
    QTest::keyClick(server, Qt::Key_Backspace);
    Update();
    EXPECT_EQ(doc->UndoStack().count(), 0);
    EXPECT_TRUE(doc->Saved());
    EXPECT_FALSE(Marked(*doc));
    EXPECT_FALSE(Enabled("EditUndo"));
}

// A Save As that could not write binds the document to a file that does not hold it: no step
// is saved any more, not even the one saved to the old file.
TEST_F(UndoTest, AFailedSaveAsLeavesNoSavedStateToUndoTo)
{
    TMDIModbusConfig* doc = OpenPlant();
    ASSERT_NE(doc, nullptr);
    Choose(*doc, "cboBaudRate", "19200");
    Trigger("FileSave");
    ASSERT_TRUE(doc->Saved());
    // The folder "missing" does not exist, so the write fails.
    const QString nowhere = Dir.filePath("missing/plant.kvr");
    Prompts.ExpectFile(nowhere);
    Prompts.ExpectMessageMatching(PromptKind::Error, "Cannot create file .*");
    Trigger("FileSaveAs");
    // Even though nothing was written, the document now carries the new file name.
    EXPECT_EQ(doc->FileName(), nowhere);
    EXPECT_FALSE(doc->Saved());
    // Neither undo nor redo reaches a saved state, because no step matches the file the document
    // is bound to.
    Trigger("EditUndo");
    Trigger("EditRedo");
    EXPECT_FALSE(doc->Saved());
    EXPECT_TRUE(Marked(*doc));
    Prompts.ExpectMessage(PromptKind::Confirmation, QString("File \"%1\" has Changed. Save this file?").arg(nowhere),
                          PromptAnswer::No);
    Trigger("FileClose");
}

// A file whose reading corrected a value is unsaved from the start: no step is what the file holds.
TEST_F(UndoTest, AFileCorrectedOnReadingHasNoSavedStateToUndoTo)
{
    // The 60-character server name is the value corrected on reading, so the document starts out
    // unsaved.
    const QString path = WritePlant("long.kvr", std::string(60, 's'));
    ASSERT_TRUE(Window->OpenFile(path));
    Update();
    auto* doc = qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->Saved());
    Choose(*doc, "cboBaudRate", "19200");
    Trigger("EditUndo");
    EXPECT_FALSE(doc->Saved());
    EXPECT_TRUE(Marked(*doc));
    // Saved, the corrected document is clean at last.
    Trigger("FileSave");
    EXPECT_TRUE(doc->Saved());
    Trigger("EditRedo");
    Trigger("EditUndo");
    EXPECT_TRUE(doc->Saved());
}

// Undo and Redo act on the active document, have the usual keys, and have nothing to act on once
// it is closed.
TEST_F(UndoTest, TheEditMenuFollowsTheActiveDocument)
{
    // Both actions use the platform's standard key bindings.
    EXPECT_EQ(Window->Action("EditUndo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    EXPECT_EQ(Window->Action("EditRedo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
    // With no document open, nothing can be undone or redone.
    EXPECT_FALSE(Enabled("EditUndo") || Enabled("EditRedo"));

    TMDIModbusConfig* plant = OpenPlant();
    ASSERT_NE(plant, nullptr);
    Tick(*plant, "chkAuth");
    Update();
    // Kept so the plant window can be made active again after the site document takes focus.
    QMdiSubWindow* plantWindow = Window->findChild<QMdiArea*>("MDIArea")->activeSubWindow();
    auto* site = qobject_cast<TMDISite*>(Window->NewDocument(DocumentKind::Site));
    ASSERT_NE(site, nullptr);
    Update();
    // The new site document is active and has no steps, so Undo is grey and has no step name.
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_EQ(Caption("EditUndo"), "&Undo");

    Window->findChild<QMdiArea*>("MDIArea")->setActiveSubWindow(plantWindow);
    Update();
    EXPECT_TRUE(Enabled("EditUndo"));
    EXPECT_EQ(Caption("EditUndo"), "&Undo Change E-Mail Settings");
    // The key acts on the active document.
    QTest::keySequence(Window.get(), QKeySequence::Undo);
    Update();
    EXPECT_TRUE(plant->Saved());
    EXPECT_FALSE(Find<QCheckBox>(*plant, "chkAuth")->isChecked());
    QTest::keySequence(Window.get(), QKeySequence::Redo);
    Update();
    EXPECT_FALSE(plant->Saved());

    Prompts.ExpectMessage(PromptKind::Confirmation,
                          QString("File \"%1\" has Changed. Save this file?").arg(plant->FileName()), PromptAnswer::No);
    Trigger("FileClose");
    Update();
    // Once the plant is closed, the site becomes active again, and it has nothing to undo or redo.
    EXPECT_EQ(Window->ActiveDocument(), site);
    EXPECT_FALSE(Enabled("EditUndo") || Enabled("EditRedo"));
}

// The web site: adding files, removing one and a package fetched from the gateway are steps.
TEST_F(UndoTest, WebSiteFilesAddedRemovedAndFetchedAreUndone)
{
    // Two 100-byte files for the package to hold.
    for (const char* name : {"index.html", "logo.gif"}) {
        QFile file(Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    // The saved package: index.html alone.
    const QString kwp = Dir.filePath("site.kwp");
    // Rewrites site.kwp with index.html alone before each row, so every change starts from the
    // same saved package.
    const auto writePackage = [&] {
        QFile::remove(kwp);
        TKavroSite package;
        EXPECT_TRUE(package.Create(kwp.toStdString()));
        EXPECT_FALSE(AddFilesToSite(package, {Dir.filePath("index.html").toStdString()}));
        EXPECT_TRUE(package.SaveToFile());
    };
    // A package holding only logo.gif, used as the Get reply; a fetched package replaces the whole
    // list.
    TKavroSite other;
    ASSERT_FALSE(AddFilesToSite(other, {Dir.filePath("logo.gif").toStdString()}));
    const QString extra = Dir.filePath("extra.txt");
    {
        QFile file(extra);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("extra");
    }

    const struct {
        const char* Step;
        std::function<void(TMDISite&)> Change;
        QStringList Files;  // after the change
    } changes[] = {
        {"Add Files",
         [&](TMDISite& doc) {
             // Both files are chosen in one pick; the list afterwards holds index.html, extra.txt
             // and logo.gif.
             Prompts.ExpectFiles({extra, Dir.filePath("logo.gif")});
             doc.AddFile();
         },
         {"index.html", "extra.txt", "logo.gif"}},
        {"Remove File",
         [&](TMDISite& doc) {
             auto* list = Find<QTreeWidget>(doc, "lstFiles");
             list->setCurrentItem(list->topLevelItem(0));
             Prompts.ExpectMessage(PromptKind::Confirmation,
                                   "Are you sure to Remove the File \"index.html\" from Kavro Web Site?",
                                   PromptAnswer::Yes);
             doc.RemoveFile();
         },
         {}},
        {"Get From Kavro",
         [&](TMDISite& doc) {
             // Get replaces the file list with the fetched package's single file.
             SiteTransfer.Received = QByteArray::fromStdString(other.Bytes());
             doc.GetFromKavro(TDeviceData{});
         },
         {"logo.gif"}},
    };
    const auto names = [](TMDISite& doc) {
        QStringList files;
        auto* list = Find<QTreeWidget>(doc, "lstFiles");
        for (int i = 0; i < list->topLevelItemCount(); ++i) files << list->topLevelItem(i)->text(0);
        return files;
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Step);
        writePackage();
        ASSERT_TRUE(Window->OpenFile(kwp));
        Update();
        auto* doc = qobject_cast<TMDISite*>(Window->ActiveDocument());
        ASSERT_NE(doc, nullptr);
        // The saved package bytes, which undo must restore exactly.
        const std::string saved = doc->Package().Bytes();
        change.Change(*doc);
        Update();
        EXPECT_EQ(names(*doc), change.Files);
        EXPECT_TRUE(Marked(*doc));
        EXPECT_EQ(Caption("EditUndo"), QString("&Undo ") + change.Step);

        Trigger("EditUndo");
        EXPECT_EQ(doc->Package().Bytes(), saved);
        EXPECT_EQ(names(*doc), QStringList{"index.html"});
        // The count label follows the undo too.
        EXPECT_EQ(Find<QLabel>(*doc, "lblTotalFiles")->text(), "1 file(s)");
        EXPECT_TRUE(doc->Saved());
        EXPECT_FALSE(Marked(*doc));

        Trigger("EditRedo");
        EXPECT_EQ(names(*doc), change.Files);
        EXPECT_FALSE(doc->Saved());
        // Saved under another name, then undone: the package keeps the new name, where the next
        // save writes it.
        const QString copy = Dir.filePath(QString("copy %1.kwp").arg(change.Step));
        Prompts.ExpectFile(copy);
        Trigger("FileSaveAs");
        EXPECT_FALSE(Marked(*doc));
        // Undo after a Save As marks the document but keeps the new file name, so the next save
        // writes the undone state to the copy.
        Trigger("EditUndo");
        EXPECT_TRUE(Marked(*doc));
        EXPECT_EQ(doc->Package().FileName(), copy.toStdString());
        Trigger("FileSave");
        EXPECT_FALSE(Marked(*doc));
        QFile written(copy);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The copy ends up byte-for-byte the same as the original saved package.
        EXPECT_EQ(written.readAll().toStdString(), saved);

        // The document is saved, so closing asks nothing.
        Trigger("FileClose");
        Prompts.VerifyDone();
    }
}

// A configuration fetched from a gateway is one step; undone, the new document is empty and
// unmarked again.
TEST(UndoConfigurationGet, AFetchedConfigurationIsOneStep)
{
    // Built without the main window: the document is given its tools directly.
    ScriptedPrompts prompts;
    TfrmInternalTags picker;
    TfrmModbusTags editor(prompts, picker);
    TfrmInputInteger inputInteger(prompts);
    TfrmEmail email(prompts);
    TModbusKavroConfig received;
    received.BaudRate = 6;
    received.Tags[0] = Tag("REMOTE", 5);
    received.TagCount = 1;
    // The last tool returns the prepared configuration for any device, so GetFromKavro receives
    // it.
    auto* doc = new TMDIModbusConfig(
        prompts, TModbusDocumentTools{editor, inputInteger, email, {}, {}, [&](const TDeviceData&) {
                                          return TKavroConfig(received);
                                      }});
    doc->New("noname1.kvr");
    const TConfigValue empty = doc->BaseContent().Value();
    // The whole fetched configuration becomes one step on the undo stack.
    doc->GetFromKavro(TDeviceData{});
    EXPECT_EQ(doc->GetAllConfig().BaudRate, 6);
    EXPECT_FALSE(doc->Saved());
    ASSERT_EQ(doc->UndoStack().count(), 1);
    EXPECT_EQ(doc->UndoStack().undoText(), "Get From Kavro");
    // Undo returns to the empty new document, which counts as saved.
    doc->UndoStack().undo();
    EXPECT_EQ(doc->BaseContent().Value(), empty);
    EXPECT_TRUE(doc->Saved());
    doc->UndoStack().redo();
    EXPECT_EQ(doc->BaseContent().GetTagCount(), 1);
    EXPECT_FALSE(doc->Saved());
    // Deleted before VerifyDone so that any prompt raised while the document is destroyed is still
    // checked.
    delete doc;
    prompts.VerifyDone();
}

// The Edit menu after an edit, for the eye.
TEST_F(UndoTest, PictureOfTheEditMenuAfterAnEdit)
{
    TMDIModbusConfig* doc = OpenPlant();
    ASSERT_NE(doc, nullptr);
    SelectTag(*doc, -1);
    Update();
    ExpectEditor("FLOW");
    Trigger("ConfigurationAddTag");
    QMenu* edit = Window->findChild<QMenu*>("mnuEdit");
    ASSERT_NE(edit, nullptr);
    // Opens the Edit menu through the menu bar, as a click would.
    Window->menuBar()->setActiveAction(edit->menuAction());
    // Waits for the popup to be shown before it is checked and pictured.
    QTest::qWait(200);
    ASSERT_TRUE(edit->isVisible());
    // The first action is Undo, named after the tag just added; the second, Redo, is grey.
    EXPECT_EQ(edit->actions()[0]->text(), "&Undo Add Tag");
    EXPECT_FALSE(edit->actions()[1]->isEnabled());
    SavePicture(*edit, "edit_menu");
    SavePicture(*Window, "edit_menu_in_frame");
    edit->hide();
}

}  // namespace
}  // namespace qvs::app::testing
