// The configuration history of the windows against kavro-sim: the comparison of a document with
// the connected gateway, the history kept by every Send and Get of the window, the history window,
// and the safety net that reads the gateway before a send.
#include "config/config_documents.h"
#include "config/config_window_texts.h"
#include "config/modbus_config_window.h"
#include "config_flavours.h"
#include "config/compare_window.h"
#include "config/config_history.h"
#include "config/history_window.h"
#include "history_store.h"
#include "history_texts.h"
#include "sample_configs.h"
#include "sim_window_fixture.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace qvs::app::testing {
namespace {

constexpr const char* kModbusMac = "00:60:35:0A:00:01";  // Kavro-10-MB 2.0.7-R, password admin
constexpr const char* kGetTitle = "Get Configuration From Kavro Modbus";
constexpr const char* kSendTitle = "Send Configuration To Kavro Modbus";

// A row of a comparison tree that is marked: its name and how.
struct MarkedRow {
    QString Name;
    RowMark Mark;
    bool operator==(const MarkedRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MarkedRow& row)
{
    return out << row.Name.toStdString() << ":" << static_cast<int>(row.Mark);
}

std::vector<MarkedRow> Marked(QDialog& dialog, const char* tree)
{
    std::vector<MarkedRow> rows;
    auto* view = dialog.findChild<QTreeWidget*>(tree);
    EXPECT_NE(view, nullptr) << tree;
    if (!view)
        return rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        const auto mark = static_cast<RowMark>(item->data(3, Qt::UserRole).toInt());
        if (mark != RowMark::Equal)
            rows.push_back({item->text(0), mark});
    }
    return rows;
}

class HistoryWindowTest : public SimWindowTest {
protected:
    void SetUp() override
    {
        RestartSim();  // every test starts from the demo plant as shipped
        SimWindowTest::SetUp();
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
        ASSERT_TRUE(Folder.isValid());
        Root = Folder.path() + "/history";
        Window->ConfigHistory().SetRoot(Root);
    }

    // The transfer dialog, run to its end; whether it completed.
    void ExpectTransfer(const QString& title, bool completes = true)
    {
        Prompts.ExpectDialog(QString("TfrmTransferModbusConfig"), [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), title.toStdString());
            auto* close = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(WaitFor([&] { return close->isEnabled(); }, 30000)) << "the run did not end";
            EXPECT_EQ(dialog.findChild<QPushButton*>("btnRetry")->isEnabled(), !completes);
            close->click();
            return dialog.result();
        });
    }

    // Get From Kavro: the new document it fills.
    TMDIModbusConfig* GetDocument()
    {
        ExpectTransfer(kGetTitle);
        Trigger("ConfigurationGetFromKavro");
        return qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    }

    void SendDocument()
    {
        Prompts.ExpectMessage(PromptKind::Warning, texts::modbus_document::kSendQuestion, PromptAnswer::Yes);
        ExpectTransfer(kSendTitle);
        Trigger("ConfigurationSendToKavro");
    }

    std::vector<history::THistoryEntry> Entries()
    {
        history::THistoryStore store(Root.toStdString());
        return store.List(kModbusMac).Entries;
    }

    QTemporaryDir Folder;
    QString Root;
};

// The comparison of a document with the gateway it came from, after one change to the document:
// the count line and the rows marked, each in its part.
struct CompareCase {
    const char* Name;
    std::function<void(TModbusKavroConfig&)> Change;
    const char* Summary;
    std::vector<MarkedRow> Settings;
    std::vector<MarkedRow> Tags;
};

class CompareWithKavro : public HistoryWindowTest, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareWithKavro, MarksWhatDiffers)
{
    const CompareCase& c = GetParam();
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    TMDIModbusConfig* doc = GetDocument();
    ASSERT_NE(doc, nullptr);
    TModbusKavroConfig record = doc->GetAllConfig();
    ASSERT_EQ(record.TagCount, 6);
    c.Change(record);
    doc->SetAllConfig(record);

    ExpectTransfer(kGetTitle);
    Prompts.ExpectDialog("frmCompare", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("lblSummary")->text().toStdString(), c.Summary);
        EXPECT_EQ(Marked(dialog, "tvSettings"), c.Settings);
        EXPECT_EQ(Marked(dialog, "tvRecipients"), std::vector<MarkedRow>{});
        EXPECT_EQ(Marked(dialog, "tvTags"), c.Tags);
        auto* tags = dialog.findChild<QTreeWidget*>("tvTags");
        EXPECT_EQ(tags->headerItem()->text(1), "Document");
        EXPECT_EQ(tags->headerItem()->text(2), "Gateway");
        EXPECT_TRUE(dialog.findChild<QPushButton*>("btnOpenGateway")->isVisible());
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("ConfigurationCompareWithKavro");
    EXPECT_EQ(Window->ActiveDocument(), doc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareWithKavro,
    ::testing::Values(
        CompareCase{"Equal", [](TModbusKavroConfig&) {}, "The configurations are equal.", {}, {}},
        CompareCase{"OneSetting", [](TModbusKavroConfig& c) { c.BaudRate = c.BaudRate == 3 ? 4 : 3; },
                    "0 tags changed, 0 added, 0 removed; serial port differs; e-mail equal",
                    {{"BaudRate", RowMark::Changed}}, {}},
        CompareCase{"TagChanged", [](TModbusKavroConfig& c) { c.Tags[1].Address += 1; },
                    "1 tag changed, 0 added, 0 removed; serial port equal; e-mail equal", {},
                    {{"TEMP", RowMark::Changed}}},
        // The gateway has a tag the document has not: added on the gateway's side.
        CompareCase{"TagAdded", [](TModbusKavroConfig& c) { c.Tags[--c.TagCount] = {}; },
                    "0 tags changed, 1 added, 0 removed; serial port equal; e-mail equal", {},
                    {{"_ALARM", RowMark::Added}}},
        CompareCase{"TagRemoved",
                    [](TModbusKavroConfig& c) {
                        c.Tags[c.TagCount] = c.Tags[0];
                        c.Tags[c.TagCount++].Name = "EXTRA";
                    },
                    "0 tags changed, 0 added, 1 removed; serial port equal; e-mail equal", {},
                    {{"EXTRA", RowMark::Removed}}}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.Name); });

TEST_F(HistoryWindowTest, OpenGatewayButtonOpensWhatTheGatewayHolds)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    TMDIModbusConfig* doc = GetDocument();
    const TModbusKavroConfig gateway = doc->GetAllConfig();
    TModbusKavroConfig changed = gateway;
    changed.Email.Server = "other.plant.local";
    doc->SetAllConfig(changed);

    ExpectTransfer(kGetTitle);
    Prompts.ExpectDialog("frmCompare", [&](QDialog& dialog) {
        EXPECT_EQ(Marked(dialog, "tvSettings"), (std::vector<MarkedRow>{{"Email.Server", RowMark::Changed}}));
        Click(dialog, "btnOpenGateway");
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    Trigger("ConfigurationCompareWithKavro");
    auto* opened = qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, doc);
    EXPECT_FALSE(opened->Saved());
    EXPECT_TRUE(opened->GetAllConfig() == gateway);
}

// The marks of every kind at once, in a picture.
TEST_F(HistoryWindowTest, PictureOfTheComparisonWindow)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    TMDIModbusConfig* doc = GetDocument();
    TModbusKavroConfig record = doc->GetAllConfig();
    record.BaudRate = record.BaudRate == 3 ? 4 : 3;
    record.Tags[1].Address += 1;  // TEMP changed
    // DOOR moved down a place, EXTRA in its place: EXTRA removed, _ALARM added.
    record.Tags[5] = record.Tags[4];
    record.Tags[4] = record.Tags[0];
    record.Tags[4].Name = "EXTRA";
    doc->SetAllConfig(record);
    ExpectTransfer(kGetTitle);
    Prompts.ExpectDialog("frmCompare", [&](QDialog& dialog) {
        EXPECT_EQ(Marked(dialog, "tvTags"),
                  (std::vector<MarkedRow>{{"TEMP", RowMark::Changed}, {"EXTRA", RowMark::Removed},
                                          {"DOOR", RowMark::Moved}, {"_ALARM", RowMark::Added}}));
        dialog.resize(900, 720);
        SavePicture(dialog, "compare_window");
        EXPECT_EQ(CutCaptions(dialog), "");
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("ConfigurationCompareWithKavro");
}

TEST_F(HistoryWindowTest, WindowSendAndGetAreKeptWithTheirData)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    const test::SimGateway& gw = s_sim->GatewayByMac(kModbusMac);
    TMDIModbusConfig* got = GetDocument();
    ASSERT_NE(got, nullptr);
    std::vector<history::THistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Action, "get");
    EXPECT_EQ(entries[0].Model, "Kavro-10-MB");
    EXPECT_EQ(entries[0].Firmware, Window->ConnectedDevice().Version);  // as the connect check reads it
    EXPECT_EQ(entries[0].Host, gw.Host.toStdString());
    EXPECT_EQ(entries[0].TagCount, 6);

    auto* sent = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
    sent->SetAllConfig(test::SampleModbus());
    SendDocument();
    entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Action, "send");  // newest first
    EXPECT_EQ(entries[0].TagCount, test::SampleModbus().TagCount);
    // What was kept is what went to the gateway.
    history::THistoryStore store(Root.toStdString());
    const history::TEntryRead read = store.Read(kModbusMac, entries[0]);
    ASSERT_TRUE(read.Kvr) << read.Error;
    const auto kept = OpenConfigText(*read.Kvr, "kept.kvr");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(std::get<TModbusKavroConfig>(GetAllConfigOf(*kept)) == sent->GetAllConfig());
}

// The history window lists newest first and sorts by a column; Compare sets an entry beside the
// active document, Open makes it a new unsaved document named after it.
TEST_F(HistoryWindowTest, HistoryWindowComparesAndOpensEntries)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    TMDIModbusConfig* got = GetDocument();
    const TModbusKavroConfig gateway = got->GetAllConfig();
    auto* sent = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
    sent->SetAllConfig(test::SampleModbus());
    SendDocument();
    const std::vector<history::THistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);

    Prompts.ExpectDialog("frmHistory", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), std::string("History of Kavro-10-MB/") + kModbusMac);
        auto* list = dialog.findChild<QTreeWidget*>("lstEntries");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "send");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "get");
        EXPECT_TRUE(dialog.findChild<QPushButton*>("btnCompareKavro")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("chkKeepBeforeSend")->isChecked());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));  // framed by the window manager first
        SavePicture(dialog, "history_window");
        EXPECT_EQ(CutCaptions(dialog), "");
        // Sorted by a column: the tag count as a number, fewest first (the sample's five), then by action.
        list->header()->setSortIndicator(5, Qt::AscendingOrder);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "send");
        list->header()->setSortIndicator(1, Qt::AscendingOrder);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "get");
        list->setCurrentItem(list->topLevelItem(0));
        Click(dialog, "btnCompare");  // with the sent document, the active one
        Click(dialog, "btnOpen");
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    Prompts.ExpectDialog("frmCompare", [&](QDialog& dialog) {
        EXPECT_NE(dialog.findChild<QLabel*>("lblSummary")->text(), "The configurations are equal.");
        auto* tags = dialog.findChild<QTreeWidget*>("tvTags");
        EXPECT_EQ(tags->headerItem()->text(1), "Document");
        EXPECT_TRUE(tags->headerItem()->text(2).startsWith("History: ")) << tags->headerItem()->text(2).toStdString();
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnOpenGateway")->isVisible());
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("DevicesHistory");
    auto* opened = qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, sent);
    EXPECT_FALSE(opened->Saved());
    EXPECT_EQ(opened->windowTitle().toStdString(),
              "Kavro Modbus Configuration - " + entries[1].Id + ".kvr*");
    EXPECT_TRUE(opened->GetAllConfig() == gateway);
}

// An entry compared with the gateway it was sent to: equal, and the read is one more entry, listed
// at once.
TEST_F(HistoryWindowTest, EntryComparedWithTheGatewayItWasSentTo)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    auto* sent = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
    sent->SetAllConfig(test::SampleModbus());
    SendDocument();

    Prompts.ExpectDialog("frmHistory", [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("lstEntries");
        EXPECT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        Click(dialog, "btnCompareKavro");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "get");
        Click(dialog, "btnClose");
        return dialog.result();
    });
    ExpectTransfer(kGetTitle);
    Prompts.ExpectDialog("frmCompare", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("lblSummary")->text(), "The configurations are equal.");
        auto* settings = dialog.findChild<QTreeWidget*>("tvSettings");
        EXPECT_TRUE(settings->headerItem()->text(1).startsWith("History: ")) << settings->headerItem()->text(1).toStdString();
        EXPECT_EQ(settings->headerItem()->text(2), "Gateway");
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("DevicesHistory");
}

// Without a connection to the gateway, its entries are not compared with it.
TEST_F(HistoryWindowTest, CompareWithKavroWaitsForAConnectionToThatGateway)
{
    ListGateway(kModbusMac);
    Prompts.ExpectDialog("frmHistory", [&](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QLabel*>("lblEmpty")->isVisible());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnCompareKavro")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnOpen")->isEnabled());
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("DevicesHistory");
}

// With the safety net on, a send reads the gateway first and keeps what it held as "before
// send"; the send that follows is the same sequence as without it.
TEST_F(HistoryWindowTest, SafetyNetGetsThenSendsUnchanged)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    auto* doc = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
    doc->SetAllConfig(test::SampleModbus());

    qsizetype before = Requests(kModbusMac).size();
    SendDocument();
    const QList<QByteArray> plainSend = Requests(kModbusMac).mid(before);
    before = Requests(kModbusMac).size();
    GetDocument();
    const QList<QByteArray> plainGet = Requests(kModbusMac).mid(before);
    ASSERT_FALSE(plainSend.isEmpty());
    ASSERT_FALSE(plainGet.isEmpty());

    // Turned on in the history window, and remembered.
    Prompts.ExpectDialog("frmHistory", [&](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("chkKeepBeforeSend")->click();
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Trigger("DevicesHistory");
    EXPECT_TRUE(Options.KeepBeforeSend);

    auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);  // the sample's document again
    Update();
    ASSERT_EQ(Window->ActiveDocument(), doc);
    before = Requests(kModbusMac).size();
    Prompts.ExpectMessage(PromptKind::Warning, texts::modbus_document::kSendQuestion, PromptAnswer::Yes);
    ExpectTransfer(kGetTitle);
    ExpectTransfer(kSendTitle);
    Trigger("ConfigurationSendToKavro");
    EXPECT_EQ(Requests(kModbusMac).mid(before), plainGet + plainSend);

    const std::vector<history::THistoryEntry> entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].Action, "send");
    EXPECT_EQ(entries[1].Action, "before send");
    EXPECT_EQ(entries[1].TagCount, test::SampleModbus().TagCount);  // what the first send left there
}

// A history that cannot be written warns once and leaves every transfer as it was.
TEST_F(HistoryWindowTest, UnwritableHistoryWarnsOnceAndTransfersStillComplete)
{
    QFile blocker(Root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the history's folder would go
    blocker.close();
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    ExpectTransfer(kGetTitle);
    Prompts.ExpectMessageMatching(PromptKind::Warning, "The configuration could not be kept in the history.*");
    Trigger("ConfigurationGetFromKavro");
    ASSERT_NE(Window->ActiveDocument(), nullptr);
    ExpectTransfer(kGetTitle);  // no second warning
    Trigger("ConfigurationGetFromKavro");
}

}  // namespace
}  // namespace qvs::app::testing
