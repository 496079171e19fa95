/*
 * Drives the main window through its actions and checks what the user would see: titles, menu and
 * tool bar layout, enabled states, the naming and counting of new documents, the save question on
 * close and exit, the remembered desktop and recent files, and the device list fed by local and
 * remote searches. Each test scripts the fixture's prompts in advance with the message answer,
 * file path or dialog handling to give, and TearDown checks that the script was used up. Local
 * searches reach the loopback answerer, which replies with its Answers and records what it got in
 * Received; remote searches read their replies from the shared fake clients.
 */
#include "main/action_table.h"
#include "common/app_texts.h"
#include "device_list_model.h"
#include "main_window_fixture.h"
#include "main/main_window_rules.h"
#include "common/info_message.h"
#include "main/new_file_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QSignalSpy>
#include <QHeaderView>
#include <QTreeView>

using namespace qvs::app;
using namespace qvs::app::testing;
using qvs::DeviceListModel;
using qvs::TDeviceData;
using qvs::DeviceLocator;

namespace {

// Converts to std::string so gtest compares against string literals and prints readable text on a
// mismatch.
std::string Str(const QString& text)
{
    return text.toStdString();
}

// Lists a menu's actions by object name, with "-" for each separator, so a whole layout compares
// as one QStringList; an action without a name gives an empty entry.
QStringList MenuLayout(QMenu* menu)
{
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? "-" : action->objectName());
    return items;
}

TEST_F(MainWindowTest, StartUpStateAndTitle)
{
    Update();
    // With no document open, the title has empty brackets.
    EXPECT_EQ("QVS - [] - Not Connected", Str(Window->windowTitle()));
    EXPECT_EQ("Not Connected", Str(Window->findChild<QLabel*>("StatusConnection")->text()));
    EXPECT_FALSE(Window->Connected());
    // The counter that numbers new documents starts at 1.
    EXPECT_EQ(1, Window->NewFileCounter());
    const QStringList usable = {"FileNew", "FileOpen", "FileExit", "DevicesSearchLocal", "DevicesSearchRemote",
                                "ToolsOptions", "ToolsAbout"};
    // Checks every action in the table both ways: listed ones enabled, all others disabled; the
    // name is streamed so a failure says which action.
    for (const ActionDef& def : kActionTable)
        EXPECT_EQ(usable.contains(def.Name), Enabled(def.Name)) << def.Name;
    // The Window menu's own items arrange documents: usable once there is one.
    NewFake(DocumentKind::ModbusConfig);
    Update();
    EXPECT_TRUE(Enabled("WindowCascade"));
    EXPECT_TRUE(Enabled("WindowMinimizeAll"));
    // Showing the window applied the proxy options once.
    ASSERT_TRUE(WaitFor([&] { return Shared->ProxyUpdates == 1; }));
}

TEST_F(MainWindowTest, EveryActionHasItsCaptionHintAndShortcut)
{
    for (const ActionDef& def : kActionTable) {
        QAction* action = Window->Action(def.Name);
        ASSERT_NE(action, nullptr) << def.Name;
        EXPECT_EQ(def.Caption, Str(action->text())) << def.Name;
        EXPECT_EQ(def.Hint, Str(action->statusTip())) << def.Name;
        EXPECT_EQ(def.Shortcut, Str(action->shortcut().toString())) << def.Name;
    }
    // The table has 26 entries, so an action added to it must also change this count.
    EXPECT_EQ(26u, std::size(kActionTable));
    EXPECT_EQ("Ctrl+O", Str(Window->Action("FileOpen")->shortcut().toString()));
    EXPECT_EQ("Ctrl+X", Str(Window->Action("FileExit")->shortcut().toString()));
}

// The six menus of the frame, with the Edit menu of undo and redo after File.
TEST_F(MainWindowTest, MenusToolBarAndContextMenu)
{
    // Seven top-level entries, the Edit menu included; the Web Site and Window menus' items are
    // not compared here.
    const auto menus = Window->menuBar()->actions();
    ASSERT_EQ(7, menus.size());
    const char* titles[] = {"&File", "&Edit", "&Devices", "&Configuration", "Web &Site", "&Tools", "&Window"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(titles[i], Str(menus[i]->text()));
    EXPECT_EQ(QStringList({"FileNew", "-", "FileOpen", "FileSave", "FileSaveAs", "FileClose", "-", "FileExit"}),
              MenuLayout(menus[0]->menu()));
    EXPECT_EQ(QStringList({"EditUndo", "EditRedo"}), MenuLayout(menus[1]->menu()));
    EXPECT_EQ(QStringList({"DevicesSearchLocal", "DevicesSearchRemote", "DevicesSearchAtStartup", "-",
                           "DevicesConnect", "-", "DevicesProperties", "DevicesHistory"}),
              MenuLayout(menus[2]->menu()));
    EXPECT_EQ(QStringList({"ConfigurationAddTag", "ConfigurationEditTag", "ConfigurationDuplicateTag",
                           "ConfigurationRemoveTag", "-", "ConfigurationSendToKavro", "ConfigurationGetFromKavro",
                           "ConfigurationCompareWithKavro"}),
              MenuLayout(menus[3]->menu()));
    EXPECT_EQ(QStringList({"ToolsTagMonitor", "ToolsWatchTags", "ToolsOptions", "-", "ToolsAbout"}),
              MenuLayout(menus[5]->menu()));
    // The device list's context menu reuses the same actions in its own order, with Properties
    // before Connect.
    auto* context = Window->findChild<QMenu*>("mnuDeviceList");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(QStringList({"DevicesSearchLocal", "DevicesSearchRemote", "-", "DevicesProperties", "DevicesConnect",
                           "DevicesHistory"}),
              MenuLayout(context));
    auto* bar = Window->findChild<QToolBar*>("tlbMain");
    ASSERT_NE(bar, nullptr);
    QStringList tools;
    for (QAction* action : bar->actions())
        tools << (action->isSeparator() ? "-" : action->objectName());
    // Seventeen actions and three separators on the tool bar; only the two ends are compared by
    // name.
    EXPECT_EQ(17, tools.size() - tools.count("-"));
    EXPECT_EQ(3, tools.count("-"));
    EXPECT_EQ("FileNew", tools.first());
    EXPECT_EQ("WebSiteGetFromKavro", tools.last());
}

TEST_F(MainWindowTest, StatusPanelOneShowsTheHintUnderThePointer)
{
    // What a menu or the tool bar does for the action under the pointer.
    Window->Action("FileOpen")->showStatusText(Window.get());
    EXPECT_EQ("Open an existing File", Str(Window->findChild<QLabel*>("StatusHint")->text()));
    EXPECT_EQ("Not Connected", Str(Window->findChild<QLabel*>("StatusConnection")->text()));
}

TEST_F(MainWindowTest, NewDocumentsCountAcrossKinds)
{
    // The counter is shared by all kinds: the Modbus document takes 1 and the web-site document 2,
    // so the counter reads 3 afterwards.
    FakeDocument* first = NewFake(DocumentKind::ModbusConfig);
    ASSERT_NE(first, nullptr);
    // The caption shows only the generated name, while FileName holds a full path ending in it;
    // there is no file yet and nothing to save.
    EXPECT_EQ("noname1.kvr", Str(first->windowTitle()));
    EXPECT_TRUE(first->FileName().endsWith("/noname1.kvr"));
    EXPECT_FALSE(first->HasFile());
    EXPECT_TRUE(first->Saved());
    FakeDocument* second = NewFake(DocumentKind::Site);
    EXPECT_EQ("noname2.kwp", Str(second->windowTitle()));
    EXPECT_EQ(3, Window->NewFileCounter());
    // The window title shows the full path of the active document, which is the one created last.
    EXPECT_EQ(Str("QVS - [" + second->FileName() + "] - Not Connected"), Str(Window->windowTitle()));
    EXPECT_TRUE(Enabled("FileSave") && Enabled("FileSaveAs") && Enabled("FileClose"));
    // A fresh web-site document enables adding a file but not removing one.
    EXPECT_TRUE(Enabled("WebSiteAddFile"));
    EXPECT_FALSE(Enabled("WebSiteRemoveFile"));
}

// New documents are named in the file dialogs' folder, where Save As then offers them; the name
// itself is "noname" and the counter.
TEST_F(MainWindowTest, NewDocumentsAreNamedInTheDialogsFolder)
{
    QTemporaryDir plant;
    // The prompts report this folder as the dialogs' start folder, so the new document's path is
    // built inside it.
    Prompts.SetStartFolder(plant.path());
    FakeDocument* first = NewFake(DocumentKind::ModbusConfig);
    EXPECT_EQ(Str(first->FileName()), Str(plant.path() + "/noname1.kvr"));
    EXPECT_EQ(Str(Window->windowTitle()), Str("QVS - [" + plant.path() + "/noname1.kvr] - Not Connected"));
    first->Change();
    // Save As opens on the document's current path, noname1.kvr in the temporary folder.
    Prompts.ExpectFile(plant.filePath("boiler.kvr"));
    Window->Action("FileSaveAs")->trigger();
    EXPECT_EQ(Str(Prompts.LastFileDialog().InitialPath), Str(plant.path() + "/noname1.kvr"));

    // A file picked elsewhere moves the dialogs' folder, and the next new document with it.
    ASSERT_TRUE(QDir(plant.path()).mkpath("north"));
    // Saving into north moves the dialogs' folder there, so the next new document, counter now 2,
    // is named inside it with its own kind's extension.
    Prompts.ExpectFile(plant.filePath("north/pumps.kvr"));
    Window->Action("FileSaveAs")->trigger();
    EXPECT_EQ(Str(NewFake(DocumentKind::Site)->FileName()), Str(plant.path() + "/north/noname2.kwp"));
}

// The file dialogs open in the folder of the last run, else in the documents folder, else, where
// that folder does not exist, in the home folder: never in the working folder.
TEST_F(MainWindowTest, DialogsFolderFallsBackToTheHomeFolder)
{
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME point at an empty temporary folder, so QStandardPaths places the
    // documents folder inside it, where it does not exist yet.
    const EnvironmentGuard homeGuard("HOME", home.path()), configGuard("XDG_CONFIG_HOME", home.filePath(".config"));
    ASSERT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // Simulates a new run: the remembered folder is written to the options, the prompts' folder is
    // cleared, and a fresh window sets it again.
    const auto startFolderOfANewRun = [this](const std::string& remembered) {
        Options.Desktop.Folder = remembered;
        Prompts.SetStartFolder({});
        MakeWindow(std::make_unique<FakeClients>(Shared));
        return Str(Prompts.StartFolder());
    };
    // Trace: nothing remembered and no Documents folder gives home; a remembered folder that does
    // not exist also gives home; once Documents exists, nothing remembered gives Documents; an
    // existing remembered folder wins over both.
    EXPECT_EQ(startFolderOfANewRun(""), Str(home.path()));
    EXPECT_EQ(startFolderOfANewRun(Str(home.filePath("gone"))), Str(home.path()));
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    EXPECT_EQ(startFolderOfANewRun(""), Str(home.filePath("Documents")));
    ASSERT_TRUE(QDir(home.path()).mkpath("plant"));
    EXPECT_EQ(startFolderOfANewRun(Str(home.filePath("plant"))), Str(home.filePath("plant")));
}

TEST_F(MainWindowTest, NewFileDialogOffersTheKindsThatExist)
{
    // The script runs when the window shows frmNewFile; it gets the dialog and returns the result
    // the window then acts on.
    Prompts.ExpectDialog("frmNewFile", [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lstFileTypes");
        // Three kinds are offered because DF1 has no registered window; the first row starts out
        // current.
        EXPECT_EQ(3, list->count());
        EXPECT_EQ("Kavro Modbus Configuration", Str(list->item(0)->text()));
        EXPECT_EQ("Kavro Hostlink Configuration", Str(list->item(1)->text()));
        EXPECT_EQ("Kavro Web Site", Str(list->item(2)->text()));
        EXPECT_EQ(0, list->currentRow());
        list->setCurrentRow(1);
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Window->Action("FileNew")->trigger();
    ASSERT_EQ(1, Window->Documents().size());
    EXPECT_EQ(DocumentKind::HostlinkConfig, Window->Documents().first()->Kind());

    Prompts.ExpectDialog("frmNewFile", [](QDialog& dialog) {
        // Cancel creates nothing, and the counter stays at 2, so it moves only when a document is
        // made.
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Window->Action("FileNew")->trigger();
    EXPECT_EQ(1, Window->Documents().size());
    EXPECT_EQ(2, Window->NewFileCounter());
}

TEST_F(MainWindowTest, CaptionStarFollowsSavedState)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    // After Change the caption gains a trailing star; UpdateFile takes it away again.
    doc->Change();
    Update();
    EXPECT_EQ("noname1.kvr*", Str(doc->windowTitle()));
    doc->UpdateFile();
    Update();
    EXPECT_EQ("noname1.kvr", Str(doc->windowTitle()));
}

TEST_F(MainWindowTest, SavePromptYesSavesThenCloses)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    doc->Change();
    QTemporaryDir dir;
    // The question names only noname1.kvr because the document has no file yet; Yes leads to Save
    // As, which gets a path in the temporary folder.
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname1.kvr\" has Changed. Save this file?",
                          PromptAnswer::Yes);
    Prompts.ExpectFile(dir.filePath("plant.kvr"));
    Window->Action("FileClose")->trigger();
    Update();
    // The document closes once the save has gone through.
    EXPECT_TRUE(Window->Documents().isEmpty());
}

TEST_F(MainWindowTest, SavePromptYesWithCancelledSaveAsStaysOpen)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    doc->Change();
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname1.kvr\" has Changed. Save this file?",
                          PromptAnswer::Yes);
    // An empty path is the cancelled Save As of the test's name; the close then stops and the
    // document stays.
    Prompts.ExpectFile("");
    Window->Action("FileClose")->trigger();
    Update();
    EXPECT_EQ(1, Window->Documents().size());
}

TEST_F(MainWindowTest, SavePromptNoClosesWithoutSaving)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    doc->Change();
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname1.kvr\" has Changed. Save this file?",
                          PromptAnswer::No);
    Window->Action("FileClose")->trigger();
    Update();
    // No closes the document without a Save As dialog being scripted.
    EXPECT_TRUE(Window->Documents().isEmpty());
}

TEST_F(MainWindowTest, SavePromptCancelKeepsItOpenAndUnsaved)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    doc->Change();
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname1.kvr\" has Changed. Save this file?",
                          PromptAnswer::Cancel);
    Window->Action("FileClose")->trigger();
    Update();
    ASSERT_EQ(1, Window->Documents().size());
    EXPECT_FALSE(doc->Saved());
    // Cancel leaves the document unsaved and its Updates count at zero.
    EXPECT_EQ(0, doc->Updates);
}

TEST_F(MainWindowTest, SavePromptForAFileShowsTheFullPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("line.kvr");
    // A recogniser that accepts any path lets OpenFile make a Modbus document for line.kvr, which
    // is never written to disk.
    Registry.RegisterRecogniser(DocumentKind::ModbusConfig, [](const QString&) { return true; });
    ASSERT_TRUE(Window->OpenFile(path));
    auto* doc = qobject_cast<FakeDocument*>(Window->Documents().first());
    doc->Change();
    Update();
    // A document that has a file is asked about by its full path, not just its name.
    Prompts.ExpectMessage(PromptKind::Confirmation, QString("File \"%1\" has Changed. Save this file?").arg(path),
                          PromptAnswer::Yes);
    Window->Action("FileClose")->trigger();
    Update();
    EXPECT_TRUE(Window->Documents().isEmpty());
}

TEST_F(MainWindowTest, ExitAsksForEveryUnsavedDocumentAndCancelKeepsThemAllOpen)
{
    // The four documents get the numbers 1 to 4; the Hostlink one stays saved, so only a, c and d
    // can be asked about.
    FakeDocument* a = NewFake(DocumentKind::ModbusConfig);
    NewFake(DocumentKind::HostlinkConfig);  // saved: no question
    FakeDocument* c = NewFake(DocumentKind::Site);
    FakeDocument* d = NewFake(DocumentKind::ModbusConfig);
    a->Change();
    c->Change();
    d->Change();
    // No for the first, Cancel for the second: the third is not asked, and nothing closes.
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname1.kvr\" has Changed. Save this file?",
                          PromptAnswer::No);
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname3.kwp\" has Changed. Save this file?",
                          PromptAnswer::Cancel);
    Window->Action("FileExit")->trigger();
    Update();
    // Cancel on any question stops the exit: the window stays visible and all four documents stay
    // open, the one answered No included.
    EXPECT_TRUE(Window->isVisible());
    ASSERT_EQ(4, Window->Documents().size());
    EXPECT_FALSE(a->Saved());
    EXPECT_FALSE(c->Saved());

    // On the second exit the questions start again from the first unsaved document.
    for (const char* name : {"noname1.kvr", "noname3.kwp", "noname4.kvr"})
        Prompts.ExpectMessage(PromptKind::Confirmation,
                              QString("File \"%1\" has Changed. Save this file?").arg(name), PromptAnswer::No);
    Window->Action("FileExit")->trigger();
    Update();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(Window->Documents().isEmpty());
}

// A first run gives the device list a good share of the window, not the few rows its size
// hint asks for.
TEST_F(MainWindowTest, DeviceListHasTwoFifthsAtTheFirstRun)
{
    Window->resize(1280, 800);
    Window->show();
    Update();
    const QList<int> sizes = Window->findChild<QSplitter*>("splMain")->sizes();
    ASSERT_EQ(2, sizes.size());
    // The second pane's share must lie between 38% and 42% of the two panes together.
    EXPECT_NEAR(0.4, sizes[1] / double(sizes[0] + sizes[1]), 0.02);
}

// The dialogs' folder, the files opened last, the splitter and the geometry outlive a run.
TEST_F(MainWindowTest, DesktopIsRememberedAcrossRuns)
{
    // Every path is recognised as a web-site document, so both FileOpen triggers open their files.
    Registry.RegisterRecogniser(DocumentKind::Site, [](const QString&) { return true; });
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    const QString first = dir.filePath("sub/a.kwp"), second = dir.filePath("b.kwp");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no folder remembered yet, the start folder is the documents folder where it exists,
    // else the home folder.
    EXPECT_EQ(Prompts.StartFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
    Prompts.ExpectFile(first);
    Window->Action("FileOpen")->trigger();
    Prompts.ExpectFile(second);
    Window->Action("FileOpen")->trigger();
    auto* splitter = Window->findChild<QSplitter*>("splMain");
    // The sizes are read back after being set, since the splitter may adjust them; the read-back
    // values are what the next run must restore.
    splitter->setSizes({250, 400});
    const QList<int> sizes = splitter->sizes();
    Window->close();

    // The next run: a new window over the same options.
    Prompts.SetStartFolder({});
    MakeWindow(std::make_unique<FakeClients>(Shared));
    EXPECT_EQ(Prompts.StartFolder(), dir.path());
    auto* recent1 = Window->findChild<QAction*>("FileRecent1");
    auto* recent2 = Window->findChild<QAction*>("FileRecent2");
    ASSERT_TRUE(recent1 && recent2);
    // The last file opened comes first with accelerator &1; only two files were opened, so there
    // is no third entry.
    EXPECT_EQ(recent1->text(), "&1 " + second);
    EXPECT_EQ(recent2->text(), "&2 " + first);
    EXPECT_EQ(Window->findChild<QAction*>("FileRecent3"), nullptr);
    // RestoreDesktop returns true and gives the splitter the sizes read back in the previous run.
    EXPECT_TRUE(Window->RestoreDesktop());
    EXPECT_EQ(Window->findChild<QSplitter*>("splMain")->sizes(), sizes);

    // Opening from the list puts that file first again.
    recent2->trigger();
    EXPECT_EQ(Window->findChild<QAction*>("FileRecent1")->text(), "&1 " + first);
}

// A file joins the recent list when it is opened, saved, saved under a new name or saved from the
// close prompt; the list stands between separators of its own.
TEST_F(MainWindowTest, SavedFilesJoinTheRecentListBetweenItsSeparators)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.kvr"), renamed = dir.filePath("renamed.kvr"),
                  prompted = dir.filePath("prompted.kvr");
    // Reads the list straight from the options, newest first.
    const auto recent = [this] {
        QStringList paths;
        for (const std::string& path : Options.Desktop.RecentFiles)
            paths << QString::fromStdString(path);
        return paths;
    };
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    Prompts.ExpectFile(saved);
    Window->Action("FileSave")->trigger();  // no file yet: Save As
    EXPECT_EQ(recent(), QStringList({saved}));
    Prompts.ExpectFile(renamed);
    Window->Action("FileSaveAs")->trigger();
    // The new name goes in front of the old one.
    EXPECT_EQ(recent(), QStringList({renamed, saved}));
    doc->Change();
    Window->Action("FileSave")->trigger();  // its own file: written there, first again
    // Saving to its own file leaves the order as it was, because renamed.kvr is already first.
    EXPECT_EQ(recent(), QStringList({renamed, saved}));
    Prompts.ExpectFile(saved);
    // Saving under a name already listed moves it to the front instead of adding a second copy.
    Window->Action("FileSaveAs")->trigger();
    EXPECT_EQ(recent(), QStringList({saved, renamed}));
    // A failed save adds nothing.
    doc->SaveSucceeds = false;
    Prompts.ExpectFile(dir.filePath("refused.kvr"));
    Window->Action("FileSaveAs")->trigger();
    EXPECT_EQ(recent(), QStringList({saved, renamed}));

    FakeDocument* other = NewFake(DocumentKind::HostlinkConfig);
    other->Change();
    // Yes on the close question runs Save As, and the path saved there joins the list too; this
    // document is noname2 because the counter went on from the first.
    Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname2.kvr\" has Changed. Save this file?",
                          PromptAnswer::Yes);
    Prompts.ExpectFile(prompted);
    Window->Action("FileClose")->trigger();
    EXPECT_EQ(recent(), QStringList({prompted, saved, renamed}));

    // With three files listed, the File menu shows FileRecent1 to FileRecent3 after Close's
    // separator, followed by a separator of their own before Exit.
    EXPECT_EQ(MenuLayout(Window->findChild<QMenu*>("mnuFile")),
              QStringList({"FileNew", "-", "FileOpen", "FileSave", "FileSaveAs", "FileClose", "-", "FileRecent1",
                           "FileRecent2", "FileRecent3", "-", "FileExit"}));
}

// Searching at start-up is off unless the user ticks it in the Devices menu; then the next start
// searches by itself, once the window shows.
TEST_F(MainWindowTest, SearchAtStartupIsAnOptionOffByDefault)
{
    QAction* option = Window->Action("DevicesSearchAtStartup");
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isCheckable());
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ("Search at S&tart-up", Str(option->text()));
    // Waits 200 ms with the event loop running; any search in that time would have sent a datagram
    // that the answerer records.
    QTest::qWait(200);
    EXPECT_TRUE(Answerer.Received.empty()) << "a start-up without the option searched";

    option->trigger();
    EXPECT_TRUE(Options.Desktop.SearchAtStartup);
    Window->close();
    Window.reset();
    // The window is built here instead of through MakeWindow so it can be checked before it is
    // shown: the ticked option is read back from the options, and no search starts until show.
    Window = std::make_unique<TMainForm>(
        MainFormParts{Prompts, Registry, Options, *Locator, std::make_unique<FakeClients>(Shared)});
    EXPECT_TRUE(Window->Action("DevicesSearchAtStartup")->isChecked());
    // The spy is made before show so that the finished signal of the start-up search is caught.
    QSignalSpy done(Window.get(), &TMainForm::LocalSearchFinished);
    QTest::qWait(100);
    EXPECT_TRUE(Answerer.Received.empty()) << "searched before the window showed";
    Window->show();
    ASSERT_TRUE(done.wait(5000));
    // The start-up search sends one HELLO() to the answerer's port.
    EXPECT_EQ(std::vector<std::string>{"HELLO()"}, Answerer.Received);

    // Triggering the option again unticks it and clears the stored value.
    Window->Action("DevicesSearchAtStartup")->trigger();
    EXPECT_FALSE(Options.Desktop.SearchAtStartup);
}

// A remote search that succeeds selects the row it added, or the row of that gateway it
// refreshed, and shows it.
TEST_F(MainWindowTest, RemoteSearchSelectsTheRowItAddedOrRefreshed)
{
    // Three local rows come first, so the remote device is added as a fourth row, apart from the
    // current row 0.
    for (const char* mac : {"AA-BB-CC-DD-EE-10", "AA-BB-CC-DD-EE-11", "AA-BB-CC-DD-EE-12"}) {
        TDeviceData local;
        local.Name = "Kavro-10-MB";
        local.MAC = mac;
        local.IP = "10.0.0.9";
        Window->Devices().AddDeviceToList(local);
    }
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    {
        // The replies are written under the shared lock that guards Replies.
        std::lock_guard lock(Shared->Lock);
        // Replies are keyed by request name; the MAC in the GETDEVICE reply is the one the test
        // later looks up.
        Shared->Replies["GETDEVICE"] = "DEVICE(VERSION=2.0.5,MAC=AA-BB-CC-DD-EE-01,ID=1110,);";
        Shared->Replies["GETNET"] = "NETWORK(NAME=far,DHCP=0,IP=10.0.0.5,NETMASK=255.0.0.0,GATEWAY=10.0.0.1,);";
    }
    // Each search types a host into the remote dialog, clicks OK and waits for the dialog to
    // finish, since it may end after the click returns; the window must then have emitted
    // RemoteSearchFinished with true.
    const auto search = [this] {
        Prompts.ExpectDialog("frmSearchRemote", [](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("txtRemoteIP"), "plant.example.com");
            QSignalSpy finished(&dialog, &QDialog::finished);
            Click(dialog, "btnOk");
            EXPECT_TRUE(finished.count() > 0 || finished.wait(5000));
            return dialog.result();
        });
        QSignalSpy done(Window.get(), &TMainForm::RemoteSearchFinished);
        Window->Action("DevicesSearchRemote")->trigger();
        EXPECT_TRUE(done.count() > 0 && done.first().first().toBool());
        Update();
    };
    TDeviceData remote;
    remote.MAC = "AA-BB-CC-DD-EE-01";
    search();
    // The remote device joins the three local rows.
    ASSERT_EQ(4, Window->Devices().Count());
    const int row = Window->Devices().DeviceIsListed(remote);
    // The added row becomes both the selected row and the view's current row, and the Properties
    // caption names it.
    EXPECT_EQ(row, Window->SelectedDeviceRow());
    EXPECT_EQ(Window->DeviceList()->currentIndex().row(), row);
    EXPECT_EQ("&Properties of Kavro-1C-HL/AA-BB-CC-DD-EE-01...", Str(Window->Action("DevicesProperties")->text()));

    // Moving the selection away first shows that a repeat search refreshes the existing row, still
    // four rows, and selects it again.
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    ASSERT_NE(row, Window->SelectedDeviceRow());
    search();
    EXPECT_EQ(4, Window->Devices().Count());
    EXPECT_EQ(Window->Devices().DeviceIsListed(remote), Window->SelectedDeviceRow());
}

TEST_F(MainWindowTest, OpenFileRecognisesByContentInOrder)
{
    QTemporaryDir dir;
    std::vector<QString> asked;
    Registry.RegisterRecogniser(DocumentKind::ModbusConfig, [&](const QString& p) {
        asked.push_back("MB");
        return p.endsWith("mb.txt");
    });
    Registry.RegisterRecogniser(DocumentKind::HostlinkConfig, [&](const QString& p) {
        asked.push_back("HL");
        return p.endsWith("hl.kwp");
    });
    Registry.RegisterRecogniser(DocumentKind::DF1Config, [&](const QString&) {
        asked.push_back("DF1");
        return false;
    });
    Registry.RegisterRecogniser(DocumentKind::Site, [&](const QString&) {
        asked.push_back("SITE");
        return false;
    });
    // Asking stops at the first recogniser that accepts: HL takes hl.kwp, so DF1 and SITE are
    // never called.
    ASSERT_TRUE(Window->OpenFile(dir.filePath("hl.kwp")));
    EXPECT_EQ((std::vector<QString>{"MB", "HL"}), asked);
    EXPECT_EQ(DocumentKind::HostlinkConfig, Window->ActiveDocument()->Kind());
    EXPECT_TRUE(Window->ActiveDocument()->HasFile());

    const QString unknown = dir.filePath("unknown.kvr");
    // unknown.kvr matches none of the four, so an error names its path and the document count
    // stays at one.
    Prompts.ExpectMessage(PromptKind::Error, QString("The File \"%1\" is not recognized as a valid file").arg(unknown));
    EXPECT_FALSE(Window->OpenFile(unknown));
    EXPECT_EQ(1, Window->Documents().size());
}

TEST_F(MainWindowTest, FileOpenActionUsesTheOpenDialog)
{
    Registry.RegisterRecogniser(DocumentKind::Site, [](const QString&) { return true; });
    // An empty path from the open dialog opens nothing.
    Prompts.ExpectFile("");
    Window->Action("FileOpen")->trigger();
    EXPECT_TRUE(Window->Documents().isEmpty());
    // The path need not exist, since the recogniser accepts any path; the caption shows only the
    // file name.
    Prompts.ExpectFile("/tmp/site.kwp");
    Window->Action("FileOpen")->trigger();
    ASSERT_EQ(1, Window->Documents().size());
    EXPECT_EQ("site.kwp", Str(Window->Documents().first()->windowTitle()));
}

TEST_F(MainWindowTest, TagActionsFollowTheTagPageAndSelection)
{
    FakeDocument* doc = NewFake(DocumentKind::ModbusConfig);
    EXPECT_FALSE(Enabled("ConfigurationAddTag"));
    // Add Tag needs the tag page; Edit, Remove and Duplicate also need a selected tag. Each flag
    // change is followed by Touch and Update before the actions are read.
    doc->TagPage = true;
    doc->Touch();
    Update();
    EXPECT_TRUE(Enabled("ConfigurationAddTag"));
    EXPECT_FALSE(Enabled("ConfigurationEditTag") || Enabled("ConfigurationRemoveTag"));
    doc->TagSelected = true;
    doc->Touch();
    Update();
    EXPECT_TRUE(Enabled("ConfigurationEditTag") && Enabled("ConfigurationRemoveTag"));
    EXPECT_TRUE(Enabled("ConfigurationDuplicateTag"));
    doc->TagSelected = false;
    doc->Touch();
    Update();
    EXPECT_FALSE(Enabled("ConfigurationDuplicateTag"));
}

TEST_F(MainWindowTest, DeviceListColumnsAndHiddenCells)
{
    auto* list = Window->findChild<QTreeView*>("lstDevices");
    ASSERT_NE(list, nullptr);
    auto* model = list->model();
    const char* headers[] = {"Device", "Host", "MAC", "Version", "DHCP", "IP Address", "Netmask", "Gateway",
                             "Remote IP/Host"};
    // Twelve columns in the model, of which the last three, 9 to 11, are hidden in the view.
    ASSERT_EQ(12, model->columnCount());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(headers[i], Str(model->headerData(i, Qt::Horizontal).toString()));
        EXPECT_FALSE(list->isColumnHidden(i));
    }
    for (int i = 9; i < 12; ++i)
        EXPECT_TRUE(list->isColumnHidden(i));
}

TEST_F(MainWindowTest, ClickingAHeaderSortsAddressesAsNumbers)
{
    auto* list = Window->findChild<QTreeView*>("lstDevices");
    for (const auto& [name, ip, mac] : {std::tuple{"Kavro-A", "10.0.0.100", "AA-00"}, {"Kavro-B", "10.0.0.9", "AA-01"},
                                        {"Kavro-C", "10.0.0.10", "AA-02"}, {"Kavro-D", "9.1.1.1", "AA-03"}}) {
        TDeviceData device;
        device.Name = name;
        device.IP = ip;
        device.MAC = mac;
        Window->Devices().AddDeviceToList(device);
    }
    const auto column = [&](int col) {
        QStringList cells;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            cells << list->model()->index(row, col).data().toString();
        return cells;
    };
    EXPECT_EQ(column(DeviceListModel::ColDevice), QStringList({"Kavro-A", "Kavro-B", "Kavro-C", "Kavro-D"}));
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(DeviceListModel::ColIP) + 5, 5));
    EXPECT_EQ(column(DeviceListModel::ColIP), QStringList({"9.1.1.1", "10.0.0.9", "10.0.0.10", "10.0.0.100"}));

    // The row picked in the sorted view is the gateway the actions mean.
    list->setCurrentIndex(list->model()->index(1, 0));
    Update();
    EXPECT_TRUE(Str(Window->Action("DevicesProperties")->text()).find("Kavro-B") != std::string::npos)
        << Str(Window->Action("DevicesProperties")->text());
}

TEST(DeviceListOrder, NumbersOfAddressesAndVersions)
{
    EXPECT_TRUE(DeviceCellLess(DeviceListModel::ColIP, "10.0.0.9", "10.0.0.10"));
    EXPECT_FALSE(DeviceCellLess(DeviceListModel::ColIP, "10.0.0.10", "10.0.0.9"));
    // 2.0.9 comes before 2.0.10-R because 9 < 10 in the third part.
    EXPECT_TRUE(DeviceCellLess(DeviceListModel::ColVersion, "2.0.9", "2.0.10-R"));
    // The first part decides here: 9 < 10, whatever follows.
    EXPECT_TRUE(DeviceCellLess(DeviceListModel::ColGateway, "9.255.0.1", "10.0.0.1"));
    EXPECT_TRUE(DeviceCellLess(DeviceListModel::ColHost, "boiler", "Far"));  // text, case aside
    // Equal cells are not less, as a strict ordering requires.
    EXPECT_FALSE(DeviceCellLess(DeviceListModel::ColIP, "10.0.0.1", "10.0.0.1"));
}

TEST_F(MainWindowTest, LocalSearchListsAnswersSortedAndKeepsRemoteRows)
{
    qvs::TDeviceData remote;
    remote.Name = "Kavro-1C-HL";
    remote.MAC = "AA-BB-CC-DD-EE-01";
    remote.RemoteHost = "plant.example.com";
    remote.Host = "far";
    Window->Devices().AddDeviceToList(remote);
    // Two answers share the MAC ending 02, one is HELLO(), and one carries the remote row's MAC;
    // the list still ends with three rows.
    Answerer.Answers = {
        "NTM(1118,2.0.5,AA-BB-CC-DD-EE-02,192.168.1.20,255.255.255.0,192.168.1.1,0)",
        "NTM(1118,2.0.5,AA-BB-CC-DD-EE-02,192.168.1.99,255.255.255.0,192.168.1.1,0)",
        "HELLO()",
        "NTM(1110,2.0.7-R,AA-BB-CC-DD-EE-01,10.0.0.5,255.0.0.0,10.0.0.1,1,ignored)",
        "NTM(1113,1.0,AA-BB-CC-DD-EE-03,192.168.1.30,255.255.255.0,192.168.1.1,1,plant-1)",
    };
    QSignalSpy done(Window.get(), &TMainForm::LocalSearchFinished);
    Window->Action("DevicesSearchLocal")->trigger();
    // The info box shows as soon as the search starts and is hidden once it finishes.
    EXPECT_TRUE(Window->InfoMessage().isVisible());
    EXPECT_EQ(texts::kGettingData, Str(Window->InfoMessage().Text()));
    // While it waits, the box counts the gateways that answered (one of them twice).
    EXPECT_TRUE(WaitFor([&] {
        return Window->InfoMessage().Text() == QString(texts::kGettingData) + "\nGateways answered so far: 3";
    }));
    // The signal may already have fired during the WaitFor loop, so the spy's count is checked
    // before waiting.
    ASSERT_TRUE(done.count() > 0 || done.wait(5000));
    EXPECT_EQ(std::vector<std::string>{"HELLO()"}, Answerer.Received);
    EXPECT_FALSE(Window->InfoMessage().isVisible());
    DeviceListModel& rows = Window->Devices();
    ASSERT_EQ(3, rows.Count());
    EXPECT_EQ("Kavro-10-MB", rows.RowCells(0)[DeviceListModel::ColDevice]);
    // Of the two answers with the MAC ending 02, the address of the first is kept.
    EXPECT_EQ("192.168.1.20", rows.RowCells(0)[DeviceListModel::ColIP]);  // the first answer counts
    // A row without a host name shows "-" as its host and 0 in the hidden has-host-name column.
    EXPECT_EQ("-", rows.RowCells(0)[DeviceListModel::ColHost]);
    EXPECT_EQ("No", rows.RowCells(0)[DeviceListModel::ColDHCP]);
    EXPECT_EQ("0", rows.RowCells(0)[DeviceListModel::ColHasHostName]);
    EXPECT_EQ("1", rows.RowCells(0)[DeviceListModel::ColIsKavro]);
    EXPECT_EQ("0", rows.RowCells(0)[DeviceListModel::ColFlavour]);
    EXPECT_EQ("Kavro-1C-HL", rows.RowCells(1)[DeviceListModel::ColDevice]);
    // The answer with the remote row's MAC leaves that row's remote host and host name as they
    // were.
    EXPECT_EQ("plant.example.com", rows.RowCells(1)[DeviceListModel::ColRemoteHost]);  // the remote row stays
    EXPECT_EQ("far", rows.RowCells(1)[DeviceListModel::ColHost]);
    // Rows come out ordered by device name; the answer that has a host field fills the Host column
    // from it.
    EXPECT_EQ("Olvar-A", rows.RowCells(2)[DeviceListModel::ColDevice]);
    EXPECT_EQ("plant-1", rows.RowCells(2)[DeviceListModel::ColHost]);
    EXPECT_EQ("1", rows.RowCells(2)[DeviceListModel::ColHasHostName]);
    EXPECT_EQ("0", rows.RowCells(2)[DeviceListModel::ColIsKavro]);

    // A second search drops the local rows first.
    Answerer.Answers.clear();
    Window->Action("DevicesSearchLocal")->trigger();
    ASSERT_TRUE(done.wait(5000));
    ASSERT_EQ(1, Window->Devices().Count());
    EXPECT_EQ("plant.example.com", Window->Devices().RowCells(0)[DeviceListModel::ColRemoteHost]);
}

TEST_F(MainWindowTest, SearchWhenSendingFailsSaysSoAndStillWaits)
{
    // No address to send from: the send fails as when another program holds the port.
    DeviceLocator::Settings settings = LoopbackLocator(Answerer.Port());
    settings.LocalAddresses = {*qvs::Ipv4Address::Parse("192.0.2.1")};
    // The window is destroyed before Locator is replaced because it was built over the old
    // locator.
    Window.reset();
    Locator = std::make_unique<DeviceLocator>(settings);
    MakeWindow(std::make_unique<FakeClients>(Shared));
    // The error is scripted before the trigger; the search still runs until LocalSearchFinished
    // and lists nothing.
    Prompts.ExpectMessage(PromptKind::Error,
                          "Other Application is conflicting with QVS Communication.\r\nClose the other application "
                          "and try again.");
    QSignalSpy done(Window.get(), &TMainForm::LocalSearchFinished);
    Window->Action("DevicesSearchLocal")->trigger();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(0, Window->Devices().Count());
}

TEST_F(MainWindowTest, SelectingARowNamesPropertiesAndEnablesConnect)
{
    // One answer gives one row, but nothing is current after the search, so Connect and Properties
    // stay off until a row is selected.
    Answerer.Answers = {"NTM(1118,2.0.5,AA-BB-CC-DD-EE-02,192.168.1.20,255.255.255.0,192.168.1.1,0)"};
    QSignalSpy done(Window.get(), &TMainForm::LocalSearchFinished);
    Window->Action("DevicesSearchLocal")->trigger();
    ASSERT_TRUE(done.wait(5000));
    Update();
    EXPECT_FALSE(Enabled("DevicesConnect"));
    EXPECT_FALSE(Enabled("DevicesProperties"));
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    Update();
    EXPECT_TRUE(Enabled("DevicesConnect"));
    EXPECT_TRUE(Enabled("DevicesProperties"));
    // The caption and the hint are both built from the selected device's name and MAC.
    EXPECT_EQ("&Properties of Kavro-10-MB/AA-BB-CC-DD-EE-02...", Str(Window->Action("DevicesProperties")->text()));
    EXPECT_EQ("Edit Properties of Kavro-10-MB/AA-BB-CC-DD-EE-02",
              Str(Window->Action("DevicesProperties")->statusTip()));
}

}  // namespace
