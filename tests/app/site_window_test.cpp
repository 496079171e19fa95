// The web-site document window: its lists and texts, the add checks, extract, view, remove, save,
// send and get through the site transfer, and the main window opening kwp files.
#include "kavro_site.h"
#include "main_window_fixture.h"
#include "scripted_prompts.h"
#include "site/file_viewer.h"
#include "site/site_documents.h"
#include "site/site_transfer.h"
#include "site/site_window.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

// Failure messages show texts, not their characters one by one.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '{' << list.join(", ").toStdString() << '}'; }

namespace qvs::app::testing {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal only to
// empty expected bytes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers Send and Get as told and records what it was given.
class FakeSiteTransfer : public ISiteTransfer {
public:
    // Keeps the device's IP in SentTo and appends the package to Sent, so a test can check both
    // the bytes and where they went; the result is whatever SendSucceeds holds at call time.
    bool SendSite(const TDeviceData& device, const QByteArray& package) override
    {
        SentTo = QString::fromStdString(device.IP);
        Sent.push_back(package);
        return SendSucceeds;
    }
    // Counts each call in Gets and hands back Received as it stands, so leaving Received empty
    // makes every get come back with no package.
    std::optional<QByteArray> GetSite(const TDeviceData& device) override
    {
        SentTo = QString::fromStdString(device.IP);
        ++Gets;
        return Received;
    }
    std::vector<QByteArray> Sent;
    // Shared by both methods: holds the IP of whichever call came last.
    QString SentTo;
    bool SendSucceeds = true;
    std::optional<QByteArray> Received;
    int Gets = 0;
};

// Each test gets a fresh temporary folder, prompts that start in it and a shown 640x480 site
// document named noname2.kwp; every prompt a call raises must be scripted on Prompts before that
// call.
class SiteDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the document is built, so the new document's file name lands in the temporary
        // folder.
        Prompts.SetStartFolder(Dir.path());
        Document = new TMDISite(Prompts, TSiteDocumentTools{Viewer, &Transfer});
        Document->New("noname2.kwp");
        Document->resize(640, 480);
        Document->show();
    }
    void TearDown() override
    {
        // Closing a changed document asks to save it; answering No keeps the close from writing a
        // package, and the prompt must be queued before close is called.
        if (!Document->Saved())
            Prompts.ExpectMessage(PromptKind::Confirmation, "File \"noname2.kwp\" has Changed. Save this file?",
                                  PromptAnswer::No);
        Document->close();
        // Lets events queued by the close run before the prompts are checked, so VerifyDone sees
        // every prompt the close raised.
        QCoreApplication::processEvents();
        Prompts.VerifyDone();
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, so the path is still returned when the write fails and the
        // test goes on to report what follows.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void Add(const QStringList& paths)
    {
        // The queued paths answer the file dialog that AddFile opens next.
        Prompts.ExpectFiles(paths);
        Document->AddFile();
    }
    // Adding refused with a warning.
    void AddRefused(const QStringList& paths, const QString& warning)
    {
        Prompts.ExpectFiles(paths);
        // The warning is queued after the files because the dialog comes first and the refusal
        // follows it.
        Prompts.ExpectMessage(PromptKind::Warning, warning);
        Document->AddFile();
    }
    QTreeWidget& List() { return *Find<QTreeWidget>(*Document, "lstFiles"); }
    QString Label(const char* name) { return Find<QLabel>(*Document, name)->text(); }
    bool ButtonEnabled(const char* name) { return Find<QPushButton>(*Document, name)->isEnabled(); }
    QString Percent() { return Find<QLineEdit>(*Document, "txtFilePercent")->text(); }
    // Makes the row current, which drives the same selection handling as a click.
    void Select(int row) { List().setCurrentItem(List().topLevelItem(row)); }
    QStringList Names()
    {
        QStringList names;
        // Column 0 holds the name, read in list order.
        for (int i = 0; i < List().topLevelItemCount(); ++i) names << List().topLevelItem(i)->text(0);
        return names;
    }

    // Declared first, so it is destroyed last and outlives everything that uses files in it.
    QTemporaryDir Dir;
    ScriptedPrompts Prompts;
    TfrmFileViewer Viewer;
    FakeSiteTransfer Transfer;
    TMDISite* Document = nullptr;  // deletes itself on close
};

TEST_F(SiteDocument, ANewDocumentShowsAnEmptySite)
{
    EXPECT_EQ(Document->windowTitle(), "Kavro Web Site - noname2.kwp");
    EXPECT_EQ(Document->FileName(), Dir.path() + "/noname2.kwp");  // in the dialogs' folder
    EXPECT_TRUE(Document->Saved());
    EXPECT_FALSE(Document->HasFile());
    // Maximum 1572864 bytes; an empty site already needs its 8-byte header, leaving 1572864 - 8 =
    // 1572856, and 8 / 1572864 is about 0.0005%, shown as 0.00%.
    EXPECT_EQ(Label("lblMaxSiteSize"), "1572864 bytes");
    EXPECT_EQ(Label("lblRequiredSize"), "8 bytes (0.00%)");
    EXPECT_EQ(Label("lblBytesLeft"), "1572856 bytes");
    EXPECT_EQ(Label("lblTotalFiles"), "0 file(s)");
    EXPECT_EQ(Find<QProgressBar>(*Document, "pbSiteSize")->value(), 0);
    for (const char* button : {"btnExtractFile", "btnViewFile", "btnRemoveFile"}) EXPECT_FALSE(ButtonEnabled(button));
    EXPECT_TRUE(ButtonEnabled("btnAddFile"));
    EXPECT_EQ(Percent(), "");
    EXPECT_EQ(List().headerItem()->text(0), "Filename");
    EXPECT_EQ(List().headerItem()->text(1), "Size");
}

TEST_F(SiteDocument, AddedFilesAreListedInOrderAndMarkTheDocumentChanged)
{
    Add({Write("b.htm", QByteArray(100, 'b')), Write("a.gif", QByteArray(10, 'a'))});
    EXPECT_EQ(Prompts.LastFileDialog().Title, "Select Files to Add");
    EXPECT_TRUE(Prompts.LastFileDialog().Filter.startsWith("All Files (*.*);;HTML Files (*.html);;HTM Files (*.htm)"));
    EXPECT_EQ(Names(), QStringList({"b.htm", "a.gif"}));
    EXPECT_EQ(List().topLevelItem(0)->text(1), "100");
    // 8 header + 2 * 30 per file + 100 + 10 bytes of data = 178, and 178 / 1572864 is about
    // 0.011%, shown as 0.01%.
    EXPECT_EQ(Label("lblRequiredSize"), "178 bytes (0.01%)");
    EXPECT_EQ(Label("lblTotalFiles"), "2 file(s)");
    EXPECT_FALSE(Document->Saved());
    EXPECT_TRUE(Document->windowTitle().endsWith("*"));

    // An empty answer is a cancelled dialog.
    Prompts.ExpectFiles({});
    Document->AddFile();
    EXPECT_EQ(Names().size(), 2) << "a cancelled dialog adds nothing";
}

TEST_F(SiteDocument, NamesOfSeventeenCharactersAreRefused)
{
    // One name of 17 characters refuses the whole batch, so ok.htm is not added either.
    AddRefused({Write("ok.htm", "x"), Write("seventeen-chars.h", "x")},
               "The Name of the File \"seventeen-chars.h\" is to Large for Kavro Web Server.\r\n"
               "The filename must be shorter than 17 characters including its extension,\r\n\r\n"
               "No files have been Added.");
    EXPECT_TRUE(Names().isEmpty());
    // A refused add leaves the document unchanged and saved.
    EXPECT_TRUE(Document->Saved());
    // Sixteen characters is the longest name accepted.
    Add({Write("sixteen-chars.ht", "x")});
    EXPECT_EQ(Names(), QStringList({"sixteen-chars.ht"}));

    // Characters are counted, not bytes; a name the package cannot hold is refused by name.
    Add({Write(QString::fromUtf8("caf\u00e9-men\u00fc-12.htm"), "x")});
    // Sixteen characters but eighteen UTF-8 bytes, since é and ü each take two; the name is still
    // accepted.
    EXPECT_EQ(Names(), QStringList({"sixteen-chars.ht", QString::fromUtf8("caf\u00e9-men\u00fc-12.htm")}));
    // The euro sign is outside Latin-1, so the name is refused whatever its length.
    AddRefused({Write(QString::fromUtf8("\u20acuro.htm"), "x")},
               QString::fromUtf8("The Name of the File \"\u20acuro.htm\" holds the character \"\u20ac\", which Kavro Web "
                                 "Server cannot store.\r\nFile names may hold only single-byte (Latin-1) characters,"
                                 "\r\n\r\nNo files have been Added."));
    EXPECT_EQ(Names().size(), 2);
}

TEST_F(SiteDocument, ThreeFilesOfWhichTheSecondExistsAddNone)
{
    Add({Write("index.htm", "i")});
    QDir(Dir.path()).mkdir("other");
    // The clash is checked by file name alone, so other/index.htm collides with index.htm and
    // neither one.htm nor three.htm is added.
    AddRefused({Write("one.htm", "1"), Write("other/index.htm", "2"), Write("three.htm", "3")},
               "The File \"index.htm\" already exists in the Kavro Web Site.\r\n\r\nNo files have been Added.");
    EXPECT_EQ(Names(), QStringList({"index.htm"}));
}

TEST_F(SiteDocument, ExactlyTheFreeSpaceFitsAndOneByteMoreDoesNot)
{
    // Sized so that 1572864 - 8 header - 30 for this entry - fill = 1000 bytes are left.
    Add({Write("fill.bin", QByteArray(1572864 - 1000 - 8 - 30, 'f'))});
    EXPECT_EQ(Label("lblBytesLeft"), "1000 bytes");
    // 971 data + 30 entry = 1001 bytes, one more than the 1000 left, so it is refused.
    AddRefused({Write("a.bin", QByteArray(971, 'a'))},
               "There is no room enough in Kavro Web Site file for the File(s) you selected.\r\n"
               "The total size of the selected File(s) must be less than 1000 bytes at this moment.\r\n\r\n"
               "No files have been Added.\r\n\r\nNote: Each file needs 30 bytes plus the file size in Kavro Web Site.");
    EXPECT_EQ(Names().size(), 1);
    // 970 + 30 = 1000 exactly fills the site: nothing left and the bar at 100.
    Add({Write("b.bin", QByteArray(970, 'b'))});
    EXPECT_EQ(Label("lblBytesLeft"), "0 bytes");
    EXPECT_EQ(Label("lblRequiredSize"), "1572864 bytes (100.00%)");
    EXPECT_EQ(Find<QProgressBar>(*Document, "pbSiteSize")->value(), 100);
}

TEST_F(SiteDocument, SelectingARowShowsItsShareOfTheCurrentLength)
{
    // The second file is 1000 - 8 - 60 - 470 = 462 bytes, so the package is exactly 8 + 2 * 30 +
    // 470 + 462 = 1000 bytes.
    Add({Write("a.htm", QByteArray(470, 'a')), Write("b.htm", QByteArray(1000 - 8 - 60 - 470, 'b'))});
    // 1000 / 1572864 is about 0.064%, shown as 0.06%.
    ASSERT_EQ(Label("lblRequiredSize"), "1000 bytes (0.06%)");
    Select(0);
    // The share is the file's size over the package's current length, header and entries included:
    // 470 / 1000 = 47.00%.
    EXPECT_EQ(Percent(), "47.00%");
    for (const char* button : {"btnExtractFile", "btnViewFile", "btnRemoveFile"}) EXPECT_TRUE(ButtonEnabled(button));
    EXPECT_TRUE(Document->HasSelectedSiteFile());
    // With no selection the percent empties and every action that needs a row is disabled again.
    List().clearSelection();
    EXPECT_EQ(Percent(), "");
    for (const char* button : {"btnExtractFile", "btnViewFile", "btnRemoveFile"}) EXPECT_FALSE(ButtonEnabled(button));
}

TEST_F(SiteDocument, RemovingAsksAndClearsTheSelection)
{
    Add({Write("a.htm", "aa"), Write("b.htm", "bbb")});
    Select(0);
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to Remove the File \"a.htm\" from Kavro Web Site?",
                          PromptAnswer::No);
    // Answering No removes nothing.
    Document->RemoveFile();
    EXPECT_EQ(Names().size(), 2);

    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to Remove the File \"a.htm\" from Kavro Web Site?",
                          PromptAnswer::Yes);
    // The button goes through the same confirmation as RemoveFile.
    Find<QPushButton>(*Document, "btnRemoveFile")->click();
    EXPECT_EQ(Names(), QStringList({"b.htm"}));
    // After the row goes nothing is selected, so the row actions are disabled again.
    EXPECT_FALSE(ButtonEnabled("btnRemoveFile"));
    EXPECT_EQ(Percent(), "");
    EXPECT_EQ(Label("lblTotalFiles"), "1 file(s)");
}

TEST_F(SiteDocument, ExtractProposesTheNameAndWritesTheBytes)
{
    // A zero byte and high bytes show the data is written out unchanged, not as text.
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    Add({Write("logo.gif", bytes)});
    Select(0);
    const QString target = Dir.filePath("out/copy.gif");
    QDir(Dir.path()).mkdir("out");
    Prompts.ExpectFile(target);
    Document->ExtractFile();
    // The dialog proposes the stored name alone, with no folder.
    EXPECT_EQ(Prompts.LastFileDialog().InitialPath, "logo.gif");
    EXPECT_EQ(Prompts.LastFileDialog().Filter, "All Files (*.*)");
    EXPECT_EQ(ReadAll(target), bytes);

    // A target in folders that do not exist cannot be created, and the error names the full path.
    Prompts.ExpectFile(Dir.filePath("no/such/folder/x.gif"));
    Prompts.ExpectMessage(PromptKind::Error, "Cannot create file " + Dir.filePath("no/such/folder/x.gif"));
    Document->ExtractFile();
}

TEST_F(SiteDocument, ViewUsesAPrivateFileWithTheExtensionAndRemovesIt)
{
    // The \x01 byte shows up as a dot in the viewer below.
    Add({Write("page.htm", "<p>one</p>\n<p>two\x01</p>\n")});
    Select(0);
    // A fixed file in the working folder must not be used for viewing.
    const QString cwdFile = QDir::current().filePath("view.tmp");
    QString viewed;
    Prompts.ExpectDialog("frmFileViewer", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "File Viewer - page.htm");
        EXPECT_EQ(Find<QPlainTextEdit>(dialog, "memFile")->toPlainText(), "<p>one</p>\n<p>two.</p>\n");
        EXPECT_TRUE(Find<QPlainTextEdit>(dialog, "memFile")->isReadOnly());
        EXPECT_EQ(Find<QPushButton>(dialog, "btnClose")->text(), "Close");
        // While the dialog is open exactly one qvs-view-*.htm file exists in the temporary folder,
        // and it carries the stored file's extension.
        const auto files = QDir::temp().entryInfoList({"qvs-view-*.htm"}, QDir::Files);
        EXPECT_EQ(files.size(), 1);
        if (!files.isEmpty()) {
            viewed = files.first().absoluteFilePath();
            // Neither group nor others may read the viewed copy.
            EXPECT_EQ(files.first().permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        }
        EXPECT_FALSE(QFile::exists(cwdFile));
        Click(dialog, "btnClose");
        // The scripted handler returns the dialog's result as its outcome.
        return dialog.result();
    });
    Document->ViewFile();
    EXPECT_FALSE(viewed.isEmpty());
    // The copy is gone once the dialog has closed.
    EXPECT_FALSE(QFile::exists(viewed)) << "removed after viewing";
}

TEST_F(SiteDocument, SaveAsWritesThePackageAndTakesTheName)
{
    Add({Write("a.htm", "hello")});
    const QString path = Dir.filePath("site.kwp");
    // The document has no file yet, so Save asks for a path through the dialog.
    Prompts.ExpectFile(path);
    ASSERT_TRUE(Document->Save());
    EXPECT_EQ(Prompts.LastFileDialog().Filter, "Kavro Web Site (*.kwp)");
    EXPECT_EQ(Prompts.LastFileDialog().DefaultSuffix, "kwp");
    // What is written is exactly the package's bytes.
    EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(Document->Package().Bytes()));
    EXPECT_EQ(Document->windowTitle(), "Kavro Web Site - " + path);
    EXPECT_EQ(Document->FileName(), path);
    EXPECT_TRUE(Document->HasFile());
    EXPECT_TRUE(Document->Saved());
    EXPECT_TRUE(IsSiteFile(path.toStdString()));

    Add({Write("b.htm", "more")});
    // No path is queued this time, so a second dialog would find no scripted answer.
    ASSERT_TRUE(Document->Save()) << "with a file, Save writes it without asking";
    EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(Document->Package().Bytes()));
    EXPECT_FALSE(Document->windowTitle().endsWith("*"));

    // An empty path is a cancelled dialog, and SaveAs then reports failure.
    Prompts.ExpectFile("");
    EXPECT_FALSE(Document->SaveAs()) << "cancelled";
}

TEST_F(SiteDocument, AFailedSaveAsKeepsTheOldFileAndTheOldName)
{
    Add({Write("a.htm", "hello")});
    const QString folder = Dir.filePath("folder.kwp");
    // A folder with the target's name makes the write fail.
    QDir(Dir.path()).mkdir("folder.kwp");
    Prompts.ExpectFile(folder);
    Prompts.ExpectMessage(PromptKind::Error, "Cannot create file " + folder);
    EXPECT_FALSE(Document->SaveAs());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The document keeps its old name and its changed mark.
    EXPECT_EQ(Document->windowTitle(), "Kavro Web Site - noname2.kwp*");
    EXPECT_FALSE(Document->HasFile());
    EXPECT_FALSE(Document->Saved());
    // Only the one added file is in the folder, so the failed save left no partial or temporary
    // file behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "only a.htm: no temporary file left";
}

TEST_F(SiteDocument, SendAsksAndHandsOverThePackageAsItIs)
{
    Add({Write("a.htm", "hello")});
    TDeviceData device;
    device.Name = "Kavro-10-MB";
    device.Host = "boiler-room";
    device.MAC = "00:60:35:0A:00:01";
    device.IP = "10.77.0.11";
    const QString question = "Sending this Web Site to Kavro will overwrite current Device Web Site.\r\n"
                             "Are you sure to Send this Web Site to Connected Kavro?";
    // The question as it stands, and under it the gateway it goes to.
    Prompts.ExpectMessageWithDetail(PromptKind::Warning, question,
                                    "To Kavro-10-MB, host name boiler-room, MAC 00:60:35:0A:00:01, at 10.77.0.11",
                                    PromptAnswer::No);
    // Declining the warning sends nothing and reports failure.
    EXPECT_FALSE(Document->SendToKavro(device));
    EXPECT_TRUE(Transfer.Sent.empty());

    Prompts.ExpectMessage(PromptKind::Warning, question, PromptAnswer::Yes);
    EXPECT_TRUE(Document->SendToKavro(device));
    ASSERT_EQ(Transfer.Sent.size(), 1u);
    // The transfer gets the package's bytes unchanged.
    EXPECT_EQ(Transfer.Sent[0], QByteArray::fromStdString(Document->Package().Bytes()));
    EXPECT_EQ(Transfer.SentTo, "10.77.0.11");
    // Sending does not save, so the document stays marked changed.
    EXPECT_FALSE(Document->Saved()) << "sending changes nothing";
}

TEST_F(SiteDocument, GetTakesAReceivedPackageAndLeavesTheDocumentOnFailure)
{
    TKavroSite gateway;
    ASSERT_TRUE(gateway.AddData("home.htm", "<html/>"));
    // No package from the transfer: GetFromKavro fails and the document stays empty and saved.
    Transfer.Received = std::nullopt;
    // A default device is enough, since the fake ignores everything but its IP.
    EXPECT_FALSE(Document->GetFromKavro({}));
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(Document->Saved());

    Transfer.Received = QByteArray::fromStdString(gateway.Bytes());
    EXPECT_TRUE(Document->GetFromKavro({}));
    EXPECT_EQ(Names(), QStringList({"home.htm"}));
    // A received site is a change that has not yet been saved.
    EXPECT_FALSE(Document->Saved());
    EXPECT_EQ(Document->Package().Bytes(), gateway.Bytes());
    // The package takes the document's file name.
    EXPECT_EQ(Document->Package().FileName(), Document->FileName().toStdString());
    // A package that follows the layout shows no note.
    EXPECT_FALSE(Find<QLabel>(*Document, "lblSiteNote")->isVisibleTo(Document));
}

// A received package that does not follow the layout is kept byte for byte: the files that lie
// inside its bytes are listed, the site information says what is odd, and it is not changed.
TEST_F(SiteDocument, GetKeepsAnOddPackageAndSaysWhatIsOdd)
{
    TKavroSite gateway;
    ASSERT_TRUE(gateway.AddData("home.htm", "<html/>"));
    ASSERT_TRUE(gateway.AddData("logo.gif", std::string(40, 'g')));
    // Each file takes a 26-byte entry and 4 more bytes before its data, the 30 bytes per file the
    // add warning speaks of.
    const std::string sound = gateway.Bytes();  // 8 + 2 * 26 + 4 + 7 + 4 + 40 = 115 bytes
    std::string longer = sound;
    // Byte 4 holds the header's length, per the expected message in the first case: 115 becomes
    // 120 while the bytes stay 115 long.
    longer[4] = 120;
    const struct {
        const char* what;
        std::string bytes;
        QStringList names;
        QString odd;
    } cases[] = {
        {"a TotalSize other than the length", longer, {"home.htm", "logo.gif"},
         "its header gives a length of 120 bytes but it holds 115"},
        {"bytes after the last block", sound + "tail", {"home.htm", "logo.gif"},
         "its header gives a length of 115 bytes but it holds 119; 4 bytes follow the data of its last file"},
        {"cut in the second block", sound.substr(0, 100), {"home.htm"},
         "its header gives a length of 115 bytes but it holds 100; "
         "the data of \"logo.gif\" (40 bytes) runs past the end of the package"},
    };
    // One document takes each case in turn; every get replaces the whole package.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Transfer.Received = QByteArray::fromStdString(c.bytes);
        ASSERT_TRUE(Document->GetFromKavro({}));
        EXPECT_EQ(Document->Package().Bytes(), c.bytes);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Label("lblTotalFiles"), QString::number(c.names.size()) + " file(s)");
        // The required size is the byte count exactly as received.
        EXPECT_EQ(Label("lblRequiredSize").section(' ', 0, 0), QString::number(c.bytes.size()));
        EXPECT_TRUE(Find<QLabel>(*Document, "lblSiteNote")->isVisibleTo(Document));
        EXPECT_EQ(Label("lblSiteNote"), "This Web Site does not follow the Kavro Web Site layout: " + c.odd +
                                            ". It is kept byte for byte and cannot be changed.");
        // The first file lies wholly inside the bytes in every case, so its data can still be
        // read.
        EXPECT_EQ(Document->Package().FileData("home.htm"), "<html/>");
    }
    SavePicture(*Document, "site_document_odd_package");

    // Not changed: removing says why and keeps every byte.
    Select(0);
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to Remove the File \"home.htm\" from Kavro Web Site?",
                          PromptAnswer::Yes);
    // The removal is confirmed first; only then does the document refuse the change and explain
    // why.
    Prompts.ExpectMessage(PromptKind::Error, "The Kavro Web Site is damaged and cannot be changed: " + cases[2].odd + ".");
    Document->RemoveFile();
    EXPECT_EQ(Document->Package().Bytes(), cases[2].bytes);
    EXPECT_EQ(Names(), cases[2].names);
}

TEST_F(SiteDocument, WithoutATransferSendAndGetDoNothing)
{
    // With no transfer, no prompt is queued for either call below.
    TMDISite alone(Prompts, TSiteDocumentTools{Viewer, nullptr});
    alone.New("noname9.kwp");
    EXPECT_FALSE(alone.SendToKavro({}));
    EXPECT_FALSE(alone.GetFromKavro({}));
}

// The main window with the real web-site document.
class SiteMainWindow : public MainWindowTest {
protected:
    // The site kind is registered after the base set-up, because registration needs the window
    // that set-up provides.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RegisterSiteDocuments(Registry, *Window);
        Window->SetSiteTransfer(&Transfer);
    }
    // Null when the active document is not a site document.
    TMDISite* Active() { return qobject_cast<TMDISite*>(Window->ActiveDocument()); }
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = Dir.filePath(name);
        // Written in binary so the package bytes reach the file as they are; a failed write is not
        // checked here.
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir Dir;
    FakeSiteTransfer Transfer;
};

TEST_F(SiteMainWindow, OpensKwpFilesByContent)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("index.htm", "<html/>"));
    // The file is known as a site by its content, under any extension.
    const QString path = Write("renamed.kvr", site.Bytes());  // the extension does not matter
    ASSERT_TRUE(Window->OpenFile(path));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->windowTitle(), "Kavro Web Site - " + path);
    EXPECT_EQ(Active()->Package().Count(), 1);

    // The bytes of an empty site, as written, must open again.
    const QString empty = Write("empty.kwp", TKavroSite().Bytes());
    ASSERT_TRUE(Window->OpenFile(empty)) << "the empty package as written reopens";
    // The second file opens a second document.
    EXPECT_EQ(Window->Documents().size(), 2);
}

TEST_F(SiteMainWindow, RefusesDamagedAndUnknownFilesWithoutADocument)
{
    std::string damaged = TKavroSite().Bytes();
    damaged[2] = 1;                    // one file listed,
    damaged[4] = 8 + 26 + 4;           // a length that matches the file,
    damaged += std::string(26, 'x');   // but an entry whose name never ends
    damaged += std::string(4, '\0');
    // The header and the length agree with the file size, so only the unterminated name makes it
    // damaged.
    const QString path = Write("bad.kwp", damaged);
    Prompts.ExpectMessage(PromptKind::Error, "The Kavro Web Site \"" + path +
                                                 "\" is damaged: the name of file 1 has no terminating zero byte.");
    // The error names the file and the entry that broke it, and no document is opened.
    EXPECT_FALSE(Window->OpenFile(path));

    const QString text = Write("notes.kwp", "just text");
    Prompts.ExpectMessage(PromptKind::Error, "The File \"" + text + "\" is not recognized as a valid file");
    // Bytes that no registered kind recognises get the generic error, and no document is opened.
    EXPECT_FALSE(Window->OpenFile(text));
    EXPECT_TRUE(Window->Documents().isEmpty());
}

TEST_F(SiteMainWindow, NewFileOffersTheWebSiteAndTheActionsFollowTheSelection)
{
    // The fake takes noname1, so the new site becomes noname2.kwp.
    auto* fake = NewFake(DocumentKind::ModbusConfig);  // takes noname1.kvr
    ASSERT_NE(fake, nullptr);
    Prompts.ExpectDialog("frmNewFile", [](QDialog& dialog) {
        auto* list = Find<QListWidget>(dialog, "lstFileTypes");
        // Without the list the dialog is rejected and no document is made.
        if (!list) return int(QDialog::Rejected);
        // The web site is the last kind in the list.
        EXPECT_EQ(list->item(list->count() - 1)->text(), "Kavro Web Site");
        list->setCurrentRow(list->count() - 1);
        dialog.accept();
        return dialog.result();
    });
    Window->Action("FileNew")->trigger();
    // Update refreshes the window's action states from the active document.
    Update();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->windowTitle(), "Kavro Web Site - noname2.kwp");
    EXPECT_TRUE(Enabled("WebSiteAddFile"));
    EXPECT_FALSE(Enabled("WebSiteRemoveFile"));

    Prompts.ExpectFiles({Write("a.htm", "a")});
    Window->Action("WebSiteAddFile")->trigger();
    auto* list = Find<QTreeWidget>(*Active(), "lstFiles");
    list->setCurrentItem(list->topLevelItem(0));
    // The actions follow the selection only after the window is refreshed.
    Update();
    EXPECT_TRUE(Enabled("WebSiteExtractFile"));
    EXPECT_TRUE(Enabled("WebSiteViewFile"));
    EXPECT_TRUE(Enabled("WebSiteRemoveFile"));
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to Remove the File \"a.htm\" from Kavro Web Site?",
                          PromptAnswer::Yes);
    Window->Action("WebSiteRemoveFile")->trigger();
    Update();
    EXPECT_EQ(Active()->Package().Count(), 0);
    EXPECT_FALSE(Enabled("WebSiteRemoveFile"));
}

TEST_F(SiteMainWindow, GetFromKavroFillsANewDocument)
{
    TKavroSite gateway;
    ASSERT_TRUE(gateway.AddData("home.htm", "<html/>"));
    Transfer.Received = QByteArray::fromStdString(gateway.Bytes());
    TDeviceData device;
    device.IP = "10.77.0.11";
    // The new site is noname1.kwp, since no other document exists yet.
    ASSERT_TRUE(Window->NewDocument(DocumentKind::Site));  // noname1.kwp
    TMDISite* site = Active();
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(site->GetFromKavro(device));
    EXPECT_EQ(site->Package().Count(), 1);
    // The get went to the device's IP.
    EXPECT_EQ(Transfer.SentTo, "10.77.0.11");
}

// A package built by qvsctl and one built through the window from the same files are the same bytes.
TEST_F(SiteMainWindow, QvsctlAndTheWindowBuildTheSamePackage)
{
    QStringList files;
    // Each file holds its size in copies of its name's first letter; notes.txt is empty.
    for (const auto& [name, size] : {std::pair{"index.htm", 1200}, {"logo.gif", 333}, {"notes.txt", 0}})
        files << Write(name, std::string(static_cast<std::size_t>(size), name[0]));
    const QString viaCli = Dir.filePath("cli.kwp");
    const QString qvsctl = qEnvironmentVariable("QVS_BINARY_DIR") + "/src/cli/qvsctl";
    // Four runs: new, add all three, remove logo.gif, add it back, so the files end up in the
    // order index.htm, notes.txt, logo.gif.
    for (const QStringList& args : {QStringList{"site", "new", viaCli}, QStringList{"site", "add", viaCli} + files,
                                    QStringList{"site", "rm", viaCli, "logo.gif"},
                                    QStringList{"site", "add", viaCli, files[1]}}) {
        QProcess process;
        process.start(qvsctl, args);
        // A run that has not finished within 60 seconds fails the test and names the arguments.
        ASSERT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    ASSERT_TRUE(Window->NewDocument(DocumentKind::Site));
    TMDISite* site = Active();
    Prompts.ExpectFiles(files);
    site->AddFile();
    auto* list = Find<QTreeWidget>(*site, "lstFiles");
    // Row 1 is logo.gif, the second file added.
    list->setCurrentItem(list->topLevelItem(1));
    Prompts.ExpectMessage(PromptKind::Confirmation, "Are you sure to Remove the File \"logo.gif\" from Kavro Web Site?",
                          PromptAnswer::Yes);
    site->RemoveFile();
    Prompts.ExpectFiles({files[1]});
    // Adding it back puts logo.gif last, matching the order the command-line runs left.
    site->AddFile();
    const QString viaWindow = Dir.filePath("window.kwp");
    Prompts.ExpectFile(viaWindow);
    ASSERT_TRUE(site->Save());

    const QByteArray built = ReadAll(viaCli);
    // 8 header + 3 * 30 per file + 1200 + 333 + 0 data = 1631 bytes.
    EXPECT_EQ(built.size(), 8 + 3 * 30 + 1200 + 333);
    EXPECT_EQ(ReadAll(viaWindow), built);
}

TEST_F(SiteMainWindow, Picture)
{
    Window->resize(1100, 720);
    ASSERT_TRUE(Window->NewDocument(DocumentKind::Site));
    TMDISite* site = Active();
    Prompts.ExpectFiles({Write("index.htm", std::string(4210, 'i')), Write("logo.gif", std::string(18733, 'g')),
                         Write("style.css", std::string(1604, 's')), Write("status.shtml", std::string(2290, 't')),
                         Write("readme.txt", std::string(377, 'r'))});
    site->AddFile();
    auto* list = Find<QTreeWidget>(*site, "lstFiles");
    list->setCurrentItem(list->topLevelItem(1));
    Update();
    // The document's parent widget is resized, not the document itself.
    site->parentWidget()->resize(640, 520);
    // The five files listed whole, the second chosen; no caption cut.
    ASSERT_EQ(list->topLevelItemCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(0)) + 4)
            << list->topLevelItem(row)->text(0).toStdString();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_EQ(CutCaptions(*site), "");
    SavePicture(*Window, "site_document");
    SavePicture(*site, "site_document_alone");

    TfrmFileViewer viewer;
    // The viewer is shown on its own, outside any document.
    viewer.ShowFile(Write("page.htm", "<html>\n  <body>Boiler room</body>\n</html>\n"), "page.htm");
    viewer.show();
    EXPECT_TRUE(viewer.windowTitle().contains("page.htm"));
    EXPECT_EQ(Find<QPlainTextEdit>(viewer, "memFile")->toPlainText(), "<html>\n  <body>Boiler room</body>\n</html>\n");
    EXPECT_EQ(CutCaptions(viewer), "");
    SavePicture(viewer, "site_file_viewer");
}

// `qvs FILE.kwp` opens the package at start-up: a file it did not recognise would stop it at an
// error box, so it only comes to the end of its start-up with the package open.
TEST_F(SiteMainWindow, QvsOpensAPackageGivenOnTheCommandLine)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("index.htm", "<html/>"));
    const QString path = Write("cmdline.kwp", site.Bytes());
    QProcess qvs;
    qvs.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // --bench-startup is expected to make qvs print its start-up time and exit, so a finished run
    // with a zero exit means start-up got through opening the package.
    qvs.start(qEnvironmentVariable("QVS_BINARY_DIR") + "/src/app/qvs",
              {"--splash-ms", "0", "--bench-startup", "--discovery-target", "127.0.0.1:9", path});
    // Two minutes allows for a slow start; if qvs stops at an error box, the wait runs out.
    ASSERT_TRUE(qvs.waitForFinished(120000)) << "qvs did not come to the end of its start-up";
    EXPECT_EQ(qvs.exitCode(), 0) << qvs.readAllStandardError().toStdString();
    // The printed start-up time shows qvs reached the end of its start-up.
    EXPECT_TRUE(qvs.readAllStandardOutput().contains("startup_ms=")) ;
}

}  // namespace
}  // namespace qvs::app::testing
