// A Hostlink and a DF1 document filled through their windows and tag editors, saved, opened
// again as the command line opens a file, sent to a kavro-sim gateway of their flavour and got
// back: every step gives the same configuration.
#include "config/config_documents.h"
#include "config/config_window_texts.h"
#include "config/df1_config_window.h"
#include "config/hostlink_config_window.h"
#include "main/main_window_rules.h"
#include "sim_window_fixture.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <variant>

namespace qvs::app::testing {
namespace {

// One tag as the editor is filled: the entries of each page, in the order of the pages.
using EditorScript = std::function<void(QDialog&)>;

// Switches the tag editor to a page by index and processes events so that page's controls are live
// before the script types into them. In these scripts, page 1 holds write limits and read only,
// page 2 the alarms and page 3 the scaling.
void OnPage(QDialog& dialog, int page)
{
    Find<QTabWidget>(dialog, "pgcTag")->setCurrentIndex(page);
    QApplication::processEvents();
}

// One flavour's parameters. The kind picks the document type and which alternative of TKavroConfig
// the test reads. The mac and model name the simulator gateway and the connect message. The editor
// and transfer fields are dialog object names the prompts wait for, and word goes into the
// transfer titles.
struct FlavourCase {
    const char* name;
    DocumentKind kind;
    // The gateway that is listed, connected and whose request journal is read.
    const char* mac;
    const char* model;
    // Object name of the tag editor dialog expected once for each Add Tag.
    const char* editor;
    // Object name of the transfer dialog, the same for both Send and Get.
    const char* transfer;
    const char* word;
    // Run in order, one per Add Tag, so script i becomes Tags[i] in the checks.
    std::vector<EditorScript> tags;
    std::function<void(QWidget&)> serial;  // the flavour's own serial controls
    std::function<void(const TKavroConfig&)> check;  // what the editor made of the entries
};

// The Hostlink case leaves serial empty, so Fill sets only the shared serial controls.
FlavourCase Hostlink()
{
    // Positional aggregate initialisation in field order. The last three braces leave tags, serial
    // and check empty, and they are filled below.
    FlavourCase c{"Hostlink", DocumentKind::HostlinkConfig, "00:60:35:0A:00:03", "Kavro-10-HL",
                  "frmHostlinkTags", "TfrmTransferHostlinkConfig", "Hostlink", {}, {}, {}};
    c.tags.push_back([](QDialog& d) {  // a signed DM word with write limits and a value alarm
        Type(d, "txtTagName", "level");  // typed in lower case, kept in upper case
        Type(d, "txtUnitID", "3");
        Choose(d, "cboType", "Signed int");
        Choose(d, "cboHostlinkFunction", "DM");
        Type(d, "txtAddress", "100");
        // Write limits are on page 1, so the page must be shown before the entries are ticked.
        OnPage(d, 1);
        Tick(d, "chkWriteLimits");
        Type(d, "txtMinWrite", "-5");
        Type(d, "txtMaxWrite", "5");
        OnPage(d, 2);
        Tick(d, "chkAlarmEnable");
        Tick(d, "chkAlarmValue");
        Type(d, "txtLowestAlarm", "0");
        Type(d, "txtHighestAlarm", "10");
        Tick(d, "chkSendEMail");
    });
    c.tags.push_back([](QDialog& d) {  // a word bit with a negative-edge alarm
        Type(d, "txtTagName", "BIT4");
        Type(d, "txtUnitID", "0");
        Choose(d, "cboType", "Word bit");
        Choose(d, "cboHostlinkFunction", "HR");
        Type(d, "txtAddress", "12");
        Type(d, "txtBitPosition", "4");
        OnPage(d, 2);
        Tick(d, "chkAlarmEnable");
        // With the negative edge chosen, the check expects AlarmMin.AsDigital false and
        // AlarmMax.AsDigital true.
        Tick(d, "chkAlarmEdge");
        Tick(d, "rdoNegative");
    });
    // Only the source, name and bit are set. chkReadOnly is never ticked, so the check expects
    // ReadOnly false.
    c.tags.push_back([](QDialog& d) {  // a writable gateway output
        Choose(d, "cboSource", "Kavro Output");
        Type(d, "txtTagName", "OUT7");
        Type(d, "txtBitPosition", "7");
    });
    // BaudRate 4 and Parity 2 are the stored values for the "19200" and "Even" that Fill chooses.
    // RecipientCount 2 comes from the two addresses Fill adds.
    c.check = [](const TKavroConfig& config) {
        const auto& r = std::get<THostlinkKavroConfig>(config);
        EXPECT_EQ(r.BaudRate, 4);
        EXPECT_EQ(r.Parity, 2);
        EXPECT_TRUE(r.Email.Auth);
        EXPECT_EQ(r.Email.RecipientCount, 2);
        const THostlinkTagConfig& level = r.Tags[0];
        EXPECT_EQ(level.Name, "LEVEL");
        EXPECT_EQ(level.UnitId, 3);
        // 5 is what the editor stores for the "DM" choice made in the first script.
        EXPECT_EQ(level.RegisterTable, 5);
        EXPECT_EQ(level.Address, 100);
        // "Signed int" gives kKindInteger. The write minimum of -5 must keep its sign through
        // AsInteger.
        EXPECT_EQ(level.Kind, kKindInteger);
        EXPECT_EQ(level.WriteMin.AsInteger, -5);
        EXPECT_EQ(level.AlarmMax.AsInteger, 10);
        EXPECT_TRUE(level.AlarmEmail);
        const THostlinkTagConfig& bit = r.Tags[1];
        EXPECT_EQ(bit.Kind, kKindDigital);
        EXPECT_EQ(bit.BitPosition, 4);
        EXPECT_FALSE(bit.AlarmMin.AsDigital);
        EXPECT_TRUE(bit.AlarmMax.AsDigital);
        EXPECT_EQ(r.Tags[2].Source, kSourceKavroOutput);
        EXPECT_FALSE(r.Tags[2].ReadOnly);
    };
    return c;
}

// DF1 also drives its own serial controls, checked below as DataBits 7 and ErrorDetection 1.
FlavourCase DF1()
{
    FlavourCase c{"DF1", DocumentKind::DF1Config, "00:60:35:0A:00:05", "Kavro-10-DF1",
                  "frmDF1Tags", "TfrmTransferDF1Config", "DF1", {}, {}, {}};
    c.tags.push_back([](QDialog& d) {  // an integer file word with write limits
        Type(d, "txtTagName", "N7_0");
        Choose(d, "cboType", "Signed int");
        Choose(d, "cboFileType", "Integer (N)");
        Type(d, "txtFileNumber", "7");
        Type(d, "txtWordNumber", "0");
        OnPage(d, 1);
        Tick(d, "chkWriteLimits");
        Type(d, "txtMinWrite", "-5");
        Type(d, "txtMaxWrite", "5");
    });
    c.tags.push_back([](QDialog& d) {  // a scaled float with a value alarm
        Type(d, "txtTagName", "F8_3");
        Choose(d, "cboType", "Float");
        Choose(d, "cboFileType", "Float (F)");
        Type(d, "txtFileNumber", "8");
        Type(d, "txtWordNumber", "3");
        OnPage(d, 2);
        Tick(d, "chkAlarmEnable");
        Tick(d, "chkAlarmValue");
        Type(d, "txtLowestAlarm", "-1.5");
        Type(d, "txtHighestAlarm", "99.25");
        // Scaling is on page 3. FactorB 0.5 is checked below as a float.
        OnPage(d, 3);
        Choose(d, "cboScale", "Linear (Ax+B)");
        Type(d, "txtFactorA", "2");
        Type(d, "txtFactorB", "0.5");
    });
    c.tags.push_back([](QDialog& d) {  // a gateway input, read only
        Choose(d, "cboSource", "Kavro Input");
        Type(d, "txtTagName", "IN1");
        Type(d, "txtBitPosition", "1");
        OnPage(d, 1);
        Tick(d, "chkReadOnly");
    });
    c.check = [](const TKavroConfig& config) {
        const auto& r = std::get<TDF1KavroConfig>(config);
        EXPECT_EQ(r.DataBits, 7);
        EXPECT_EQ(r.Parity, 2) << "\"Even\" is the second item and stored as 2";
        EXPECT_EQ(r.ErrorDetection, 1);
        // 4 is what the editor stores for "Integer (N)". The input tag's script chooses no file
        // type, and the check expects 0 for it.
        EXPECT_EQ(r.Tags[0].FileType, 4);
        EXPECT_EQ(r.Tags[0].FileNumber, 7);
        EXPECT_EQ(r.Tags[0].WriteMax.AsInteger, 5);
        const TDF1TagConfig& f8 = r.Tags[1];
        EXPECT_EQ(f8.Kind, kKindFloat);
        EXPECT_EQ(f8.WordNumber, 3);
        // EXPECT_FLOAT_EQ is used because the alarm and factor values are stored as floats.
        EXPECT_FLOAT_EQ(f8.AlarmMin.AsFloat, -1.5f);
        EXPECT_FLOAT_EQ(f8.FactorB, 0.5f);
        EXPECT_TRUE(r.Tags[2].ReadOnly);
        EXPECT_EQ(r.Tags[2].FileType, 0);
    };
    // Called by Fill after the baud rate and parity are chosen, while the serial page is showing.
    c.serial = [](QWidget& doc) {
        Choose(doc, "cboDataBits", "7");
        Choose(doc, "cboErrorMethod", "BCC");
    };
    return c;
}

// The parameter is a factory function, so each run builds a fresh FlavourCase, with its
// std::function members, when the test starts.
class FlavourRoundTripTest : public SimWindowTest, public ::testing::WithParamInterface<FlavourCase (*)()> {
protected:
    void SetUp() override
    {
        RestartSim();  // the gateways hold the demo configuration
        SimWindowTest::SetUp();
        // Registers the configuration document kinds with the window made by the base SetUp, so
        // NewDocument and OpenFile can create Hostlink and DF1 documents.
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
    }

    // Refreshes the window so the action's enabled state is current before triggering it, then
    // refreshes again. A failed ASSERT here leaves only this helper, not the test.
    void Trigger(const char* action)
    {
        Update();
        ASSERT_TRUE(Enabled(action)) << action;
        Window->Action(action)->trigger();
        Update();
    }

    // Queues a handler for the next transfer dialog. The handler checks the title, waits up to 30
    // s for Close to enable, requires the completed status and closes the dialog. It captures by
    // copy because it runs after this function returns.
    void ExpectTransfer(const FlavourCase& c, const QString& title)
    {
        Prompts.ExpectDialog(c.transfer, [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), title.toStdString());
            auto* close = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(WaitFor([&] { return close->isEnabled(); }, 30000)) << "the run did not end";
            EXPECT_EQ(dialog.findChild<QLabel*>("lblStatus")->text().toStdString(), "TRANSFER COMPLETED!");
            close->click();
            return dialog.result();
        });
    }

    // The serial, e-mail and tag pages filled as a user fills them.
    void Fill(TMDIChild& doc, const FlavourCase& c)
    {
        // The pages are reached by index: 0 serial, 1 e-mail, 2 tags. Update follows each switch
        // so the page is shown before it is driven.
        auto* pages = Find<QTabWidget>(doc, "pgcConfig");
        pages->setCurrentIndex(0);
        Update();
        Choose(doc, "cboComType", "RS-485");
        Choose(doc, "cboBaudRate", "19200");
        Choose(doc, "cboParity", "Even");
        if (c.serial) c.serial(doc);
        Find<QSlider>(doc, "sldScanTime")->setValue(250);
        Find<QSlider>(doc, "sldMessageTout")->setValue(500);

        pages->setCurrentIndex(1);
        Update();
        Tick(doc, "chkEMailEnable");
        Type(doc, "txtEMailServer", "smtp.plant.local");
        Tick(doc, "chkAuth");
        Type(doc, "txtUser", "tech");
        // The same password is typed twice. The send is later checked for PASS=secret in SETSMTP.
        Type(doc, "txtPass1", "secret");
        Type(doc, "txtPass2", "secret");
        Type(doc, "txtEMailTimeout", "30");
        Type(doc, "txtEMailSender", "kavro@plant.local");
        // The frmEmail handler is queued before each click because the Add button opens that
        // dialog. The two addresses give RecipientCount 2.
        for (const char* address : {"ops@plant.local", "night@plant.local"}) {
            Prompts.ExpectDialog("frmEmail", [address](QDialog& dialog) {
                Type(dialog, "txtEMail", address);
                Click(dialog, "btnOk");
                return dialog.result();
            });
            Find<QPushButton>(doc, "btnEMailAdd")->click();
        }

        pages->setCurrentIndex(2);
        Update();
        // Each editor handler is queued before Trigger opens the editor. The script is captured by
        // copy because the handler runs later.
        for (const EditorScript& tag : c.tags) {
            Prompts.ExpectDialog(c.editor, [tag](QDialog& dialog) {
                tag(dialog);
                Click(dialog, "btnOk");
                return dialog.result();
            });
            Trigger("ConfigurationAddTag");
        }
    }
};

// Casts the document to the flavour's window type. On a mismatch it records a failure and returns
// a default configuration instead of dereferencing null.
template <class Window>
auto ConfigOf(TMDIChild* doc)
{
    auto* window = qobject_cast<Window*>(doc);
    EXPECT_NE(window, nullptr);
    // decltype is unevaluated, so naming window->GetAllConfig() with a null window is harmless.
    return window ? window->GetAllConfig() : decltype(window->GetAllConfig()){};
}

TEST_P(FlavourRoundTripTest, FilledSavedReopenedSentAndGotBackAlike)
{
    const FlavourCase c = GetParam()();
    SCOPED_TRACE(c.name);
    const bool hostlink = c.kind == DocumentKind::HostlinkConfig;
    // Wrapping the result in the TKavroConfig variant lets == compare like alternatives for either
    // flavour.
    const auto config = [&](TMDIChild* doc) -> TKavroConfig {
        if (hostlink) return ConfigOf<TMDIHostlinkConfig>(doc);
        return ConfigOf<TMDIDF1Config>(doc);
    };

    TMDIChild* filled = Window->NewDocument(c.kind);
    ASSERT_NE(filled, nullptr);
    Fill(*filled, c);
    // Stops here if any assertion inside Fill failed, since those assertions only returned from
    // Fill.
    ASSERT_FALSE(HasFailure());
    const TKavroConfig entered = config(filled);
    c.check(entered);
    const auto& tags = hostlink ? std::get<THostlinkKavroConfig>(entered).TagCount
                                : std::get<TDF1KavroConfig>(entered).TagCount;
    ASSERT_EQ(tags, 3);

    // The temporary folder and the saved file are removed when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath("plant.kvr");
    Prompts.ExpectFile(path);
    ASSERT_TRUE(filled->SaveAs());
    // The filled document is closed so that the active document after OpenFile can only be one
    // read from disk.
    filled->close();
    Update();

    // Opened again as the command line opens it: by content, into a document of its kind.
    const std::optional<QString> argument = FileToOpenAtStartup({path});
    ASSERT_TRUE(argument);
    Window->OpenFile(*argument);
    Update();
    TMDIChild* reopened = Window->ActiveDocument();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Kind(), c.kind);
    // A document read from its file counts as saved. The one got from the gateway, checked further
    // below, does not.
    EXPECT_TRUE(reopened->Saved());
    EXPECT_TRUE(config(reopened) == entered) << "the file read back differs from the document saved";

    ListGateway(c.mac);
    ExpectPassword("admin");
    // The text must match the window's information message exactly, with the model and MAC filled
    // in.
    Prompts.ExpectMessage(PromptKind::Information, QString("Succesfully Connected to %1/%2.").arg(c.model, c.mac));
    ASSERT_TRUE(Connect());

    // The send question from the Modbus document's texts is the same for these flavours and is
    // answered Yes.
    Prompts.ExpectMessage(PromptKind::Warning, texts::modbus_document::kSendQuestion, PromptAnswer::Yes);
    ExpectTransfer(c, QString("Send Configuration To Kavro %1").arg(c.word));
    Trigger("ConfigurationSendToKavro");

    // The gateway's journal: the whole sequence, the relay with its authentication (no firmware
    // condition outside Modbus), one tag command per tag.
    const QList<QByteArray> requests = Requests(c.mac);
    // Counts requests that begin with the command followed by "(", so a command name that is the
    // start of a longer one is not counted.
    auto count = [&](const QByteArray& command) {
        return std::count_if(requests.begin(), requests.end(),
                             [&](const QByteArray& r) { return r.startsWith(command + "("); });
    };
    EXPECT_EQ(count("STOP"), 1);
    EXPECT_EQ(count("SETCOM"), 1);
    EXPECT_EQ(count("SETTOO"), 5);
    EXPECT_EQ(count("DELALLTAG"), 1);
    // One ADDTAG for each of the three tags filled.
    EXPECT_EQ(count("ADDTAG"), 3);
    const auto smtp = std::find_if(requests.begin(), requests.end(), [](const QByteArray& r) { return r.startsWith("SETSMTP("); });
    ASSERT_NE(smtp, requests.end());
    EXPECT_TRUE(smtp->contains("AUTH=1,USER=tech,PASS=secret")) << smtp->toStdString();
    // The send sequence must end with RESET.
    EXPECT_EQ(requests.last(), "RESET();");

    ExpectTransfer(c, QString("Get Configuration From Kavro %1").arg(c.word));
    Trigger("ConfigurationGetFromKavro");
    TMDIChild* got = Window->ActiveDocument();
    ASSERT_NE(got, nullptr);
    // Get opens a new document rather than filling the reopened one.
    ASSERT_NE(got, reopened);
    EXPECT_EQ(got->Kind(), c.kind);
    EXPECT_FALSE(got->Saved());
    EXPECT_TRUE(config(got) == entered) << "the configuration got back differs from the one sent";
}

// Names each instance after its case, as "Hostlink" and "DF1". info.param() calls the factory
// again to read the name.
INSTANTIATE_TEST_SUITE_P(Flavours, FlavourRoundTripTest, ::testing::Values(&Hostlink, &DF1),
                         [](const auto& info) { return std::string(info.param().name); });

}  // namespace
}  // namespace qvs::app::testing
