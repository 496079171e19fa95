// The web-site transfer dialog against kavro-sim's FTP server, offscreen: driven through the
// interface the web-site document calls, with the scripted prompts.
#include "site/site_transfer_dialog.h"

#include "gateway_exchange.h"
#include "kavro_site.h"
#include "site/file_viewer.h"
#include "site/site_window.h"

#include "app_fakes.h"
#include "scripted_prompts.h"
#include "sim_test_helpers.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>

namespace qvs::app {
namespace {

using testing::ScriptedPrompts;
using testing::WaitFor;

// The bytes are seeded pseudo-random: a Mersenne Twister with seed 3, keeping the low byte of each
// draw. Every call and run therefore gives the same content, and Package(100) is the first 100
// bytes of Package(200000).
QByteArray Package(int size)
{
    std::mt19937 generator(3);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}

QString TextOf(QDialog& dialog, const char* label)
{
    return dialog.findChild<QLabel*>(label)->text();
}

// The one push button that reads "&Cancel" while the transfer runs and "&Close" once it is over.
QPushButton* Button(QDialog& dialog)
{
    return dialog.findChild<QPushButton*>("btnCancel");
}

// Members are built in declaration order. The simulator starts first, and m_dialog comes after the
// prompts, options and runner it is given.
class SiteTransferDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device describes the simulator's log gateway. Its IP field holds the loopback host
        // of that gateway's web server, and the dialog is pointed at the gateway's FTP port.
        ASSERT_TRUE(m_sim.Started()) << m_sim.Error().toStdString();
        const test::SimGateway& gateway = m_sim.GatewayByMac(test::kModbusLogMac);
        m_device.Name = "Kavro-10-MB";
        m_device.Host = "boiler-room";
        m_device.MAC = gateway.Mac.toStdString();
        m_device.Version = "2.0.7";
        m_device.IP = gateway.Host.toStdString();  // 127.0.0.1:port of its web server
        m_device.User = "admin";
        m_device.Password = "admin";
        m_dialog.SetFtpPort(gateway.Ftp);
    }
    // The test fails if a scripted dialog or message was never used.
    void TearDown() override { m_prompts.VerifyDone(); }

    // The FTP commands the simulator journaled, in the order received.
    std::vector<std::string> FtpLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : test::JournalEntries(m_sim, "ftp"))
            lines.push_back(entry.value("body").toString().toStdString());
        return lines;
    }

    // The dialog runs to its end; the script checks it there and closes it, with a click or,
    // "&Close" being the default button once the transfer is over, with a key.
    void ExpectRunToEnd(const QString& picture, const std::function<void(QDialog&)>& check,
                        Qt::Key closeKey = Qt::Key_unknown)
    {
        // The script runs once the dialog is shown, while SendSite or GetSite is still blocked in
        // it. It waits up to 30 s for the transfer to end and the button to read "&Close", then
        // runs the check. A picture is saved only when a name is given, and the dialog must be
        // hidden after closing.
        m_prompts.ExpectDialog("TfrmTransferSite", [=, this](QDialog& dialog) {
            EXPECT_TRUE(WaitFor([&] { return !m_dialog.Running() && Button(dialog)->text() == "&Close"; }, 30000));
            EXPECT_TRUE(Button(dialog)->isDefault());
            check(dialog);
            if (!picture.isEmpty())
                SavePicture(dialog, picture);
            if (closeKey == Qt::Key_unknown)
                Button(dialog)->click();
            else
                QTest::keyClick(&dialog, closeKey);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        });
    }

    test::SimProcess m_sim{{"--demo"}};
    ScriptedPrompts m_prompts;
    testing::MemoryOptions m_options;
    GatewayRunner m_runner{std::make_unique<GatewayExchange>()};
    TfrmTransferSite m_dialog{m_prompts, m_options, m_runner};
    TDeviceData m_device;
};

TEST_F(SiteTransferDialog, SendThenGetShowTheirTextsAndCarryThePackage)
{
    // 200000 bytes, so the progress texts below read "200000 of 200000".
    const QByteArray package = Package(200000);
    ExpectRunToEnd("site_transfer_sent", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Send Web Site to Kavro");
        EXPECT_EQ(TextOf(dialog, "lblDescription"), "Send File To Kavro FTP Server...");
        EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER COMPLETED!");
        EXPECT_EQ(TextOf(dialog, "lblProgress"), "Progress: 200000 of 200000 bytes");
        // Two decimals are required, with either separator, since the decimal mark depends on the
        // locale.
        EXPECT_TRUE(QRegularExpression("^Transfer Rate: [0-9]+[.,][0-9]{2} KB/s$").match(TextOf(dialog, "lblRate")).hasMatch())
            << TextOf(dialog, "lblRate").toStdString();
        EXPECT_EQ(dialog.findChild<QProgressBar*>("prgProgress")->maximum(), 200000);
        EXPECT_EQ(dialog.findChild<QProgressBar*>("prgProgress")->value(), 200000);
        EXPECT_EQ(dialog.findChild<QProgressBar*>("prgProgress")->text(), "200000 of 200000 bytes");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblStatus")->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtDevice")->text(), "Kavro-10-MB");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtMAC")->text(), "00:60:35:0A:00:01");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtRemoteIP")->text(), "");
        // The final status blinks every 500 ms.
        EXPECT_TRUE(m_dialog.BlinkTimer().isActive());
        EXPECT_EQ(m_dialog.BlinkTimer().interval(), 500);
        // It keeps its place while hidden: nothing else in the dialog moves.
        auto* status = dialog.findChild<QLabel*>("lblStatus");
        const bool visible = status->isVisible();
        const QList<QRect> places = testing::PlacesExcept(dialog, status);
        // The blink slot is called directly, not waited for, so the check does not depend on
        // timing. The second call toggles visibility back.
        m_dialog.TimerBlinkTimer();
        EXPECT_NE(status->isVisible(), visible);
        EXPECT_EQ(places, testing::PlacesExcept(dialog, status));
        m_dialog.TimerBlinkTimer();
        status->setVisible(true);  // for the picture
    }, Qt::Key_Return);
    // SendSite runs the dialog modally, and the script above closes it with Return. By then the
    // blink timer must have stopped.
    EXPECT_TRUE(m_dialog.SendSite(m_device, package));
    EXPECT_FALSE(m_dialog.BlinkTimer().isActive()) << "closing stops the blinking";
    const auto lines = FtpLines();
    ASSERT_GE(lines.size(), 5u);
    // The fifth FTP command journaled must be the upload, stored as userpage.kwp.
    EXPECT_EQ(lines[4], "STOR userpage.kwp");

    ExpectRunToEnd("site_transfer_got", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Get Web Site from Kavro");
        EXPECT_EQ(TextOf(dialog, "lblDescription"), "Get File From Kavro FTP Server...");
        EXPECT_EQ(TextOf(dialog, "lblProgress"), "Progress: 200000 of 200000 bytes")
            << "the expected size read from the gateway's listing";
    }, Qt::Key_Escape);
    const std::optional<QByteArray> got = m_dialog.GetSite(m_device);
    ASSERT_TRUE(got.has_value());
    // Getting the site back returns exactly the bytes that were sent.
    EXPECT_EQ(*got, package);
}

// End to end: a page added to a web-site document and sent is what the gateway's web server
// serves; a new document gets it back.
TEST_F(SiteTransferDialog, TheWebSiteDocumentSendsAndGetsThroughTheDialog)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("boiler.htm");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Boiler room</body></html>");
    }
    TfrmFileViewer viewer;
    // The document uses the fixture's dialog for its transfers, so the scripts below drive it.
    auto* document = new TMDISite(m_prompts, TSiteDocumentTools{viewer, &m_dialog});
    document->New("noname1.kwp");
    document->show();
    // The scripted file prompt answers AddFile with the page written above.
    m_prompts.ExpectFiles({page});
    document->AddFile();
    // Sending first asks for confirmation, answered Yes. Only then does the transfer dialog run.
    m_prompts.ExpectMessage(PromptKind::Warning,
                            "Sending this Web Site to Kavro will overwrite current Device Web Site.\r\n"
                            "Are you sure to Send this Web Site to Connected Kavro?",
                            PromptAnswer::Yes);
    ExpectRunToEnd({}, [](QDialog& dialog) { EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER COMPLETED!"); });
    EXPECT_TRUE(document->SendToKavro(m_device));
    // The page is then served by the gateway's web server under its own file name.
    const auto served = test::HttpGet("127.0.0.1", m_sim.GatewayByMac(test::kModbusLogMac).Http, "/boiler.htm");
    EXPECT_EQ(served.Status, 200);
    EXPECT_EQ(served.Body, "<html><body>Boiler room</body></html>");

    auto* fetched = new TMDISite(m_prompts, TSiteDocumentTools{viewer, &m_dialog});
    fetched->New("noname2.kwp");
    fetched->show();
    ExpectRunToEnd({}, [](QDialog& dialog) { EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER COMPLETED!"); });
    EXPECT_TRUE(fetched->GetFromKavro(m_device));
    // A new document filled by GetFromKavro holds the same package bytes as the one that was sent.
    EXPECT_EQ(fetched->Package().Bytes(), document->Package().Bytes());
    // Both documents are unsaved, so closing each one asks to save, answered No. section('/', -1)
    // keeps the last path part; for example, "/tmp/d/noname1.kwp" gives "noname1.kwp".
    for (TMDISite* open : {document, fetched}) {
        m_prompts.ExpectMessage(PromptKind::Confirmation,
                                "File \"" + open->FileName().section('/', -1) + "\" has Changed. Save this file?",
                                PromptAnswer::No);
        open->close();
        // Events are processed so each close finishes before the next prompt is expected.
        QCoreApplication::processEvents();
    }
}

TEST_F(SiteTransferDialog, AWrongPasswordShowsTheConnectionErrorAndNothingComesBack)
{
    m_device.Password = "wrong";
    // On a refused login the status shows the error, the progress text stays empty and the rate
    // reads zero.
    ExpectRunToEnd("site_transfer_error", [&](QDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER ERROR!");
        EXPECT_EQ(TextOf(dialog, "lblProgress"), "");
        EXPECT_EQ(TextOf(dialog, "lblRate"), "Transfer Rate: 0.00 KB/s");
    });
    m_prompts.ExpectMessage(PromptKind::Error,
                            "Error while trying to connect to Kavro FTP Server.\r\nVerify connection or wait for "
                            "Kavro to establish the connection.");
    // GetSite returns no bytes at all, rather than an empty package.
    EXPECT_EQ(m_dialog.GetSite(m_device), std::nullopt);
}

TEST_F(SiteTransferDialog, APasswordHoldingALineBreakIsRefusedWithItsOwnMessageBeforeConnecting)
{
    // The password carries a CR LF pair.
    m_device.Password = "admin\r\nDELE userpage.kwp";
    ExpectRunToEnd("", [&](QDialog& dialog) { EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER ERROR!"); });
    m_prompts.ExpectMessage(PromptKind::Error,
                            "The gateway's password holds a line break or a NUL character, which cannot be sent in "
                            "an FTP command. Nothing was sent.");
    EXPECT_FALSE(m_dialog.SendSite(m_device, Package(100)));
    // The simulator's journal holds no FTP command, so nothing reached the FTP server.
    EXPECT_TRUE(FtpLines().empty());
}

// Cancel while the data flows slowly (more of it than the sockets' buffers hold, so it is still
// being sent): the dialog sends ABOR and closes with Cancel; the
// transfer ran on another thread, so the window kept answering all along.
TEST_F(SiteTransferDialog, CancelDuringTheTransferAbortsAndCloses)
{
    // The simulator's fault rule throttles STOR. With 1500000 bytes, far more than the socket
    // buffers hold, the upload is still running when Cancel is pressed.
    ASSERT_EQ(test::Control(m_sim, "POST", "/fault", "ftp,STOR,rate=20000").Status, 200);
    m_prompts.ExpectDialog("TfrmTransferSite", [&](QDialog& dialog) {
        EXPECT_EQ(Button(dialog)->text(), "&Cancel");
        // The script waits until the transfer is busy and progress has been reported, so Cancel
        // lands mid-transfer.
        EXPECT_TRUE(WaitFor([&] { return m_dialog.Busy() && !TextOf(dialog, "lblProgress").isEmpty(); }, 30000));
        EXPECT_EQ(TextOf(dialog, "lblStatus"), "Sending File...");
        EXPECT_TRUE(m_runner.Busy()) << "the transfer is a job of the gateway runner";
        Button(dialog)->click();
        // After Cancel, the dialog hides on its own once the abort is done, and the status reads
        // cancelled.
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }, 30000)) << "the dialog closes once aborted";
        EXPECT_EQ(TextOf(dialog, "lblStatus"), "TRANSFER CANCELED!");
        return dialog.result();
    });
    EXPECT_FALSE(m_dialog.SendSite(m_device, Package(1500000)));
    EXPECT_TRUE(m_dialog.Canceled());
    // A cancelled send returns false, marks the dialog Canceled and leaves it Rejected. ABOR must
    // appear among the journaled FTP commands.
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    const auto lines = FtpLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ABOR"), lines.end()) << ::testing::PrintToString(lines);
}

TEST_F(SiteTransferDialog, CancelWhileConnectingClosesWithoutTheErrorMessage)
{
    // A remote gateway behind an FTP proxy that accepts and never answers.
    QTcpServer silent;
    // The local server accepts connections but never reads or answers, so the FTP greeting never
    // arrives.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    testing::MemoryOptions options;
    options.Stored.Ftp.Enabled = true;
    options.Stored.Ftp.Server = "127.0.0.1";
    options.Stored.Ftp.Port = silent.serverPort();
    // A separate dialog is built with FTP proxy options pointing at the silent server. The device
    // is given a remote host, as the test's own comment describes.
    TfrmTransferSite dialog(m_prompts, options, m_runner);
    m_device.RemoteHost = "gw.example";
    m_prompts.ExpectDialog("TfrmTransferSite", [&](QDialog& shown) {
        EXPECT_TRUE(WaitFor([&] {
            return silent.hasPendingConnections() && TextOf(shown, "lblStatus") == "Connecting to FTP Server...";
        }, 30000));
        Button(shown)->click();
        EXPECT_TRUE(WaitFor([&] { return !shown.isVisible(); }, 30000));
        return shown.result();
    });
    // A one-byte package is enough, since the transfer never gets past connecting. No error
    // message is scripted for this case.
    EXPECT_FALSE(dialog.SendSite(m_device, "x"));
    EXPECT_TRUE(dialog.Canceled());
}

}  // namespace
}  // namespace qvs::app
