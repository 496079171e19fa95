// Sending a Modbus document to a kavro-sim gateway and getting one back, through the main
// window's actions and the transfer dialog, with every question and notice on the way.
#include "config/config_documents.h"
#include "config/config_window_texts.h"
#include "config/modbus_config_window.h"
#include "config/transfer_dialog.h"
#include "sample_configs.h"
#include "sim_window_fixture.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace qvs::app::testing {
namespace {

// MACs of two demo-plant gateways in kavro-sim; the tests connect to them and read their request
// journals by MAC.
constexpr const char* kModbusMac = "00:60:35:0A:00:01";    // Kavro-10-MB 2.0.7-R, password admin
constexpr const char* kOldModbusMac = "00:60:35:0A:00:02"; // Kavro-1C-MB 2.0.5, no password

// Each test gets a freshly restarted simulator and a window with the configuration document kinds
// registered, so NewDocument can create Modbus documents.
class ConfigTransferWindowTest : public SimWindowTest {
protected:
    void SetUp() override
    {
        RestartSim();  // every test starts from the demo plant as shipped
        SimWindowTest::SetUp();
        RegisterConfigDocuments(Registry, Prompts, *Window, Window->ConfigHistory());
    }

    // Opens a Modbus document in the window, fills it with the given configuration and lets
    // pending events run before returning it.
    TMDIModbusConfig* NewModbus(const TModbusKavroConfig& config)
    {
        auto* doc = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
        doc->SetAllConfig(config);
        Update();
        return doc;
    }

    // The transfer dialog: its title, its run to the end, the status it ends on, then Close by a
    // click or, Close being the default button once the run is over, by a key.
    void ExpectTransfer(const QString& title, bool completes, Qt::Key closeKey = Qt::Key_unknown)
    {
        // The handler runs while the dialog is open: it waits up to 30 seconds for Close to become
        // enabled, which marks the end of the run, then checks that Retry is enabled only for a
        // failed run.
        Prompts.ExpectDialog("TfrmTransferModbusConfig", [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), title.toStdString());
            auto* close = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(WaitFor([&] { return close->isEnabled(); }, 30000)) << "the run did not end";
            EXPECT_EQ(dialog.findChild<QPushButton*>("btnRetry")->isEnabled(), !completes);
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            EXPECT_EQ(status->textFormat(), Qt::PlainText);
            EXPECT_TRUE(close->isDefault());
            if (completes) {
                EXPECT_EQ(status->text().toStdString(), "TRANSFER COMPLETED!");
                auto* bar = dialog.findChild<QProgressBar*>("prgProgress");
                EXPECT_GT(bar->maximum(), 12);
                // The bar shows "N of N" for its own maximum; for a maximum of 14 that is "14 of
                // 14".
                EXPECT_EQ(bar->text(), QString("%1 of %1").arg(bar->maximum()));
                // The status blinks and keeps its place while hidden: nothing else moves.
                auto& transfer = static_cast<TfrmTransferConfig&>(dialog);
                EXPECT_TRUE(transfer.BlinkTimer().isActive());
                const bool visible = status->isVisible();
                // PlacesExcept collects the rectangles of the dialog's other widgets; the same
                // list before and after one blink shows that the hidden status keeps its space.
                const QList<QRect> places = PlacesExcept(dialog, status);
                // Calls the blink handler once by hand instead of waiting for the timer; one call
                // must flip the status's visibility.
                transfer.TimerBlinkTimer();
                EXPECT_NE(status->isVisible(), visible);
                EXPECT_EQ(places, PlacesExcept(dialog, status));
                status->setVisible(true);  // for the picture
            }
            SavePicture(dialog, completes ? "transfer_completed" : "transfer_failed");
            // Key_unknown, the default, means a click on Close; otherwise the key goes to the
            // dialog, where Return reaches the default button Close.
            if (closeKey == Qt::Key_unknown)
                close->click();
            else
                QTest::keyClick(&dialog, closeKey);
            EXPECT_FALSE(dialog.isVisible());
            // The dialog's result becomes the answer of the scripted dialog.
            return dialog.result();
        });
    }

    // Queues the answer to the warning shown before a send goes to the gateway.
    void ExpectOverwriteQuestion(PromptAnswer answer)
    {
        Prompts.ExpectMessage(PromptKind::Warning, texts::modbus_document::kSendQuestion, answer);
    }

    // Keeps the requests of one command, matched as the name followed by "(", so "SET" does not
    // also match "SETSMTP(...)".
    static QList<QByteArray> StartingWith(const QList<QByteArray>& requests, const QByteArray& command)
    {
        QList<QByteArray> found;
        for (const QByteArray& request : requests)
            if (request.startsWith(command + "("))
                found << request;
        return found;
    }
};

// A round trip: the send asks the overwrite question, sends the sample SMTP line, one ADDTAG per
// tag and ends on RESET; the get then opens a second, unsaved document equal to the sent one.
TEST_F(ConfigTransferWindowTest, SendThenGetGivesTheDocumentBack)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    TMDIModbusConfig* sent = NewModbus(test::SampleModbus());
    const QString title = sent->windowTitle();
    ExpectOverwriteQuestion(PromptAnswer::Yes);
    // Return closes through Close, the default button once the run is over.
    ExpectTransfer("Send Configuration To Kavro Modbus", true, Qt::Key_Return);
    Trigger("ConfigurationSendToKavro");
    EXPECT_EQ(sent->windowTitle(), title);  // sending leaves the document as it was

    const QList<QByteArray> requests = Requests(kModbusMac);
    EXPECT_EQ(StartingWith(requests, "SETSMTP"), QList<QByteArray>{test::kSampleSmtp});
    EXPECT_EQ(StartingWith(requests, "ADDTAG").size(), sent->Content().GetTagCount());
    EXPECT_EQ(requests.last(), "RESET();");

    // Escape closes this second dialog, so both key paths are covered.
    ExpectTransfer("Get Configuration From Kavro Modbus", true, Qt::Key_Escape);
    Trigger("ConfigurationGetFromKavro");
    auto* got = qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    ASSERT_NE(got, nullptr);
    ASSERT_NE(got, sent);
    EXPECT_FALSE(got->Saved());
    // The got document takes the next numbered name, and the trailing "*" marks it unsaved.
    EXPECT_EQ(got->windowTitle().toStdString(), "Kavro Modbus Configuration - noname2.kvr*");
    EXPECT_TRUE(got->GetAllConfig() == sent->GetAllConfig()) << "the document got back differs from the one sent";
}

// The 2.0.5 gateway has no authenticated relay: the no-feature dialog is answered, and the SETSMTP
// it receives carries AUTH=0 with empty user and password, though the sample asks for
// authentication.
TEST_F(ConfigTransferWindowTest, OldFirmwareIsToldAndGetsNoAuthentication)
{
    ConnectTo(kOldModbusMac, "", "Kavro-1C-MB");
    NewModbus(test::SampleModbus());  // relay with authentication
    Prompts.ExpectDialog("frmNoFeature", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Unsupported feature");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblFeature")->text(), "SMTP relay not authenticated");
        Click(dialog, "btnClose");
        return dialog.result();
    });
    ExpectOverwriteQuestion(PromptAnswer::Yes);
    ExpectTransfer("Send Configuration To Kavro Modbus", true);
    Trigger("ConfigurationSendToKavro");
    EXPECT_EQ(StartingWith(Requests(kOldModbusMac), "SETSMTP"),
              QList<QByteArray>{"SETSMTP(ENABLE=1,SERVER=smtp.plant.local,TIMEOUT=30,RETRIES=3,RETRYINT=15,"
                                "FROM=kavro@plant.local,AUTH=0,USER=,PASS=,);"});
}

// Two sends that must stop before any request: a No to the overwrite question, and a document with
// no SMTP server, refused with an error that also switches the document to its e-mail page.
TEST_F(ConfigTransferWindowTest, NothingIsSentWhenRefusedOrInvalid)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    const qsizetype before = Requests(kModbusMac).size();

    NewModbus(test::SampleModbus());
    ExpectOverwriteQuestion(PromptAnswer::No);
    Trigger("ConfigurationSendToKavro");

    TModbusKavroConfig noServer = test::SampleModbus();
    noServer.Email.Server.clear();
    TMDIModbusConfig* invalid = NewModbus(noServer);
    Prompts.ExpectMessage(PromptKind::Error, "Invalid SMTP Server.");
    Trigger("ConfigurationSendToKavro");
    EXPECT_EQ(invalid->findChild<QTabWidget*>("pgcConfig")->currentIndex(), 1);  // the e-mail page

    // The gateway's journal has not grown, so neither attempt reached it.
    EXPECT_EQ(Requests(kModbusMac).size(), before);
}

TEST_F(ConfigTransferWindowTest, FailedGetStillFillsAnUnsavedDocument)
{
    ConnectTo(kModbusMac, "admin", "Kavro-10-MB");
    // The simulator closes the connection on GETSMTP for this gateway only, so the get breaks off
    // partway through.
    ArmFault(QByteArray("http,GETSMTP,close,gw=") + kModbusMac);
    ExpectTransfer("Get Configuration From Kavro Modbus", false);
    // The failure gives two errors in turn: the no-response notice, then the transfer's own
    // failure message.
    Prompts.ExpectMessage(PromptKind::Error, "No Response from Device. Check the connection and try again.");
    Prompts.ExpectMessage(PromptKind::Error, "Configuration Transfer was unable to complete.");
    Trigger("ConfigurationGetFromKavro");
    auto* got = qobject_cast<TMDIModbusConfig*>(Window->ActiveDocument());
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->Saved());
    EXPECT_EQ(got->Content().GetTagCount(), 6);  // the demo gateway's count, the tags left blank
    EXPECT_EQ(StartingWith(Requests(kModbusMac), "RUN").size(), 0);  // the run ended at GETSMTP
}

}  // namespace
}  // namespace qvs::app::testing
