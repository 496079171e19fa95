// The Hostlink and DF1 documents and tag editors through the main window: what each window shows
// differently from the Modbus one, the document checks in the flavour's order, the editors'
// checks as the user meets them, and pictures of every page.
#include "common/typing_limit.h"
#include "config/config_documents.h"
#include "config/df1_config_window.h"
#include "config/hostlink_config_window.h"
#include "main_window_fixture.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <fstream>
#include <iterator>

namespace qvs::app::testing {
namespace {

// Collects the combo box's item texts in list order, so a whole list of choices can be compared in
// one expectation; an empty box gives an empty list.
QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// The label whose buddy is the named field.
QString LabelOf(QWidget& parent, const char* field)
{
    // Matches on the buddy pointer rather than on label names. The first label whose buddy is the
    // field wins, and an empty string comes back when no label points at it.
    QWidget* buddy = Find(parent, field);
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (label->buddy() == buddy) return label->text();
    return {};
}

// Drives the Hostlink and DF1 documents through the same main window, prompt queue and registry
// that the base fixture builds.
class FlavourWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base setup must run first because registration dereferences Window and reads its
        // configuration history.
        MainWindowTest::SetUp();
        // Without this registration, NewDocument and the New File dialog could not create either
        // flavour.
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
    }

    // The template parameter shadows the fixture's Window member, which is why the body reaches
    // the member through this->Window.
    template <class Window>
    Window* New(DocumentKind kind)
    {
        // qobject_cast yields null when the kind builds a different class. EXPECT_NE only records
        // that failure, so each caller asserts on the result again before using it.
        auto* doc = qobject_cast<Window*>(this->Window->NewDocument(kind));
        EXPECT_NE(doc, nullptr);
        Update();
        return doc;
    }

    void ShowPage(QWidget& doc, int page)
    {
        // Changing the tab index alone does not settle the window, so Update runs after it before
        // the test looks at the page.
        Find<QTabWidget>(doc, "pgcConfig")->setCurrentIndex(page);
        Update();
    }

    void Trigger(const char* action)
    {
        // Action enablement may lag behind the last change, so the window is updated before the
        // state is read. The action name is streamed so a failure says which action was disabled.
        Update();
        // ASSERT_TRUE inside a void helper only leaves this helper, so a disabled action skips the
        // trigger and the test carries on.
        ASSERT_TRUE(Enabled(action)) << action;
        Window->Action(action)->trigger();
        Update();
    }

    // Pictures of the four editor pages, as the dialog stands.
    static void EditorPictures(QDialog& dialog, const QString& name)
    {
        // Picture names are one-based: the second page of "df1_tag_editor" is saved as
        // "df1_tag_editor_page2".
        auto* pages = Find<QTabWidget>(dialog, "pgcTag");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            // Pending events are processed so the newly shown page is painted before its picture
            // is taken.
            QApplication::processEvents();
            SavePicture(dialog, QStringLiteral("%1_page%2").arg(name).arg(page + 1));
        }
        // The dialog goes back to its first page, so the steps that follow inside the same dialog
        // start where a user would. DocumentPictures leaves the last page shown.
        pages->setCurrentIndex(0);
    }

    static void DocumentPictures(QWidget& doc, const QString& name)
    {
        auto* pages = Find<QTabWidget>(doc, "pgcConfig");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            SavePicture(doc, QStringLiteral("%1_page%2").arg(name).arg(page + 1));
        }
    }
};

TEST_F(FlavourWindowTest, NewFileOffersEveryConfigurationKind)
{
    // Rows 1 and 2 pick the two flavours. Each new document takes the next untitled number, so the
    // first gets noname1 and the second noname2.
    const std::pair<int, const char*> choices[] = {{1, "Kavro Hostlink Configuration - noname1.kvr"},
                                                   {2, "Kavro DF1 Configuration - noname2.kvr"}};
    for (const auto& [row, caption] : choices) {
        // The dialog expectation is queued before the action fires. The handler's return value is
        // the dialog result the window acts on.
        Prompts.ExpectDialog("frmNewFile", [row](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("lstFileTypes");
            // Four file types are expected while only the first three are named here; the fourth
            // is not checked.
            EXPECT_EQ(list->count(), 4);
            EXPECT_EQ(list->item(0)->text(), "Kavro Modbus Configuration");
            EXPECT_EQ(list->item(1)->text(), "Kavro Hostlink Configuration");
            EXPECT_EQ(list->item(2)->text(), "Kavro DF1 Configuration");
            list->setCurrentRow(row);
            Click(dialog, "btnOk");
            return dialog.result();
        });
        Window->Action("FileNew")->trigger();
        Update();
        ASSERT_NE(Window->ActiveDocument(), nullptr);
        EXPECT_EQ(Window->ActiveDocument()->windowTitle(), caption);
    }
    // Documents() is expected to list windows in creation order, so index 0 is the Hostlink
    // document and index 1 the DF1 one.
    EXPECT_NE(qobject_cast<TMDIHostlinkConfig*>(Window->Documents().at(0)), nullptr);
    EXPECT_NE(qobject_cast<TMDIDF1Config*>(Window->Documents().at(1)), nullptr);
}

TEST_F(FlavourWindowTest, HostlinkWindowShowsItsOwnControlsAndTexts)
{
    auto* doc = New<TMDIHostlinkConfig>(DocumentKind::HostlinkConfig);
    ASSERT_NE(doc, nullptr);
    doc->resize(760, 520);
    EXPECT_EQ(doc->objectName(), "MDIHostlinkConfig");
    // These three controls are absent from this window, unlike the Modbus one, and findChild
    // returns null for them.
    EXPECT_EQ(doc->findChild<QWidget*>("cboFormat"), nullptr);
    EXPECT_EQ(doc->findChild<QWidget*>("txtPacketTout"), nullptr);
    EXPECT_EQ(doc->findChild<QWidget*>("cboDataBits"), nullptr);
    EXPECT_EQ(Find<QLabel>(*doc, "lblSerialNote")->text(), "The COM Type parameter only has effect on Kavro-1C43.");
    EXPECT_EQ(Items(Find<QComboBox>(*doc, "cboParity")), (QStringList{"None", "Odd", "Even"}));
    EXPECT_EQ(Find<QCheckBox>(*doc, "chkEMailEnable")->text(), "Enable relaying ");
    EXPECT_EQ(LabelOf(*doc, "txtEMailRetries"), "Retries (Times)");
    EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(*doc, "txtPass1")), 49);
    EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(*doc, "txtPass2")), 49);
    // The relay fields start disabled until relaying is ticked.
    EXPECT_FALSE(Find(*doc, "txtEMailServer")->isEnabled());
    EXPECT_FALSE(Find(*doc, "chkAuth")->isEnabled());
    QTreeWidgetItem* header = Find<QTreeWidget>(*doc, "lstTags")->headerItem();
    QStringList columns;
    for (int i = 0; i < header->columnCount(); ++i) columns << header->text(i);
    EXPECT_EQ(columns, (QStringList{"Name", "Source", "Unit ID", "Table", "Address", "Type", "Bit Pos", "Read Only",
                                    "Limits", "Min", "Max", "Alarm", "Low", "High", "Email", "Scale", "A", "B", "KIND"}));
    // The list has 19 columns, indices 0 to 18. Only the last one, KIND, is hidden, while column
    // 17 (B) stays visible.
    EXPECT_TRUE(Find<QTreeWidget>(*doc, "lstTags")->isColumnHidden(18));
    EXPECT_FALSE(Find<QTreeWidget>(*doc, "lstTags")->isColumnHidden(17));

    ShowPage(*doc, 1);
    Tick(*doc, "chkEMailEnable");
    EXPECT_TRUE(Find(*doc, "txtEMailServer")->isEnabled());
    // Ticking relaying enables the server field, but the user field stays off because
    // authentication is still unticked.
    EXPECT_FALSE(Find(*doc, "txtUser")->isEnabled());
    Type(*doc, "txtEMailServer", "smtp.plant.local");
    Type(*doc, "txtEMailTimeout", "");
    ShowPage(*doc, 2);
    // The error expectation is queued before Validate, since Validate raises the message itself.
    Prompts.ExpectMessage(PromptKind::Error, "Invalid Delivery Timeout.");
    EXPECT_FALSE(doc->Validate());
    // Validate reports the failure and switches back to page 1, the page holding the refused
    // timeout, even though page 2 was showing.
    EXPECT_EQ(Find<QTabWidget>(*doc, "pgcConfig")->currentIndex(), 1);
    Type(*doc, "txtEMailTimeout", "20");
    Type(*doc, "txtEMailSender", "kavro@plant.local");
    // With a timeout of 20 and a sender filled in, the same checks pass.
    EXPECT_TRUE(doc->Validate());
    DocumentPictures(*doc, "hostlink_document");
}

TEST_F(FlavourWindowTest, DF1WindowShowsItsOwnControlsAndChecksAuthenticationBeforeRecipients)
{
    auto* doc = New<TMDIDF1Config>(DocumentKind::DF1Config);
    ASSERT_NE(doc, nullptr);
    doc->resize(760, 520);
    EXPECT_EQ(doc->objectName(), "MDIDF1Config");
    EXPECT_EQ(doc->findChild<QWidget*>("cboFormat"), nullptr);
    EXPECT_EQ(doc->findChild<QWidget*>("txtPacketTout"), nullptr);
    EXPECT_EQ(Items(Find<QComboBox>(*doc, "cboParity")), (QStringList{"None", "Even"}));
    EXPECT_EQ(Items(Find<QComboBox>(*doc, "cboDataBits")), (QStringList{"7", "8"}));
    EXPECT_EQ(Find<QComboBox>(*doc, "cboDataBits")->currentText(), "8");
    EXPECT_EQ(Items(Find<QComboBox>(*doc, "cboErrorMethod")), (QStringList{"CRC", "BCC"}));
    EXPECT_EQ(LabelOf(*doc, "cboDataBits"), "Data Bits");
    EXPECT_EQ(LabelOf(*doc, "cboErrorMethod"), "Error Detection");
    EXPECT_EQ(Find<QLabel>(*doc, "lblSerialNote")->text(), "The COM Type parameter only has effect on Kavro-1C43.");
    EXPECT_EQ(Find<QCheckBox>(*doc, "chkEMailEnable")->text(), "Enable relaying");
    EXPECT_EQ(LabelOf(*doc, "txtEMailRetries"), "Retries (times)");
    bool hint = false;
    // The hint is searched for by its text as it stands, spelling included, because it has no name
    // to find it by.
    for (QLabel* label : doc->findChildren<QLabel*>()) hint = hint || label->text() == "Sugested: 20 secs";
    EXPECT_TRUE(hint);
    EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(*doc, "txtPass1")), 49);

    ShowPage(*doc, 0);
    Choose(*doc, "cboParity", "Even");
    // "Even" is item 1 in the DF1 parity list, yet the stored value is 2. The value follows a
    // None, Odd, Even numbering, as in the Hostlink list, rather than the combo index.
    EXPECT_EQ(doc->GetAllConfig().Parity, 2);
    // Any field change marks the document unsaved.
    EXPECT_FALSE(doc->Saved());

    ShowPage(*doc, 1);
    Tick(*doc, "chkEMailEnable");
    Type(*doc, "txtEMailServer", "smtp.plant.local");
    Type(*doc, "txtEMailSender", "kavro@plant.local");
    Tick(*doc, "chkAuth");
    // The bad recipient goes straight into the content, bypassing the editor, so both the username
    // and recipient checks have something to refuse.
    doc->Content().AddRecipient("not an address");
    ShowPage(*doc, 2);
    // The username is checked before the recipients. The first Validate stops on the empty user,
    // returns to page 1 and focuses txtUser.
    Prompts.ExpectMessage(PromptKind::Error, "Invalid SMTP Username");
    EXPECT_FALSE(doc->Validate());
    EXPECT_EQ(Find<QTabWidget>(*doc, "pgcConfig")->currentIndex(), 1);
    EXPECT_EQ(doc->focusWidget(), Find(*doc, "txtUser"));
    Type(*doc, "txtUser", "tech");
    Prompts.ExpectMessage(PromptKind::Error, "The E-mail Address is not valid.");
    // Once the user is filled in, the next check in order refuses the recipient that is not a
    // valid address.
    EXPECT_FALSE(doc->Validate());
    DocumentPictures(*doc, "df1_document");
}

TEST_F(FlavourWindowTest, HostlinkEditorRefusesWhatItsChecksRefuseAndShowsTheAddressAsEntered)
{
    auto* doc = New<TMDIHostlinkConfig>(DocumentKind::HostlinkConfig);
    ASSERT_NE(doc, nullptr);
    ShowPage(*doc, 2);
    // The handler drives the whole Add dialog, including refused attempts, and returns its final
    // result to the window.
    Prompts.ExpectDialog("frmHostlinkTags", [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Hostlink Tag");
        EXPECT_EQ(Items(Find<QComboBox>(dialog, "cboSource")),
                  (QStringList{"Hostlink Serial", "Kavro Input", "Kavro Output", "Internal", "Kavro Ainput"}));
        EXPECT_EQ(Items(Find<QComboBox>(dialog, "cboHostlinkFunction")),
                  (QStringList{"IR", "SR", "LR", "HR", "TCPV", "DM"}));
        EXPECT_EQ(LabelOf(dialog, "txtUnitID"), "Hostlink Unit ID (Slave)");
        EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(dialog, "txtUnitID")), 2);
        EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(dialog, "txtAddress")), 4);
        EXPECT_EQ(Find<QCheckBox>(dialog, "chkAlarmValue")->text(), "Alarm by Value (Integer and Floats)");
        EXPECT_EQ(Find<QCheckBox>(dialog, "chkAlarmEdge")->text(), "Alarm by edge (Digital)");
        EXPECT_EQ(Find<QCheckBox>(dialog, "chkSendEMail")->text(), "Send E-Mail on Alarm");
        EXPECT_EQ(LabelOf(dialog, "txtLowestAlarm"), "Lowest Value");
        EditorPictures(dialog, "hostlink_tag_editor");

        Type(dialog, "txtTagName", "DM5");
        Type(dialog, "txtUnitID", "100");
        // The typing limit of 2 cuts "100" to its first two characters, "10".
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtUnitID")->text(), "10") << "two digits at most";
        Type(dialog, "txtUnitID", "");
        Type(dialog, "txtAddress", "5");
        Prompts.ExpectMessage(PromptKind::Error, "Unit ID must be provided.");
        // An empty unit ID is refused with a message. The dialog stays open and focus moves to the
        // offending field.
        Click(dialog, "btnOk");
        EXPECT_TRUE(dialog.isVisible()) << "the editor stays open on a refused entry";
        EXPECT_EQ(dialog.focusWidget(), Find(dialog, "txtUnitID"));
        Type(dialog, "txtUnitID", "0");
        Find<QTabWidget>(dialog, "pgcTag")->setCurrentIndex(2);
        Tick(dialog, "chkAlarmEnable");
        // Edge alarm is ticked on a tag whose type is not digital. The value-alarm controls stay
        // visible and enabled next to it.
        Tick(dialog, "chkAlarmEdge");
        for (const char* shown : {"chkAlarmValue", "txtLowestAlarm", "rdoPositive", "rdoNegative"})
            EXPECT_TRUE(Find(dialog, shown)->isVisible() && Find(dialog, shown)->isEnabled()) << shown;
        EditorPictures(dialog, "hostlink_tag_editor_alarm");
        Prompts.ExpectMessage(PromptKind::Error, "Only Digital Tags can have edge-triggered alarm.");
        // The edge alarm is refused, and the editor stays on the alarm page (index 2) where the
        // cause is.
        Click(dialog, "btnOk");
        EXPECT_EQ(Find<QTabWidget>(dialog, "pgcTag")->currentIndex(), 2);
        Tick(dialog, "chkAlarmValue");
        Type(dialog, "txtLowestAlarm", "1");
        Type(dialog, "txtHighestAlarm", "9");
        // After the value alarm is ticked with bounds 1 and 9, the entry is accepted and the
        // dialog closes with its result.
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Trigger("ConfigurationAddTag");
    auto* tags = Find<QTreeWidget>(*doc, "lstTags");
    ASSERT_EQ(tags->topLevelItemCount(), 1);
    // Column 3 shows "IR", the first function in the list and the one left selected. Column 4
    // shows the address exactly as typed, "5", with no zero padding.
    EXPECT_EQ(tags->topLevelItem(0)->text(3), "IR");
    EXPECT_EQ(tags->topLevelItem(0)->text(4), "5");

    // A selected row is what enables Edit, and Update lets the window refresh that before Trigger
    // asserts it.
    tags->setCurrentItem(tags->topLevelItem(0));
    Update();
    Prompts.ExpectDialog("frmHostlinkTags", [](QDialog& dialog) {
        // The Edit dialog is loaded from the stored tag. Cancelling it leaves the tag unchanged.
        EXPECT_EQ(dialog.windowTitle(), "Edit Hostlink Tag");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtAddress")->text(), "5");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "chkAlarmValue")->isChecked());
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtHighestAlarm")->text(), "9");
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Trigger("ConfigurationEditTag");
}

TEST_F(FlavourWindowTest, DF1EditorChecksTheFileNumberOfTheFileType)
{
    auto* doc = New<TMDIDF1Config>(DocumentKind::DF1Config);
    ASSERT_NE(doc, nullptr);
    ShowPage(*doc, 2);
    Prompts.ExpectDialog("frmDF1Tags", [this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add DF1 Tag");
        EXPECT_EQ(Items(Find<QComboBox>(dialog, "cboFileType")),
                  (QStringList{"Input (I)", "Output (O)", "Status (S)", "Binary (B)", "Integer (N)", "Float (F)"}));
        // New DF1 tags default to the serial source with the first file type, "Input (I)",
        // selected.
        EXPECT_EQ(Find<QComboBox>(dialog, "cboSource")->currentText(), "DF1 Serial");
        EXPECT_EQ(LabelOf(dialog, "txtFileNumber"), "File Number");
        EXPECT_EQ(LabelOf(dialog, "txtWordNumber"), "Word Number");
        EXPECT_EQ(LabelOf(dialog, "txtBitPosition"), "Position (bit)");
        // The DF1 editor has no unit ID or 32-bit controls at all, unlike the Hostlink one.
        EXPECT_EQ(dialog.findChild<QWidget*>("txtUnitID"), nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>("chk32Bit"), nullptr);
        EditorPictures(dialog, "df1_tag_editor");

        Type(dialog, "txtTagName", "I0");
        Type(dialog, "txtFileNumber", "0");
        Type(dialog, "txtWordNumber", "0");
        // For file type Input (I) the file number must be 1, so 0 is refused and focus goes to the
        // file number field.
        Prompts.ExpectMessage(PromptKind::Error, "File Number for Tags of File Type \"Input (I)\" must be \"1\"");
        Click(dialog, "btnOk");
        EXPECT_EQ(dialog.focusWidget(), Find(dialog, "txtFileNumber"));
        Type(dialog, "txtFileNumber", "1");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Trigger("ConfigurationAddTag");
    auto* tags = Find<QTreeWidget>(*doc, "lstTags");
    ASSERT_EQ(tags->topLevelItemCount(), 1);
    EXPECT_EQ(tags->topLevelItem(0)->text(2), "Input (I)");
    EXPECT_EQ(tags->topLevelItem(0)->text(3), "1");

    // A gateway input shows its file type and no numbers.
    Prompts.ExpectDialog("frmDF1Tags", [](QDialog& dialog) {
        // Choosing the gateway input source disables the file type and file number controls, so
        // only the bit position and the read-only choice are filled in.
        Choose(dialog, "cboSource", "Kavro Input");
        EXPECT_FALSE(Find(dialog, "cboFileType")->isEnabled());
        EXPECT_FALSE(Find(dialog, "txtFileNumber")->isEnabled());
        Type(dialog, "txtTagName", "IN1");
        Type(dialog, "txtBitPosition", "1");
        Find<QTabWidget>(dialog, "pgcTag")->setCurrentIndex(1);
        Tick(dialog, "chkReadOnly");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Trigger("ConfigurationAddTag");
    ASSERT_EQ(tags->topLevelItemCount(), 2);
    EXPECT_EQ(tags->topLevelItem(1)->text(2), "Input (I)");
    // The gateway input still lists its file type in column 2, but columns 3 and 4 show the number
    // placeholder "00000" rather than entered numbers.
    EXPECT_EQ(tags->topLevelItem(1)->text(3), "00000");
    EXPECT_EQ(tags->topLevelItem(1)->text(4), "00000");
}

TEST_F(FlavourWindowTest, TagListContextMenuExportsAndImportsCsv)
{
    auto* doc = New<TMDIHostlinkConfig>(DocumentKind::HostlinkConfig);
    ASSERT_NE(doc, nullptr);
    auto* tags = Find<QTreeWidget>(*doc, "lstTags");
    // With this policy the actions attached to the list form its right-click menu, so triggering
    // them here stands in for the menu.
    EXPECT_EQ(tags->contextMenuPolicy(), Qt::ActionsContextMenu);
    auto* exportCsv = doc->findChild<QAction*>("actExportTagsCsv");
    auto* importCsv = doc->findChild<QAction*>("actImportTagsCsv");
    ASSERT_TRUE(exportCsv && importCsv);
    EXPECT_EQ(exportCsv->text(), "Export Tags to CSV...");
    EXPECT_EQ(importCsv->text(), "Import Tags from CSV...");

    QTemporaryDir dir;
    // Import files are semicolon separated with CRLF line ends and carry the same 18 visible
    // column names as the list, without KIND.
    const QString header = "Name;Source;Unit ID;Table;Address;Type;Bit Pos;Read Only;Limits;Min;Max;Alarm;Low;"
                           "High;Email;Scale;A;B\r\n";
    const QString good = dir.filePath("good.csv");
    // The stream is a temporary, so it is flushed and closed at the end of this statement before
    // the import reads the file. Binary mode keeps the CRLF bytes as written.
    std::ofstream(good.toStdString(), std::ios::binary)
        << ("\xEF\xBB\xBF" + header + "IN1;Kavro Input;0;IR;0;Single bit;1;Yes;No;0;0;No;0;0;No;None;0;0\r\n"
                                       "IN2;Kavro Input;0;IR;0;Single bit;2;Yes;No;0;0;No;0;0;No;None;0,5;0\r\n")
               .toStdString();
    // The good file goes into an empty list and no confirmation is queued for it; the later import
    // into a filled list is asked whether to replace.
    Prompts.ExpectFile(good);
    importCsv->trigger();
    Update();
    ASSERT_EQ(tags->topLevelItemCount(), 2);
    EXPECT_EQ(tags->topLevelItem(1)->text(0), "IN2");
    EXPECT_FALSE(doc->BaseContent().Saved());

    // A file with a refused row: one box lists it, the list stays as it was.
    const QString bad = dir.filePath("bad.csv");
    std::ofstream(bad.toStdString(), std::ios::binary)
        << (header + "IN3;Kavro Input;0;IR;0;Single bit;3;No;No;0;0;No;0;0;No;None;0;0\r\n").toStdString();
    Prompts.ExpectFile(bad);
    Prompts.ExpectMessage(PromptKind::Confirmation,
                          "Replace the Tags of this configuration with the Tags of the file?\r\n"
                          "Yes replaces them, No adds the file's Tags after them.",
                          PromptAnswer::No);
    Prompts.ExpectMessage(PromptKind::Error, "No Tags have been imported:\r\nLine 2: Tag must be Read Only.");
    importCsv->trigger();
    Update();
    EXPECT_EQ(tags->topLevelItemCount(), 2);

    const QString exported = dir.filePath("out.csv");
    Prompts.ExpectFile(exported);
    exportCsv->trigger();
    std::ifstream in(exported.toStdString(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // Export writes commas instead of semicolons and pads the address to "00000", though the file
    // imported "0". It starts with the same three leading bytes as the good import file.
    EXPECT_NE(text.find("\r\nIN2,Kavro Input,0,IR,00000,Single bit,2,Yes,"), std::string::npos) << text;
    // This fails if any queued dialog, file or message expectation was never consumed.
    Prompts.VerifyDone();
}

}  // namespace
}  // namespace qvs::app::testing
