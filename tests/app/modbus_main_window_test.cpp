/*
 * Drives the main window with the Modbus configuration document registered, checking its tag
 * actions, its recognition of files by content, and where documents open and how big. The fixture
 * builds on MainWindowTest, registers the configuration documents, and uses Prompts as a script:
 * each expected dialog or message is queued with its answer before the action that raises it.
 * Update() runs after each step so action states and layout settle before the checks. Dialog
 * answers fill fields by simulated typing and press OK or Cancel by object name.
 */
#include "config/config_documents.h"
#include "main_window_fixture.h"
#include "config/modbus_config_window.h"
#include "modbus_config_content.h"
#include "widget_pictures.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace qvs::app::testing {
namespace {

// The main window with the real Modbus document and its dialogs.
class ModbusMainWindowTest : public MainWindowTest {
protected:
    // The base SetUp must run first, because registering uses the Window and its config history
    // that it creates.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
    }

    TMDIModbusConfig* NewModbus()
    {
        // The cast gives null if the new document is not a TMDIModbusConfig, so callers assert on
        // the result.
        auto* doc = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
        Update();
        return doc;
    }

    void ExpectEditor(const QString& name, const QString& caption)
    {
        // Queues the answer for the next "frmModbusTags" dialog: it checks the caption, types into
        // the name, unit and address fields, and presses OK. The dialog's own result is returned,
        // so a dialog that rejects the input is reported as it stands.
        Prompts.ExpectDialog("frmModbusTags", [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            auto type = [&](const char* field, const QString& text) {
                auto* edit = dialog.findChild<QLineEdit*>(field);
                // Clearing first matters for Edit, where the fields arrive already filled with the
                // tag's values.
                edit->clear();
                QTest::keyClicks(edit, text);
            };
            type("txtTagName", name);
            type("txtUnitID", "1");
            type("txtAddress", "0001");
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }

    void Trigger(const char* action)
    {
        Window->Action(action)->trigger();
        // Update lets enabled states follow the change the action made, before the next Enabled()
        // check.
        Update();
    }
};

TEST_F(ModbusMainWindowTest, TagActionsAddEditAndRemoveOnTheTagPage)
{
    TMDIModbusConfig* doc = NewModbus();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->windowTitle(), "Kavro Modbus Configuration - noname1.kvr");
    // Tag actions depend on the page shown: on a new document's first page even Add is off.
    EXPECT_FALSE(Enabled("ConfigurationAddTag"));
    // Page index 2 is the tag page. Edit and Remove stay off there until a tag is selected.
    doc->findChild<QTabWidget*>("pgcConfig")->setCurrentIndex(2);
    Update();
    EXPECT_TRUE(Enabled("ConfigurationAddTag"));
    EXPECT_FALSE(Enabled("ConfigurationEditTag") || Enabled("ConfigurationRemoveTag"));

    // The first Add gives PUMP. The second Add types PUMP again, gets the duplicate error, and
    // then the editor is answered again with VALVE, so the list ends with two tags.
    ExpectEditor("PUMP", "Add Modbus Tag");
    Trigger("ConfigurationAddTag");
    ExpectEditor("PUMP", "Add Modbus Tag");
    Prompts.ExpectMessage(PromptKind::Error, "The Tag PUMP already exists.");
    ExpectEditor("VALVE", "Edit Modbus Tag");
    Trigger("ConfigurationAddTag");
    auto* tags = doc->findChild<QTreeWidget*>("lstTags");
    ASSERT_EQ(tags->topLevelItemCount(), 2);
    EXPECT_TRUE(doc->windowTitle().endsWith("*"));
    // A tag just added is not selected, so Edit stays off.
    EXPECT_FALSE(Enabled("ConfigurationEditTag"));

    // Row 1 is VALVE, the second tag added.
    tags->setCurrentItem(tags->topLevelItem(1));
    Update();
    EXPECT_TRUE(Enabled("ConfigurationEditTag") && Enabled("ConfigurationRemoveTag"));
    // Its own name is fine; another tag's is not.
    ExpectEditor("VALVE", "Edit Modbus Tag");
    Trigger("ConfigurationEditTag");
    // This edit first tries PUMP and is refused. The reopened editor is then cancelled, and the
    // row still reads VALVE.
    ExpectEditor("PUMP", "Edit Modbus Tag");
    Prompts.ExpectMessage(PromptKind::Error, "The Tag PUMP already exists.");
    Prompts.ExpectDialog("frmModbusTags", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Trigger("ConfigurationEditTag");
    EXPECT_EQ(tags->topLevelItem(1)->text(0), "VALVE");

    // Answering No leaves both tags. Answering Yes removes VALVE, which leaves no current item and
    // turns Edit off.
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to delete the Tag \"VALVE\"", PromptAnswer::No);
    Trigger("ConfigurationRemoveTag");
    EXPECT_EQ(tags->topLevelItemCount(), 2);
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to delete the Tag \"VALVE\"", PromptAnswer::Yes);
    Trigger("ConfigurationRemoveTag");
    EXPECT_EQ(tags->topLevelItemCount(), 1);
    EXPECT_FALSE(Enabled("ConfigurationEditTag"));
    // Closing at the end asks to save the changed document (the fixture answers No).
}

TEST_F(ModbusMainWindowTest, OpenFileRecognisesAModbusFileByContent)
{
    QTemporaryDir folder;
    // The ".txt" name shows the document kind comes from the "filetype = MB" line, not from the
    // extension.
    const QString path = folder.filePath("plant.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[general]\r\nfiletype = MB\r\nFILEVERSION=1.0\r\n"
               "[COM]\r\nCOMTYPE=1\r\nBAUD=19200\r\nPARITY=2\r\nFORMAT=1\r\nSCANTIME=250\r\nMSGTOUT=500\r\n"
               "PKTTOUT=6\r\n[SMTP]\r\nENABLE=0\r\nTIMEOUT=20\r\nRETRIES=5\r\nRETRYINT=10\r\n");
    file.close();
    Window->OpenFile(path);
    Update();
    ASSERT_EQ(Window->Documents().size(), 1);
    auto* doc = qobject_cast<TMDIModbusConfig*>(Window->Documents().first());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName(), path);
    // A document just loaded counts as saved, so its caption shows the path with no trailing "*".
    EXPECT_TRUE(doc->Saved());
    EXPECT_EQ(doc->windowTitle(), "Kavro Modbus Configuration - " + path);
    // BAUD is held as a code, not as the rate: 19200 comes back as 4, while SCANTIME keeps 250.
    EXPECT_EQ(doc->GetAllConfig().BaudRate, 4);
    EXPECT_EQ(doc->GetAllConfig().ScanTime, 250);
}

// A document opens at a size that shows its pages and its tag list up to "Max" without
// scrolling; in a frame without room for that, filling the frame.
TEST_F(ModbusMainWindowTest, DocumentsOpenShowingTheirPagesAndMainColumns)
{
    // A plant file whose cells are wider than the columns' first width.
    QTemporaryDir folder;
    const QString plant = folder.filePath("boiler room.kvr");
    {
        // The file is built with the content class itself, so its tag names are longer than the
        // list's initial column width.
        qvs::TModbusConfigContent content('.');
        content.New("boiler room", folder.path().toStdString());
        for (const char* name : {"BOILER_TEMPERATURE", "FEED_PUMP_RUNNING", "STEAM_PRESSURE"}) {
            qvs::TModbusTagConfig tag;
            tag.Name = name;
            tag.UnitId = 1;
            tag.Address = 1;
            content.AddTagToList(tag);
        }
        ASSERT_TRUE(content.SaveAs(plant.toStdString()).Ok());
    }
    Window->resize(1280, 800);
    Window->show();
    Update();
    ASSERT_TRUE(Window->OpenFile(plant));
    // Right after OpenFile the active document is the one just opened.
    QList<TMDIChild*> docs{Window->ActiveDocument()};
    Update();
    // Hostlink and DF1 documents get the same checks, each on its page index 2.
    docs << Window->NewDocument(DocumentKind::HostlinkConfig) << Window->NewDocument(DocumentKind::DF1Config);
    for (TMDIChild* doc : docs) {
        auto* pages = doc->findChild<QTabWidget*>("pgcConfig");
        pages->setCurrentIndex(2);
        Update();
        const std::string name = doc->objectName().toStdString();
        EXPECT_FALSE(doc->parentWidget()->isMaximized()) << name;
        // The subwindow's parent is the MDI area's viewport, so the whole window, title bar
        // included, must lie inside it.
        EXPECT_TRUE(doc->parentWidget()->parentWidget()->rect().contains(doc->parentWidget()->geometry())) << name;
        for (int page = 0; page < pages->count(); ++page)
            EXPECT_TRUE(pages->tabBar()->rect().contains(pages->tabBar()->tabRect(page))) << name << " page " << page;
        auto* tags = doc->findChild<QTreeWidget*>("lstTags");
        int max = 0;
        while (tags->headerItem()->text(max) != "Max") ++max;
        // The right edge of "Max" lies inside the viewport, and the scroll bar sits at 0, so the
        // columns up to "Max" show without scrolling.
        EXPECT_LE(tags->header()->sectionViewportPosition(max) + tags->header()->sectionSize(max),
                  tags->viewport()->width()) << name;
        EXPECT_EQ(0, tags->horizontalScrollBar()->value()) << name;
    }
    // The first column has widened to the longest tag name.
    EXPECT_TRUE(docs.first()->findChild<QTreeWidget*>("lstTags")->columnWidth(0) >=
                docs.first()->fontMetrics().horizontalAdvance("BOILER_TEMPERATURE"));
    auto* first = qobject_cast<QMdiSubWindow*>(docs.first()->parentWidget());
    first->mdiArea()->setActiveSubWindow(first);
    Update();
    SavePicture(*Window, "documents_opened");

    // A 900x700 frame is too small for a document's preferred size, so the new document fills the
    // frame instead.
    Window->resize(900, 700);
    Update();
    TMDIChild* doc = Window->NewDocument(DocumentKind::ModbusConfig);
    Update();
    QWidget* sub = doc->parentWidget();
    EXPECT_FALSE(sub->isMaximized());  // which would change the main window's caption
    EXPECT_TRUE(sub->parentWidget()->rect().contains(sub->geometry()));
    // The main window's caption still ends in its connection state.
    EXPECT_TRUE(Window->windowTitle().endsWith("] - Not Connected")) << Window->windowTitle().toStdString();
}

// New documents cascade inside the frame, each whole and each title bar in sight, also when they
// want more room than the frame has; the tag list's columns grow to what they hold as tags come.
TEST_F(ModbusMainWindowTest, NewDocumentsCascadeWholeWithWholeColumns)
{
    Window->resize(1500, 950);
    Update();
    QList<QWidget*> subs;
    // Each call opens a Modbus document, adds one tag named after i, shows the tag page and keeps
    // its subwindow.
    const auto addDocument = [&](int i) {
        auto* doc = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
        Update();
        qvs::TModbusTagConfig tag;
        tag.Name = "FEED_PUMP_" + std::to_string(i);
        tag.Source = 0;  // "Modbus Serial"
        tag.UnitId = 1;
        tag.Address = 1;
        doc->Content().AddTagToList(tag);
        doc->findChild<QTabWidget*>("pgcConfig")->setCurrentIndex(2);
        subs << doc->parentWidget();
        Update();
    };
    for (int i = 0; i < 3; ++i)
        addDocument(i);
    // The picture is taken with three documents, before the fourth is added.
    SavePicture(*Window, "documents_cascaded");
    addDocument(3);
    // Every subwindow shares the MDI viewport as parent, so the first one's parent gives the room
    // for all.
    const QRect room = subs.first()->parentWidget()->rect();
    for (int i = 0; i < subs.size(); ++i)
        EXPECT_TRUE(room.contains(subs[i]->geometry())) << i;
    // The cascade step is the vertical offset between the first two windows, and it must be the
    // same horizontally and between the second and third.
    const int step = subs[1]->y() - subs[0]->y();
    EXPECT_GT(step, 10);
    EXPECT_EQ(subs[1]->pos() - subs[0]->pos(), QPoint(step, step));
    EXPECT_EQ(subs[2]->pos() - subs[1]->pos(), QPoint(step, step));
    // Where a fourth would not fit whole, the cascade starts again at the corner.
    EXPECT_TRUE(subs[3]->pos() == QPoint(0, 0) || subs[3]->pos() == subs[2]->pos() + QPoint(step, step));

    auto* tags = subs.first()->findChild<QTreeWidget*>("lstTags");
    QTreeWidgetItem* row = tags->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    for (int column = 0; column < tags->header()->count(); ++column) {
        if (tags->isColumnHidden(column))
            continue;
        // Each visible column must be at least as wide as the text in its first row, measured with
        // the list's font.
        const int needed = tags->fontMetrics().horizontalAdvance(row->text(column));
        EXPECT_GE(tags->columnWidth(column), needed) << row->text(column).toStdString();
    }
    EXPECT_EQ(row->text(1), "Modbus Serial");
}

}  // namespace
}  // namespace qvs::app::testing
