// qvsctl send and get against kavro-sim over loopback.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_get.h"
#include "command_send.h"

#include "config_transfer.h"
#include "fake_gateway.h"
#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "modbus_config_content.h"
#include "recording_observer.h"
#include "sample_configs.h"
#include "qvs_options.h"
#include "sim_command_fixture.h"
#include "tinyproxy_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvs::cli {
namespace {

using test::SimProcess;

CliRun Send(const QStringList& args) { return RunCli(RunSendCommand, "send", args); }
CliRun Get(const QStringList& args) { return RunCli(RunGetCommand, "get", args); }

// Writes a Modbus kvr file of the sample configuration; returns what it sends.
TModbusKavroConfig WriteModbusFile(const QString& path, bool auth = false)
{
    // New gives the content the file's name and folder before the record goes in; Email.Auth is
    // the only field changed from the sample.
    TModbusConfigContent content;
    const QFileInfo info(path);
    content.New(info.fileName().toStdString(), info.absolutePath().toStdString());
    auto config = test::SampleModbus();
    config.Email.Auth = auth;
    content.SetAllConfig(config);
    EXPECT_TRUE(content.SaveAs(path.toStdString()).Ok());
    // The record is read back from the content after saving, so callers compare against what the
    // content holds rather than the raw sample.
    return content.GetAllConfig();
}

TModbusKavroConfig ReadModbusFile(const QString& path)
{
    TModbusConfigContent content;
    EXPECT_TRUE(content.Open(path.toStdString()));
    return content.GetAllConfig();
}

// The packets a transfer of this record posts, as the in-process fake records them.
template <class Record>
std::vector<std::string> SendPackets(const Record& config)
{
    // The in-process FakeGateway records what TConfigTransfer posts for host h with an empty
    // password; a CLI send's sim journal should equal this plus the requests the command makes
    // first.
    test::FakeGateway gateway;
    test::RecordingObserver observer;
    transfer::TConfigTransfer(gateway, "h", "", observer).Send(config);
    return gateway.Texts();
}

struct Fixture : test::SimCommandFixture {
    // Journal gives one gateway's bodies from the shared sim; File places a name in the fixture's
    // temporary folder.
    std::vector<std::string> Journal(const QString& mac) const { return test::JournalBodies(*sim, mac); }
    QString File(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Fixture, SendThenGetGivesBackTheFile)
{
    Start();
    const QString sent = File("sent.kvr");
    const auto config = WriteModbusFile(sent);
    const QString host = Host(test::kModbusLogMac);

    const auto send = Send({sent, "--to", host, "--password", "admin", "--yes"});
    EXPECT_EQ(send.code, kExitOk) << send.err.toStdString();
    EXPECT_TRUE(send.out.endsWith("TRANSFER COMPLETED!\n")) << send.out.toStdString();
    // Progress lines go to standard output in order, starting with stopping the machine and ending
    // with the completion line.
    EXPECT_TRUE(send.out.startsWith("Stopping Kavro Modbus machine...\nSending COM Configuration...\n"));
    auto expected = SendPackets(config);
    // Before the transfer's own packets, the command asks GETDEVICE and GETADMIN, which the
    // expected list gains at its front.
    expected.insert(expected.begin(), {"GETDEVICE();", "GETADMIN();"});
    const auto journal = Journal(test::kModbusLogMac);
    EXPECT_EQ(journal, expected);

    const QString got = File("got.kvr");
    const auto get = Get({"--from", host, "--password", "admin", "-o", got});
    EXPECT_EQ(get.code, kExitOk) << get.err.toStdString();
    EXPECT_EQ(get.err, "");
    EXPECT_TRUE(get.out.endsWith("Written " + got + " (5 tags).\n")) << get.out.toStdString();
    // The file written by get holds the same record that was sent.
    EXPECT_EQ(ReadModbusFile(got), config);
    // Only the number of packets get posted is checked, counted on top of what the send left in
    // the journal.
    EXPECT_EQ(Journal(test::kModbusLogMac).size(), journal.size() + 2 + 15);
}

// Each flavour's file is read by the content of its own class: what goes out is what that
// content makes of the file.
TEST_F(Fixture, SendReadsEveryFlavourAsItsOwn)
{
    Start();
    // Each flavour's file first comes from a get off its own gateway; that flavour's content class
    // then opens it to predict what send posts.
    const auto check = [&](const QString& mac, auto&& content) {
        SCOPED_TRACE(mac.toStdString());
        // The name is built from the first two and last two characters of the MAC, so each flavour
        // writes its own file.
        const QString path = File(mac.left(2) + mac.right(2) + ".kvr");
        const QString host = Host(mac);
        ASSERT_EQ(Get({"--from", host, "--password", "admin", "-o", path}).code, kExitOk);
        ASSERT_TRUE(content.Open(path.toStdString()));
        auto expected = SendPackets(content.GetAllConfig());
        expected.insert(expected.begin(), {"GETDEVICE();", "GETADMIN();"});
        // Only packets past this point belong to the send, since the get above also posted to this
        // gateway.
        const size_t before = Journal(mac).size();

        const auto send = Send({path, "--to", host, "--password", "admin", "--yes"});
        EXPECT_EQ(send.code, kExitOk) << send.err.toStdString();
        const auto journal = Journal(mac);
        EXPECT_EQ(std::vector<std::string>(journal.begin() + static_cast<long>(before), journal.end()), expected);
    };
    check(test::kHostlinkMac, THostlinkConfigContent());
    check(test::kDF1Mac, TDF1ConfigContent());
}

TEST_F(Fixture, SendOfNoConfigurationFileAsksNothing)
{
    Start();
    const struct {
        const char* name;
        const char* content;  // nullptr: no such file
    } cases[] = {
        {"missing.kvr", nullptr},
        {"text.kvr", "mine"},
        {"other.kvr", "[GENERAL]\r\nFILETYPE=XX\r\nFILEVERSION=1.0\r\n"},
        {"version.kvr", "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=9.9\r\n"},
    };
    const QString host = Host(test::kModbusLogMac);
    // A missing file, plain text, a header with another FILETYPE and one with another FILEVERSION
    // all get the same refusal and no output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(c.name);
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        const auto run = Send({path, "--to", host, "--password", "admin", "--yes"});
        EXPECT_EQ(run.code, kExitRefused);
        EXPECT_EQ(run.err, "The File \"" + path + "\" is not recognized as a valid file\n");
        EXPECT_EQ(run.out, "");
    }
    // Not even GETDEVICE reached the gateway, so the file is checked before any request.
    EXPECT_TRUE(Journal(test::kModbusLogMac).empty());
}

TEST_F(Fixture, GetNeverOverwritesWithoutForce)
{
    Start();
    const QString path = File("kept.kvr");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    const QString host = Host(test::kDF1Mac);
    const auto refused = Get({"--from", host, "--password", "admin", "-o", path});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_EQ(refused.err, path + " already exists; add --force to replace it.\n");
    // The existing file is refused before any request: the DF1 gateway's journal stays empty and
    // the file keeps its bytes.
    EXPECT_TRUE(Journal(test::kDF1Mac).empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
    file.close();

    const auto forced = Get({"--from", host, "--password", "admin", "-o", path, "--force"});
    EXPECT_EQ(forced.code, kExitOk) << forced.err.toStdString();
    // With --force the file is replaced by the configuration read from the DF1 gateway.
    EXPECT_EQ(RecognizeKvrFile(path.toStdString()), ConfigFlavour::DF1);
}

TEST_F(Fixture, RefusalsBeforeAnythingIsSent)
{
    Start();
    const QString modbus = File("m.kvr");
    WriteModbusFile(modbus);
    struct Case {
        QStringList args;
        int code;
        QString err;
        size_t posted;
        QString mac;
    };
    // Each case stops after the two opening requests: a wrong password, a file whose flavour does
    // not match the gateway's model, and, without --yes and with standard input not a terminal, a
    // confirmation that cannot be asked.
    const Case cases[] = {
        {{modbus, "--to", Host(test::kModbusLogMac), "--password", "wrong", "--yes"}, kExitRefused,
         "Unable to connect to Device. Wrong Password.\n", 2, test::kModbusLogMac},
        {{modbus, "--to", Host(test::kHostlinkMac), "--password", "admin", "--yes"}, kExitRefused,
         "The Configuration file you're trying to send do not correspond\nto the Model of the Connected Kavro.\n",
         2, test::kHostlinkMac},
        {{modbus, "--to", Host(test::kOlvarMac) , "--password", "admin"}, kExitUsage,
         "Standard input is not a terminal: add --yes to confirm the overwrite.\n", 2, test::kOlvarMac},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = Send(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Journal(c.mac).size(), c.posted);
    }
    // A file that does not exist is refused as unrecognized even though --to names an address
    // where no gateway answers.
    const auto unrecognized = Send({File("none.kvr"), "--to", "127.0.0.1:1", "--password", "x", "--yes"});
    EXPECT_EQ(unrecognized.code, kExitRefused);
    // Without --to the command is a usage error.
    EXPECT_EQ(Send({modbus, "--password", "x"}).code, kExitUsage);
}

TEST_F(Fixture, NoResponseIsExitThree)
{
    // With the fault option given to Start, the sim stops answering partway through the send,
    // which the command reports as no response followed by the incomplete-transfer line.
    Start({"http,SETTOO#2,close"});
    const QString modbus = File("m.kvr");
    WriteModbusFile(modbus);
    const auto run = Send({modbus, "--to", Host(test::kModbusLogMac), "--password", "admin", "--yes"});
    EXPECT_EQ(run.code, kExitNoResponse);
    EXPECT_TRUE(run.err.startsWith("No Response from Device. Check the connection and try again.\n"
                                   "Configuration Transfer was unable to complete.\n"))
        << run.err.toStdString();
    // get to an address where nothing answers fails the same way and leaves no output file behind.
    const auto closed = Get({"--from", "127.0.0.1:1", "--password", "x", "-o", File("x.kvr")});
    EXPECT_EQ(closed.code, kExitNoResponse);
    EXPECT_FALSE(QFileInfo::exists(File("x.kvr")));
}

// With --remote, both go through the HTTP proxy of the qvs.ini that --options names.
TEST_F(Fixture, RemoteGatewayThroughTheProxyOfTheGivenOptions)
{
    Start();
    // The proxy is started with a user name and password; writeOptions stores its port and
    // credentials in the qvs.ini that --options names.
    test::TinyproxyProcess proxy("tech", "s3cret");
    ASSERT_TRUE(proxy.Ready());
    const QString ini = File("qvs.ini");
    const auto writeOptions = [&](const char* password) {
        ProxyOptions options;
        options.Http = {true, "127.0.0.1", proxy.Port(), true, "tech", password};
        ASSERT_TRUE(QVSOptions(ini.toStdString()).Write(options));
    };
    const QString modbus = File("m.kvr");
    const auto config = WriteModbusFile(modbus);
    const QString remote = Host(test::kModbusLogMac);

    writeOptions("s3cret");
    const auto send = Send({modbus, "--to", "192.0.2.1", "--remote", remote, "--password", "admin", "--yes",
                            "--options", ini});
    EXPECT_EQ(send.code, kExitOk) << send.err.toStdString();
    const auto get = Get({"--from", "192.0.2.1", "--remote", remote, "--password", "admin", "-o", File("got.kvr"),
                          "--options", ini});
    EXPECT_EQ(get.code, kExitOk) << get.err.toStdString();
    // The record comes back through the proxy unchanged.
    EXPECT_EQ(ReadModbusFile(File("got.kvr")), config);

    writeOptions("wrong");  // the proxy refuses: no answer from the gateway
    const auto refused = Get({"--from", "192.0.2.1", "--remote", remote, "--password", "admin", "-o",
                              File("again.kvr"), "--options", ini});
    EXPECT_EQ(refused.code, kExitNoResponse);
}

TEST_F(Fixture, RefusedStepIsExitOne)
{
    // With the fault option given to Start, the gateway refuses a tag packet with NAK.
    Start({"http,ADDTAG#3,nak"});
    const QString modbus = File("m.kvr");
    WriteModbusFile(modbus);
    const auto run = Send({modbus, "--to", Host(test::kModbusLogMac), "--password", "admin", "--yes"});
    EXPECT_EQ(run.code, kExitRefused);
    // The refusal names the failing step, the packet number in brackets and the start of the NAK
    // answer.
    EXPECT_TRUE(run.err.startsWith("Configuration Transfer was unable to complete.\n"
                                   "  Sending Tag Configuration... (3) NAK("))
        << run.err.toStdString();
}

TEST_F(Fixture, OldFirmwareSendsNoAuthentication)
{
    Start();
    const QString modbus = File("auth.kvr");
    WriteModbusFile(modbus, true);
    // This gateway's administrator password is empty, matched by the empty --password.
    const auto run = Send({modbus, "--to", Host(test::kModbusEmptyPwdMac), "--password", "", "--yes"});
    EXPECT_EQ(run.code, kExitOk) << run.err.toStdString();
    // The transfer still completes and exits OK; standard error ends by naming the feature the
    // gateway does not support.
    EXPECT_TRUE(run.err.endsWith("The non-supported feature is the following \nSMTP relay not authenticated\n"))
        << run.err.toStdString();
    const auto journal = Journal(test::kModbusEmptyPwdMac);
    ASSERT_GT(journal.size(), 5u);
    // The fifth packet sends authentication off with an empty user and password, although the file
    // was written with Email.Auth set.
    EXPECT_NE(journal[4].find(",AUTH=0,USER=,PASS=,);"), std::string::npos) << journal[4];
}

}  // namespace
}  // namespace qvs::cli
