// The gateways' FTP server: log-on, LIST, STOR and RETR of "userpage.kwp", ABOR, and
// the FTP faults.
#include "sim_test_helpers.h"

#include "ftp_test_client.h"

#include <QThread>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace qvs::test {
namespace {

// A web-site package with one file, laid out as the gateways keep it.
QByteArray Package(const QByteArray& name, const QByteArray& content)
{
    // The layout is an 8-byte head, one 26-byte entry and a 4-byte size before the content. The
    // head holds 1 and 1 at bytes 0 and 2 and the total length at byte 4. The entry holds the name
    // from byte 0 and the content size at byte 20. For example, "a.htm" with 3000 bytes gives a
    // total of 8+26+4+3000 = 3038.
    QByteArray header(8, '\0'), entry(26, '\0'), size(4, '\0');
    entry.replace(0, name.size(), name);
    qToLittleEndian<quint32>(quint32(content.size()), entry.data() + 20);
    qToLittleEndian<quint32>(quint32(content.size()), size.data());
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<qint16>(1, header.data() + 2);
    qToLittleEndian<quint32>(quint32(8 + 26 + 4 + content.size()), header.data() + 4);
    return header + entry + size + content;
}

// SetUp starts the demo plant before every test. Gw is the kModbusLogMac gateway. LogOn stops the
// test unless it gets greeting 220, log-on 230, and 200 for TYPE I, the standard FTP binary type.
class FtpTest : public ::testing::Test {
protected:
    void Start(const QStringList& extra = {})
    {
        sim = std::make_unique<SimProcess>(QStringList{"--demo"} + extra);
        ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
    }
    void SetUp() override { Start(); }
    const SimGateway& Gw() { return sim->GatewayByMac(kModbusLogMac); }
    void LogOn(FtpTestClient& ftp)
    {
        ASSERT_EQ(ftp.Connect("127.0.0.1", Gw().Ftp), 220);
        ASSERT_EQ(ftp.Login("admin", "admin"), 230);
        ASSERT_EQ(ReplyCode(ftp.Command("TYPE I")), 200);
    }
    std::unique_ptr<SimProcess> sim;
};

TEST_F(FtpTest, LogOnNeedsAdminAndTheAdministratorPassword)
{
    // Only the exact user name "admin" with the administrator password gets in, and the check is
    // case-sensitive. Each case uses a fresh connection.
    struct Case { const char* user; const char* password; int code; } cases[] = {
        {"admin", "admin", 230}, {"admin", "wrong", 530}, {"user", "admin", 530}, {"Admin", "admin", 530}};
    for (const auto& c : cases) {
        FtpTestClient ftp;
        ASSERT_EQ(ftp.Connect("127.0.0.1", Gw().Ftp), 220);
        EXPECT_EQ(ftp.Login(c.user, c.password), c.code) << c.user << "/" << c.password;
    }
}

TEST_F(FtpTest, CommandsOutOfOrderGetTheirErrorAndTheSessionGoesOn)
{
    FtpTestClient ftp;
    ASSERT_EQ(ftp.Connect("127.0.0.1", Gw().Ftp), 220);
    // PASS before USER gets 503, and commands before log-on get 530.
    EXPECT_EQ(ReplyCode(ftp.Command("PASS admin")), 503);
    EXPECT_EQ(ReplyCode(ftp.Command("RETR userpage.kwp")), 530);
    EXPECT_EQ(ReplyCode(ftp.Command("LIST")), 530);
    ASSERT_EQ(ftp.Login("admin", "admin"), 230);
    EXPECT_EQ(ReplyCode(ftp.Command("RETR userpage.kwp")), 425);  // no PORT or PASV yet
    EXPECT_EQ(ReplyCode(ftp.Command("PORT 10,1,2,3,4,5")), 500);  // only back to the client
    EXPECT_EQ(ReplyCode(ftp.Command("PORT junk")), 500);
    EXPECT_EQ(ReplyCode(ftp.Command("ABOR")), 226);
    EXPECT_EQ(ReplyCode(ftp.Command("XYZZY")), 502);
    // SendRaw waits for nothing, so the 500 for the 3000-byte line is read with NextReply.
    ftp.SendRaw(QByteArray(3000, 'A') + "\r\n");
    EXPECT_EQ(ReplyCode(ftp.NextReply()), 500);
    EXPECT_EQ(ReplyCode(ftp.Command("\xff\xf4\xff\xf2NOOP")), 200);  // telnet bytes are dropped
    // STOR accepts only userpage.kwp and answers 553 for any other name.
    EXPECT_EQ(ReplyCode(ftp.Command("STOR other.kwp")), 553);
    EXPECT_EQ(ReplyCode(ftp.Command("QUIT")), 221);
}

// The bool parameter picks passive mode when true.
class FtpModes : public FtpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpModes, StoreThenListAndRetrieveGiveThePackageBackUnchanged)
{
    const bool passive = GetParam();
    QByteArray content;
    // Multiplying by 7, which shares no factor with 256, walks through every byte value, so a
    // transfer that changed any byte would show.
    for (int i = 0; i < 5000; ++i)
        content += char(i * 7);
    const QByteArray package = Package("index.htm", "<html>" + content + "</html>");
    FtpTestClient ftp;
    LogOn(ftp);
    const auto stored = ftp.Transfer("STOR userpage.kwp", passive, package);
    EXPECT_EQ(ReplyCode(stored.Preliminary), 150);
    EXPECT_EQ(ReplyCode(stored.Final), 226);

    const auto list = ftp.Transfer("LIST", passive);
    ASSERT_EQ(ReplyCode(list.Final), 226);
    // The package size starts at column 38 of the first LIST line and ends at the next space. Here
    // it is 8+26+4+6+5000+7 = 5051.
    const QByteArray firstLine = list.Data.left(list.Data.indexOf("\r\n"));
    const QByteArray fromColumn38 = firstLine.mid(37);
    EXPECT_EQ(fromColumn38.left(fromColumn38.indexOf(' ')), QByteArray::number(package.size())) << firstLine.toStdString();
    EXPECT_TRUE(firstLine.endsWith("userpage.kwp"));

    const auto retrieved = ftp.Transfer("RETR userpage.kwp", passive);
    EXPECT_EQ(ReplyCode(retrieved.Final), 226);
    EXPECT_EQ(retrieved.Data, package);
    EXPECT_EQ(ReplyCode(ftp.Command("SIZE userpage.kwp")), 213);

    // The web server serves the files of the new package.
    const auto page = HttpGet("127.0.0.1", Gw().Http, "/index.htm");
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.Body, "<html>" + content + "</html>");
    // "/" serves the same page as /index.htm, and a file of the demo site's own package is gone
    // after the STOR.
    EXPECT_EQ(HttpGet("127.0.0.1", Gw().Http, "/").Body, page.Body);
    EXPECT_EQ(HttpGet("127.0.0.1", Gw().Http, "/status.txt").Status, 404);  // the old site is gone
}

// Names the two instances Active and Passive instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(ActiveAndPassive, FtpModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(FtpTest, APageLargerThanTheSocketTakesAtOnceArrivesWhole)
{
    // 1 MiB of 'a' to 'w' repeating every 23 bytes, so that a lost or repeated chunk would break
    // endsWith.
    QByteArray content(1024 * 1024, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char('a' + i % 23);
    FtpTestClient ftp;
    LogOn(ftp);
    ASSERT_EQ(ReplyCode(ftp.Transfer("STOR userpage.kwp", true, Package("big.htm", content)).Final), 226);

    // A reader with small segments and a small window that waits before reading: the reply
    // cannot go out in one write (the server's send buffer follows the segment size), the rest
    // must follow as the reader drains it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int segment = 536;
    const int window = 4096;
    ::setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    const timeval bound{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    sockaddr_in gateway{};
    gateway.sin_family = AF_INET;
    gateway.sin_port = htons(Gw().Http);
    gateway.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&gateway), sizeof gateway), 0);
    const QByteArray request = "GET /big.htm HTTP/1.0\r\n\r\n";
    ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), 0), request.size());
    // The reader waits before draining, so the server's first write fills the small window and the
    // rest must go out over later writes.
    QThread::msleep(200);
    QByteArray reply;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, n);
    ::close(fd);
    EXPECT_TRUE(reply.startsWith("HTTP/1.0 200 OK\r\n"));
    // The body must come after the status line complete and in order.
    EXPECT_TRUE(reply.endsWith(content)) << "got " << reply.size() << " bytes";
}

TEST_F(FtpTest, AGatewayWithoutAPackageListsNothing)
{
    FtpTestClient ftp;
    // The hostlink gateway has no package, so LIST succeeds with no data and RETR answers 550.
    ASSERT_EQ(ftp.Connect("127.0.0.1", sim->GatewayByMac(kHostlinkMac).Ftp), 220);
    ASSERT_EQ(ftp.Login("admin", "admin"), 230);
    const auto list = ftp.Transfer("LIST", true);
    EXPECT_EQ(ReplyCode(list.Final), 226);
    EXPECT_TRUE(list.Data.isEmpty());
    EXPECT_EQ(ReplyCode(ftp.Command("RETR userpage.kwp")), 550);
}

TEST_F(FtpTest, AStoreAboveTheLargestPackageIsRefusedAndTheOldOneKept)
{
    FtpTestClient ftp;
    LogOn(ftp);
    const auto before = ftp.Transfer("RETR userpage.kwp", true).Data;
    // This is 100 bytes over 1572864, the figure the help test also expects to find. The 552
    // refusal must leave the earlier package byte-for-byte in place.
    const auto stored = ftp.Transfer("STOR userpage.kwp", true, QByteArray(1572864 + 100, 'x'));
    EXPECT_EQ(ReplyCode(stored.Final), 552);
    EXPECT_EQ(ftp.Transfer("RETR userpage.kwp", true).Data, before);
}

TEST_F(FtpTest, RefusedLogOnFault)
{
    // refuse turns down only the first log-on. The second connection gets 230.
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,login,refuse").Status, 200);
    FtpTestClient first, second;
    ASSERT_EQ(first.Connect("127.0.0.1", Gw().Ftp), 220);
    EXPECT_EQ(first.Login("admin", "admin"), 530);
    ASSERT_EQ(second.Connect("127.0.0.1", Gw().Ftp), 220);
    EXPECT_EQ(second.Login("admin", "admin"), 230);  // one-shot
}

// The control connection's faults act on the K-th command of their word instead of answering it;
// a data fault armed on the same word is left to the transfer.
TEST_F(FtpTest, ControlConnectionFaults)
{
    // One POST arms two rules, separated by a newline. The first NOOP is answered as usual, and
    // the second is replaced by junk.
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,NOOP#2,garbage\nftp,RETR,break=100").Status, 200);
    FtpTestClient ftp(2000);
    LogOn(ftp);
    EXPECT_EQ(ReplyCode(ftp.Command("NOOP")), 200);
    // SendRaw is used because the junk has no reply code for Command to read. The loop reads until
    // a line feed arrives or 2 s pass with no data.
    ftp.SendRaw("NOOP\r\n");
    QByteArray junk;
    while (!junk.contains('\n') && ftp.Control().waitForReadyRead(2000))
        junk += ftp.Control().readAll();
    EXPECT_TRUE(junk.startsWith("\x01\xfe<junk>")) << junk.toStdString();
    EXPECT_EQ(ReplyCode(ftp.Command("NOOP")), 200);  // one-shot: the session goes on
    // The RETR break rule armed with the NOOP rule cuts the transfer's data at 100 bytes.
    EXPECT_EQ(ftp.Transfer("RETR userpage.kwp", true).Data.size(), 100);

    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,TYPE,close").Status, 200);
    FtpTestClient closed(2000);
    ASSERT_EQ(closed.Connect("127.0.0.1", Gw().Ftp), 220);
    ASSERT_EQ(closed.Login("admin", "admin"), 230);
    // close drops the control connection instead of answering TYPE, so no reply text comes back.
    // The check below accepts either a closed socket or 2 s of silence.
    EXPECT_EQ(closed.Command("TYPE I"), "");
    EXPECT_TRUE(closed.Control().state() == QAbstractSocket::UnconnectedState || !closed.Control().waitForReadyRead(2000));
    FtpTestClient after;
    LogOn(after);  // the next session is served as ever
}

TEST_F(FtpTest, BrokenDataConnectionFault)
{
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,RETR,break=100").Status, 200);
    FtpTestClient ftp;
    LogOn(ftp);
    const auto broken = ftp.Transfer("RETR userpage.kwp", true);
    // break=100 sends 100 bytes and then ends the transfer with 426. The next RETR is whole, and
    // its first 100 bytes match.
    EXPECT_EQ(broken.Data.size(), 100);
    EXPECT_EQ(ReplyCode(broken.Final), 426);
    const auto whole = ftp.Transfer("RETR userpage.kwp", true);
    EXPECT_EQ(ReplyCode(whole.Final), 226);
    EXPECT_EQ(whole.Data.left(100), broken.Data);
    EXPECT_GT(whole.Data.size(), 100);
}

TEST_F(FtpTest, ABrokenStoreKeepsTheOldPackage)
{
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,STOR,break=10").Status, 200);
    FtpTestClient ftp;
    LogOn(ftp);
    const auto before = ftp.Transfer("RETR userpage.kwp", true).Data;
    const auto stored = ftp.Transfer("STOR userpage.kwp", true, QByteArray(5000, 'n'));
    // A STOR cut after 10 bytes ends with 426 and leaves the earlier package in place.
    EXPECT_EQ(ReplyCode(stored.Final), 426);
    EXPECT_EQ(ftp.Transfer("RETR userpage.kwp", true).Data, before);
}

TEST_F(FtpTest, SlowTransferFaultStillDeliversEveryByteAndAborCutsIt)
{
    // rate=20000 with lasting slows every transfer on the data connection. It applies in active
    // mode too, and both STOR and RETR must still carry all 3038 bytes.
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,data,rate=20000,lasting").Status, 200);
    FtpTestClient ftp;
    LogOn(ftp);
    const QByteArray package = Package("a.htm", QByteArray(3000, 'q'));
    EXPECT_EQ(ReplyCode(ftp.Transfer("STOR userpage.kwp", false, package).Final), 226);
    EXPECT_EQ(ftp.Transfer("RETR userpage.kwp", false).Data, package);

    // At 100 bytes a second the transfer is still running when ABOR arrives.
    ASSERT_EQ(Control(*sim, "POST", "/clear").Status, 200);
    ASSERT_EQ(Control(*sim, "POST", "/fault", "ftp,RETR,rate=100").Status, 200);
    QByteArray preliminary;
    auto data = ftp.BeginTransfer("RETR userpage.kwp", true, &preliminary);
    ASSERT_TRUE(data);
    EXPECT_EQ(ReplyCode(preliminary), 150);
    // Waiting for the first data ensures the transfer has started before ABOR. ABOR then gets 426
    // for the cut transfer, followed by 226 for ABOR itself, and the NOOP shows the session goes
    // on.
    ASSERT_TRUE(data->waitForReadyRead(5000));
    EXPECT_EQ(ReplyCode(ftp.Command("ABOR")), 426);
    EXPECT_EQ(ReplyCode(ftp.NextReply()), 226);
    EXPECT_EQ(ReplyCode(ftp.Command("NOOP")), 200);
}

}  // namespace
}  // namespace qvs::test
