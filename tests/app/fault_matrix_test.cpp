// What each gateway fault gives at each step that talks to a gateway, through the real windows
// against kavro-sim: the messages the user sees (exactly these, in this order, and no other), an
// end by itself within a bounded wait, and the open documents left as they were.
//
// One kavro-sim for the whole suite; every case arms one fault rule, runs one step and expects
// the rule to have been used. The exchange waits 500 ms for a reply, so "delay=1200" is a
// gateway that answers too late.
#include "closed_port.h"
#include "common/prompts.h"
#include "main/main_window_rules.h"
#include "config/config_documents.h"
#include "config/modbus_config_window.h"
#include "device/properties_dialog.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/monitor_window.h"
#include "sample_configs.h"
#include "sim_window_fixture.h"
#include "site/site_documents.h"
#include "site/site_transfer_dialog.h"
#include "site/site_window.h"
#include "widget_driving.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>
#include <optional>
#include <vector>

namespace qvs::app::testing {
namespace {

// ---- The faults (columns) ----

enum Fault { Nak, Name, Unclosed, Garbage, Status, Close, Delay, FaultCount };
constexpr std::array<const char*, FaultCount> kHttpFaults = {
    "nak", "name=OTHER", "unclosed", "garbage", "status=500", "close", "delay=1200"};

// ---- The messages ----

struct Msg {
    PromptKind Kind;
    const char* Text;
    bool Pattern = false;  // Text is a pattern for the whole message
};
const Msg NR{PromptKind::Error, "No Response from Device. Check the connection and try again."};
const Msg NV{PromptKind::Error, "Not Valid Response from Device."};
const Msg TF{PromptKind::Error, "Configuration Transfer was unable to complete."};
const Msg TD{PromptKind::Error, "Error while obtaining Tags."};
const Msg NOCONN{PromptKind::Error, "Unable to connect to Device."};
const Msg WRONGPWD{PromptKind::Error, "Unable to connect to Device. Wrong Password."};
const Msg CONNECTED{PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01."};
const Msg WRITENAK{PromptKind::Error, "Tag Write Error.\r\nReason: Injected fault"};
const Msg ACKNAK{PromptKind::Error, "Alarm ackwnoledge error.\r\nReason: Injected fault"};
const Msg ACKFAIL{PromptKind::Error, "Alarm acknowledge error."};
const Msg SETNETFAIL{PromptKind::Error, "Error Setting Device Configuration.\r\nCheck the Password."};
const Msg SETNETOK{PromptKind::Information, "Device Successfully Configured!."};
const Msg USEROK{PromptKind::Information, "User Data successfully configured."};
const Msg ADMINOK{PromptKind::Information, "Administrator Data successfully configured."};
const Msg TIMEOK{PromptKind::Information, "Date and Time successfully configured."};
const Msg LOGOK{PromptKind::Information, "Log Configuration sent."};
const Msg NOLOG{PromptKind::Error, "No Logging capabilities in Device."};
// A reply without its closing comma, where the caller reads it: the reading error, quoting the reply.
const Msg BADNET{PromptKind::Error, "Malformed packet: NETWORK(NAME=boiler-room,DHCP=0,IP=10.77.0.11,NETMASK=255.255.255.0,"
                                            "GATEWAY=10.77.0.1,FSTDNS=10.77.0.1,SNDDNS=0.0.0.0);"};
const Msg BADLOG{PromptKind::Error, "Malformed packet: LOG(ENABLE=1,TIME=60,COUNT=4);"};
const Msg BADADMIN{PromptKind::Error, "Malformed packet: ADMIN(PWD=admin);"};
const Msg BADUSER{PromptKind::Error, "Malformed packet: USER(USERNAME=operator);"};
const Msg BADTIME{PromptKind::Error, R"(Malformed packet: TIME\(TIME=[0-9]{14}\);)", true};
const Msg FTPCONN{PromptKind::Error,
                  "Error while trying to connect to Kavro FTP Server.\r\n"
                  "Verify connection or wait for Kavro to establish the connection."};

// What one fault gives at one step: the messages in order; a note where the behaviour is this
// system's own choice rather than a rule the gateway protocol gives.
struct Outcome {
    std::vector<Msg> Messages;
    const char* Note = "";
};

// ---- The steps (rows) ----

enum class Step {
    Send,         // configuration send of a Modbus document, whole sequence
    Get,          // configuration get into a new document
    TagList,      // the tag-list download when the monitor opens
    MonitorScan,  // a monitor tick's read or mailbox request
    MonitorWrite, // "Write..." with the value shown
    MonitorAck,   // "Alarm Ack"
    PropsOpen,    // the reads of opening Device Properties
    PropsPage,    // the reads when the Users page is first shown
    PropsNetwork, // OK on the Network page
    PropsUser,    // "Set User"
    PropsAdmin,   // "Set Administrator"
    PropsTime,    // "Set Date and Time"
    PropsLog,     // "Set Log Data"
    RemoteSearch, // Search Remote Device
    Connect,      // Connect
    SiteSend,     // web-site send by FTP
    SiteGet,      // web-site get by FTP into a new document
};

struct Row {
    Step At;
    const char* Target;  // COMMAND[#K] as kavro-sim's fault rules take it
    std::array<Outcome, FaultCount> ByFault;
};

// Replies without keys ("ACK();") have no closing comma to lose: "unclosed" leaves them whole.
const Outcome kWhole{{}, ""};

// clang-format off
const Row kHttpRows[] = {
    //                                  nak          name=OTHER   unclosed                       garbage      status=500       close            delay=1200
    {Step::Send, "STOP",             {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "SETCOM",           {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "SETSMTP",          {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "SETTOO#3",         {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "ENABLETAGADMIN",   {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "DELALLTAG",        {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "ADDTAG#3",         {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "DISABLETAGADMIN",  {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Send, "RESET",            {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},

    {Step::Get, "GETTAGCOUNT",       {{{{TF}},      {{TF}},      {{TF}, "unreadable reply fails the step"}, {{TF}}, {{NR, TF}}, {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "STOP",              {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "GETCOM",            {{{{TF}},      {{TF}},      {{TF}, "unreadable reply fails the step"}, {{TF}}, {{NR, TF}}, {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "GETSMTP",           {{{{TF}},      {{TF}},      {{TF}, "unreadable reply fails the step"}, {{TF}}, {{NR, TF}}, {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "GETTOO#2",          {{{{TF}},      {{TF}},      {{TF}, "unreadable reply fails the step"}, {{TF}}, {{NR, TF}}, {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "GETTAG#4",          {{{{TF}},      {{TF}},      {{TF}, "unreadable reply fails the step"}, {{TF}}, {{NR, TF}}, {{NR, TF}},      {{NR, TF}}}}},
    {Step::Get, "RUN",               {{{{TF}},      {{TF}},      kWhole,                        {{TF}},      {{NR, TF}},      {{NR, TF}},      {{NR, TF}}}}},

    // The download's exchange reports no transport failure of its own.
    {Step::TagList, "GETTAGCOUNT",   {{{{TD}},      {{TD}},      {{TD}, "unreadable count: the download fails"}, {{TD}}, {{TD}}, {{TD}},          {{TD}}}}},
    // The download reads NAME, TYPE and SCALE only: a reply cut after its last key still lists the tag.
    {Step::TagList, "GETTAG#3",      {{{{TD}},      {{TD}},      {},                            {{TD}},      {{TD}},          {{TD}},          {{TD}}}}},

    // Failed reads are not reported; the next tick tries again.
    {Step::MonitorScan, "READ",      {{{},          {},          {{}, "unreadable value: nothing shown"}, {}, {},           {},              {}}}},
    {Step::MonitorScan, "MAILBOX",   {{{},          {},          {{}, "unreadable mailbox: nothing shown"}, {}, {},         {},              {}}}},
    {Step::MonitorWrite, "WRITE",    {{{{WRITENAK}}, {},         kWhole,                        {},          {},              {},              {}}}},
    {Step::MonitorAck, "ALARMACK",   {{{{ACKNAK}},  {},          kWhole,                        {},          {{ACKFAIL}},     {{ACKFAIL}},     {{ACKFAIL}}}}},

    // Opening reads GETNET, then GETLOG in any case; the dialog opens when either answered.
    // A reply it cannot read ends the opening with the reading error: the dialog does not open.
    {Step::PropsOpen, "GETNET",      {{{{NV}},      {{NV}},      {{BADNET}, "reading error, no dialog"}, {{NV}}, {{NR, NV}}, {{NR, NV}},    {{NR, NV}}}}},
    // GETLOG takes a reply of any name, with the defaults for what it lacks.
    {Step::PropsOpen, "GETLOG",      {{{},          {},          {{BADLOG}, "reading error, no dialog"}, {}, {{NR}},     {{NR}},          {{NR}}}}},
    // The page reads stop at the first that fails; an unreadable one shows its reading error.
    {Step::PropsPage, "GETADMIN",    {{{},          {},          {{BADADMIN}, "reading error"}, {},      {{NR}},          {{NR}},          {{NR}}}}},
    {Step::PropsPage, "GETUSER",     {{{},          {},          {{BADUSER}, "reading error"}, {},       {{NR}},          {{NR}},          {{NR}}}}},
    {Step::PropsPage, "GETTIME",     {{{},          {},          {{BADTIME}, "reading error"}, {},       {{NR}},          {{NR}},          {{NR}}}}},
    {Step::PropsPage, "GETLOG#2",    {{{},          {},          {{BADLOG}, "reading error"}, {},        {{NR}},          {{NR}},          {{NR}}}}},
    {Step::PropsNetwork, "SETNET",   {{{{SETNETFAIL}}, {{SETNETFAIL}}, {{SETNETOK}},            {{SETNETFAIL}}, {{NR, SETNETFAIL}}, {{NR, SETNETFAIL}}, {{NR, SETNETFAIL}}}}},
    {Step::PropsNetwork, "RESET",    {{{{SETNETFAIL}}, {{SETNETFAIL}}, {{SETNETOK}},            {{SETNETFAIL}}, {{NR, SETNETFAIL}}, {{NR, SETNETFAIL}}, {{NR, SETNETFAIL}}}}},
    {Step::PropsUser, "SETUSER",     {{{{NV}},      {{NV}},      {{USEROK}},                    {{NV}},      {{NR, NV}},      {{NR, NV}},      {{NR, NV}}}}},
    {Step::PropsAdmin, "SETADMIN",   {{{{NV}},      {{NV}},      {{ADMINOK}},                   {{NV}},      {{NR, NV}},      {{NR, NV}},      {{NR, NV}}}}},
    {Step::PropsTime, "SETTIME",     {{{{NV}},      {{NV}},      {{TIMEOK}},                    {{NV}},      {{NR, NV}},      {{NR, NV}},      {{NR, NV}}}}},
    {Step::PropsLog, "SETLOG",       {{{{NOLOG}},   {{NOLOG}},   {{LOGOK}},                     {{NOLOG}},   {{NR, NOLOG}},   {{NR, NOLOG}},   {{NR, NOLOG}}}}},

    {Step::RemoteSearch, "GETDEVICE", {{{{NV}},     {{NV}},      {{NV}, "unreadable device data: not valid"}, {{NV}}, {{NR}},  {{NR}},          {{NR}}}}},
    // The search reads NAME to GATEWAY: a reply cut after its last key (SNDDNS) still finds the gateway.
    {Step::RemoteSearch, "GETNET",   {{{{NV}},      {{NV}},      {},                            {{NV}},      {{NR}},          {{NR}},          {{NR}}}}},

    // The name of the GETADMIN reply is not checked: a reply without PWD holds the empty password.
    {Step::Connect, "GETADMIN",      {{{{WRONGPWD}}, {{CONNECTED}}, {{WRONGPWD}, "unreadable password matches none"}, {{WRONGPWD}}, {{NR, NOCONN}}, {{NR, NOCONN}}, {{NR, NOCONN}}}}},
};
// clang-format on

// Where a failed transfer stops: the status line keeps the failed step's text, and the bar
// counts the steps accepted before it (the sample configuration has five tags, the gateway six).
struct TransferStop {
    Step At;
    const char* Target;
    const char* Status;
    int Progress;
};
const TransferStop kTransferStops[] = {
    {Step::Send, "STOP", "Stopping Kavro Modbus machine...", 0},
    {Step::Send, "SETCOM", "Sending COM Configuration...", 1},
    {Step::Send, "SETSMTP", "Sending E-Mail Configuration...", 2},
    {Step::Send, "SETTOO#3", "Sending E-Mail Recipients List... (3)", 5},
    {Step::Send, "ENABLETAGADMIN", "Enabling Tag Administration...", 8},
    {Step::Send, "DELALLTAG", "Deleting existing Tags...", 9},
    {Step::Send, "ADDTAG#3", "Sending Tag Configuration... (3)", 12},
    {Step::Send, "DISABLETAGADMIN", "Disabling Tag Administration...", 15},
    {Step::Send, "RESET", "Resetting Device...", 16},
    {Step::Get, "GETTAGCOUNT", "Getting Tag Count...", 0},
    {Step::Get, "STOP", "Stopping Kavro Modbus machine...", 0},
    {Step::Get, "GETCOM", "Getting COM Configuration...", 1},
    {Step::Get, "GETSMTP", "Getting E-Mail Configuration...", 2},
    {Step::Get, "GETTOO#2", "Getting E-Mail Recipients List... (2)", 4},
    {Step::Get, "GETTAG#4", "Getting Tag Configuration... (4)", 11},
    {Step::Get, "RUN", "Resetting Device...", 14},
};

struct FtpRow {
    Step At;
    const char* Rule;  // a kavro-sim fault rule, or "" for a server that refuses the connection
    std::vector<Msg> Messages;
    const char* Note = "";
};

// Every one ends in "TRANSFER ERROR!"; a failure to connect or log on is also told in a message.
const FtpRow kFtpRows[] = {
    {Step::SiteSend, "", {FTPCONN}},
    {Step::SiteSend, "ftp,login,refuse", {FTPCONN}},
    {Step::SiteSend, "ftp,USER,close", {FTPCONN}},
    {Step::SiteSend, "ftp,PASS,garbage", {FTPCONN}},
    {Step::SiteSend, "ftp,TYPE,close", {}, "logged on, the binary type is part of the transfer"},
    {Step::SiteSend, "ftp,PORT,garbage", {}},
    {Step::SiteSend, "ftp,STOR,close", {}},
    {Step::SiteSend, "ftp,STOR,garbage", {}},
    {Step::SiteSend, "ftp,STOR,break=4", {}},  // a new site's package is 8 bytes
    {Step::SiteGet, "", {FTPCONN}},
    {Step::SiteGet, "ftp,login,refuse", {FTPCONN}},
    {Step::SiteGet, "ftp,USER,garbage", {FTPCONN}},
    {Step::SiteGet, "ftp,PASS,close", {FTPCONN}},
    {Step::SiteGet, "ftp,TYPE,garbage", {}, "logged on, the binary type is part of the transfer"},
    {Step::SiteGet, "ftp,LIST,close", {}},
    {Step::SiteGet, "ftp,LIST,garbage", {}},
    {Step::SiteGet, "ftp,LIST,break=20", {}, "a listing cut short fails the get"},
    {Step::SiteGet, "ftp,RETR,close", {}},
    {Step::SiteGet, "ftp,RETR,garbage", {}},
    {Step::SiteGet, "ftp,RETR,break=100", {}},  // of the gateway's 229 bytes
};

// One case of the matrix.
struct Case {
    Step At;
    std::string Target;
    QByteArray Rule;  // without gw=
    std::vector<Msg> Messages;
    std::string Name;
    std::string Note;
};

const char* StepName(Step step)
{
    switch (step) {
    case Step::Send: return "Send";
    case Step::Get: return "Get";
    case Step::TagList: return "TagList";
    case Step::MonitorScan: return "Monitor";
    case Step::MonitorWrite: return "MonitorWrite";
    case Step::MonitorAck: return "MonitorAck";
    case Step::PropsOpen: return "PropsOpen";
    case Step::PropsPage: return "PropsPage";
    case Step::PropsNetwork: return "PropsNetwork";
    case Step::PropsUser: return "PropsUser";
    case Step::PropsAdmin: return "PropsAdmin";
    case Step::PropsTime: return "PropsTime";
    case Step::PropsLog: return "PropsLog";
    case Step::RemoteSearch: return "RemoteSearch";
    case Step::Connect: return "Connect";
    case Step::SiteSend: return "SiteSend";
    case Step::SiteGet: return "SiteGet";
    }
    return "?";
}

std::string TestName(const std::string& text)
{
    std::string name;
    for (char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const Row& row : kHttpRows)
        for (int fault = 0; fault < FaultCount; ++fault) {
            const QByteArray rule = QByteArray("http,") + row.Target + "," + kHttpFaults[size_t(fault)];
            const Outcome& outcome = row.ByFault[size_t(fault)];
            cases.push_back({row.At, row.Target, rule, outcome.Messages,
                             TestName(std::string(StepName(row.At)) + "_" + row.Target + "_" + kHttpFaults[size_t(fault)]),
                             outcome.Note});
        }
    for (const FtpRow& row : kFtpRows)
        cases.push_back({row.At, row.Rule, row.Rule, row.Messages,
                         TestName(std::string(StepName(row.At)) + "_" + (*row.Rule ? row.Rule : "no_server")), row.Note});
    return cases;
}

constexpr const char* kGatewayMac = "00:60:35:0A:00:01";  // Kavro-10-MB 2.0.7-R, six tags, a web site
constexpr const char* kSendMac = "00:60:35:0A:00:0B";     // Kavro-1C-MB 2.0.7, takes what is sent
constexpr int kWaitMs = 15000;                            // every wait ends by itself
constexpr int kExchangeTimeoutMs = 500;                   // a reply later than this is none

// The content of an open document, to compare before and after a step.
struct DocumentState {
    bool Saved = false;
    QString Title;
    std::optional<TModbusKavroConfig> Config;
    std::string Site;

    static DocumentState Of(TMDIChild* doc)
    {
        DocumentState state{doc->Saved(), doc->windowTitle(), std::nullopt, {}};
        if (auto* modbus = qobject_cast<TMDIModbusConfig*>(doc))
            state.Config = modbus->GetAllConfig();
        if (auto* site = qobject_cast<TMDISite*>(doc))
            state.Site = site->Package().Bytes();
        return state;
    }
    bool operator==(const DocumentState& other) const
    {
        return Saved == other.Saved && Title == other.Title && Site == other.Site &&
               Config.has_value() == other.Config.has_value() && (!Config || *Config == *other.Config);
    }
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

// The window the cases share prompts through this: each case's own scripted prompts.
class CasePrompts : public IPrompts {
public:
    ScriptedPrompts* Current = nullptr;

    PromptAnswer Show(PromptKind kind, const QString& text, PromptButtons buttons) override
    {
        if (!Current) {
            ADD_FAILURE() << "a message between cases: " << text.toStdString();
            return PromptAnswer::Cancel;
        }
        return Current->Show(kind, text, buttons);
    }
    QString OpenFileName(const QString& filter) override { return Current ? Current->OpenFileName(filter) : QString(); }
    QStringList OpenFileNames(const QString& title, const QString& filter) override
    {
        return Current ? Current->OpenFileNames(title, filter) : QStringList();
    }
    QString SaveFileName(const QString& filter, const QString& suffix, const QString& path) override
    {
        return Current ? Current->SaveFileName(filter, suffix, path) : QString();
    }
    int RunDialog(QDialog& dialog) override
    {
        if (!Current) {
            ADD_FAILURE() << "a dialog between cases: " << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        return Current->RunDialog(dialog);
    }
};

class FaultMatrix : public SimWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // One main window for the whole suite (building one per case would take most of the suite's
    // time), on the real documents and a short exchange time-out; each case finds it as a new
    // one: no document, no connection, an empty device list.
    struct SharedWindow {
        CasePrompts Prompts;
        DocumentRegistry Registry;
        MemoryOptions Options;
        UdpAnswerer Answerer;
        std::unique_ptr<DeviceLocator> Locator;
        std::unique_ptr<TMainForm> Window;
        TfrmTransferSite* SiteTransfer = nullptr;
    };

    static void TearDownTestSuite()
    {
        if (s_shared) {
            s_shared->Window->close();
            delete s_shared;
            s_shared = nullptr;
        }
        SimWindowTest::TearDownTestSuite();
    }

    // The base fixtures' SetUp and TearDown are not called: each would build or close a window.
    void SetUp() override
    {
        ASSERT_TRUE(s_sim->Started()) << s_sim->Error().toStdString();
        ClearFaults();
        if (!s_shared) {
            s_shared = new SharedWindow;
            SharedWindow& w = *s_shared;
            w.Locator = std::make_unique<DeviceLocator>(LoopbackLocator(w.Answerer.Port()));
            w.Window = std::make_unique<TMainForm>(MainFormParts{w.Prompts, w.Registry, w.Options, *w.Locator,
                                                                 std::make_unique<qvs::GatewayExchange>(kExchangeTimeoutMs)});
            w.Window->resize(1100, 720);
            w.Window->show();
            RegisterConfigDocuments(w.Registry, w.Prompts, *w.Window, w.Window->ConfigHistory());
            RegisterSiteDocuments(w.Registry, *w.Window);
            w.SiteTransfer = new TfrmTransferSite(w.Prompts, w.Options, w.Window->Runner(), w.Window.get());
            w.Window->SetSiteTransfer(w.SiteTransfer);
            w.Window->MonitorDialog().SetScanPeriod(10);
        }
        s_shared->Prompts.Current = &Prompts;
        s_shared->SiteTransfer->SetFtpPort(s_sim->GatewayByMac(kGatewayMac).Ftp);
        SiteTransfer = s_shared->SiteTransfer;
        Window = std::move(s_shared->Window);  // the fixture's helpers reach it as their own
    }

    void TearDown() override
    {
        ClearFaults();
        for (TMDIChild* doc : Window->Documents()) {
            if (!doc->Saved())
                Prompts.ExpectMessage(PromptKind::Confirmation,
                                      QString("File \"%1\" has Changed. Save this file?")
                                          .arg(SavePromptName(doc->FileName(), doc->HasFile())),
                                      PromptAnswer::No);
            EXPECT_TRUE(doc->OnCloseQuery());
            doc->CloseAnswered();
        }
        EXPECT_TRUE(WaitFor([&] { return Window->Documents().isEmpty(); }, kWaitMs));
        if (Window->Connected())
            Window->Action("DevicesConnect")->trigger();  // disconnects without a request
        Window->Devices().Clear();
        Update();
        Prompts.VerifyDone();
        s_shared->Prompts.Current = nullptr;
        s_shared->Window = std::move(Window);
    }

    static void ClearFaults() { qvs::test::HttpPost("127.0.0.1", s_sim->ControlPort(), "/clear", {}, "text/plain"); }
    static bool FaultSpent()
    {
        const auto faults = qvs::test::HttpGet("127.0.0.1", s_sim->ControlPort(), "/faults");
        return faults.Ok && QJsonDocument::fromJson(faults.Body).array().isEmpty();
    }

    void Expect(const std::vector<Msg>& messages)
    {
        for (const Msg& message : messages)
            if (message.Pattern)
                Prompts.ExpectMessageMatching(message.Kind, message.Text);
            else
                Prompts.ExpectMessage(message.Kind, message.Text);
    }

    void ConnectTo(const char* mac)
    {
        ListGateway(mac);
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information,
                              QString("Succesfully Connected to %1/%2.")
                                  .arg(QString::fromStdString(Window->Devices().Device(0).Name), mac));
        ASSERT_TRUE(Connect());
    }

    TMDIModbusConfig* OpenModbus()
    {
        auto* doc = qobject_cast<TMDIModbusConfig*>(Window->NewDocument(DocumentKind::ModbusConfig));
        doc->SetAllConfig(test::SampleModbus());
        Update();
        return doc;
    }

    void Trigger(const char* action)
    {
        Update();
        ASSERT_TRUE(Enabled(action)) << action;
        Window->Action(action)->trigger();
        Update();
    }

    // The transfer dialog runs to its end: completed, or stopped where `stop` says.
    void ExpectTransfer(const TransferStop* stop)
    {
        Prompts.ExpectDialog("TfrmTransferModbusConfig", [stop](QDialog& dialog) {
            auto* close = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(WaitFor([&] { return close->isEnabled(); }, kWaitMs)) << "the transfer did not end";
            EXPECT_EQ(dialog.findChild<QPushButton*>("btnRetry")->isEnabled(), stop != nullptr);
            const QString status = dialog.findChild<QLabel*>("lblStatus")->text();
            const int progress = dialog.findChild<QProgressBar*>("prgProgress")->value();
            if (stop) {
                EXPECT_EQ(status.toStdString(), stop->Status);
                EXPECT_EQ(progress, stop->Progress);
            } else {
                EXPECT_EQ(status.toStdString(), "TRANSFER COMPLETED!");
                EXPECT_EQ(progress, dialog.findChild<QProgressBar*>("prgProgress")->maximum());
            }
            close->click();
            return dialog.result();
        });
    }

    void RunConfigTransfer(const Case& c, bool send)
    {
        ConnectTo(send ? kSendMac : kGatewayMac);
        TMDIModbusConfig* doc = OpenModbus();
        const DocumentState before = DocumentState::Of(doc);
        ArmFault(c.Rule + ",gw=" + (send ? kSendMac : kGatewayMac));
        if (send)
            Prompts.ExpectMessage(PromptKind::Warning,
                                  "Sending this configuration to Kavro will overwrite current Device Configuration.\r\n"
                                  "Are you sure to Send this configuration to Connected Kavro?",
                                  PromptAnswer::Yes);
        const TransferStop* stop = nullptr;
        for (const TransferStop& candidate : kTransferStops)
            if (candidate.At == c.At && candidate.Target == c.Target && !c.Messages.empty())
                stop = &candidate;
        EXPECT_EQ(stop != nullptr, !c.Messages.empty()) << "no stop for " << c.Target;
        ExpectTransfer(stop);
        Expect(c.Messages);
        Trigger(send ? "ConfigurationSendToKavro" : "ConfigurationGetFromKavro");
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the open document changed";
        if (!send) {
            // A get fills a new document of its own, whatever its outcome.
            auto* got = Window->ActiveDocument();
            EXPECT_NE(got, doc);
            EXPECT_EQ(Window->Documents().size(), 2);
            EXPECT_TRUE(got && !got->Saved());
        } else {
            EXPECT_EQ(Window->Documents().size(), 1);
        }
    }

    // Opens the monitor; `during` runs once the tag list is in, with the monitor's window.
    void RunMonitor(const Case& c)
    {
        ConnectTo(kGatewayMac);
        TMDIModbusConfig* doc = OpenModbus();
        const DocumentState before = DocumentState::Of(doc);
        ArmFault(c.Rule + ",gw=" + kGatewayMac);
        bool downloaded = false;
        QString downloadStatus;
        Prompts.ExpectDialog("TfrmMonitor", [&](QDialog& dialog) {
            auto& monitor = static_cast<TfrmMonitor&>(dialog);
            auto* list = dialog.findChild<QTreeWidget*>("lstTags");
            EXPECT_TRUE(WaitFor([&] { return downloaded && !monitor.GetTagConfigDialog().isVisible(); }, kWaitMs))
                << "the download did not end";
            QCoreApplication::processEvents();
            if (c.At != Step::TagList) {
                EXPECT_EQ(list->topLevelItemCount(), 6) << "the download ended on " << downloadStatus.toStdString();
                list->setCurrentItem(list->topLevelItem(0));  // LEVEL: an integer with an alarm
                // A failed read or mailbox request leaves the fields as they were: the first tick
                // reads, the second asks the mailbox.
                const int faultyTick = c.Rule.contains(",READ,") ? 1 : c.Rule.contains(",MAILBOX,") ? 2 : 0;
                int tick = 0;
                QStringList shownBefore;
                auto fields = [&] {
                    QStringList texts;
                    for (const QLineEdit* field : dialog.findChildren<QLineEdit*>())
                        texts << field->objectName() + "=" + field->text();
                    return texts;
                };
                QObject::connect(&monitor, &TfrmMonitor::TickStarted, &dialog, [&] {
                    if (++tick == faultyTick)
                        shownBefore = fields();
                });
                QObject::connect(&monitor, &TfrmMonitor::TickFinished, &dialog, [&] {
                    if (tick == faultyTick) {
                        EXPECT_EQ(fields(), shownBefore) << "the faulty tick changed the fields";
                    }
                });
                Click(dialog, "btnPlay");
                auto* value = dialog.findChild<QLineEdit*>("txtValue");
                if (c.At == Step::MonitorWrite) {
                    EXPECT_TRUE(WaitFor([&] { return !value->text().isEmpty(); }, kWaitMs));
                    Click(dialog, "btnWrite");  // writes back the value shown
                } else if (c.At == Step::MonitorAck) {
                    Click(dialog, "btnAck");
                }
                // The faulty request, then a whole round of three ticks after it.
                EXPECT_TRUE(WaitFor(FaultSpent, kWaitMs)) << "the fault never acted";
                QSignalSpy ticks(&monitor, &TfrmMonitor::TickFinished);
                EXPECT_TRUE(WaitFor([&] { return ticks.size() >= 4; }, kWaitMs)) << "the monitor stopped ticking";
                Click(dialog, "btnStop");
                EXPECT_TRUE(WaitFor([&] { return !monitor.TickRunning(); }, kWaitMs));
                QObject::disconnect(&monitor, nullptr, &dialog, nullptr);
            }
            EXPECT_TRUE(WaitFor([&] { return Prompts.Done(); }, kWaitMs));
            Click(dialog, "btnStop");  // "Close"
            return dialog.result();
        });
        Prompts.ExpectDialog("TfrmGetTagConfig", [&](QDialog& dialog) {
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            auto* button = dialog.findChild<QPushButton*>("btnClose");
            // "Done." may show a moment before the run has handed over its list and the button
            // turned back to "Close".
            EXPECT_TRUE(WaitFor([&] { return (status->text() == "Done." && button->text() == "Close") ||
                                             !dialog.isVisible(); },
                                kWaitMs))
                << "the download did not end";
            downloadStatus = status->text();
            if (dialog.isVisible())
                Click(dialog, "btnClose");
            downloaded = true;
            return dialog.result();
        });
        if (c.At == Step::MonitorWrite)
            Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
                Click(dialog, "btnOk");
                return dialog.result();
            });
        Expect(c.Messages);
        Trigger("ToolsTagMonitor");
        EXPECT_FALSE(Window->MonitorDialog().isVisible());
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the open document changed";
    }

    bool OpenProperties(bool opens, const std::function<void(TfrmProperties&)>& script)
    {
        if (opens)
            Prompts.ExpectDialog("frmProperties", [script](QDialog& dialog) {
                script(static_cast<TfrmProperties&>(dialog));
                return dialog.result();
            });
        QSignalSpy finished(Window.get(), &TMainForm::PropertiesFinished);
        Window->Action("DevicesProperties")->trigger();
        if (finished.isEmpty() && !finished.wait(kWaitMs)) {
            ADD_FAILURE() << "the properties action did not finish";
            return false;
        }
        return finished.first().first().toBool();
    }

    static void Press(TfrmProperties& dialog, const char* button)
    {
        Click(dialog, button);
        EXPECT_TRUE(WaitFor([&] { return !dialog.Busy(); }, kWaitMs)) << button;
    }
    static void ShowPage(TfrmProperties& dialog, TfrmProperties::Page page)
    {
        Find<QTabWidget>(dialog, "pgcProperties")->setCurrentIndex(page);
        EXPECT_TRUE(WaitFor([&] { return !dialog.Busy(); }, kWaitMs));
    }

    void RunProperties(const Case& c)
    {
        using Page = TfrmProperties::Page;
        TMDIModbusConfig* doc = OpenModbus();
        const DocumentState before = DocumentState::Of(doc);
        ListGateway(kGatewayMac);
        ArmFault(c.Rule + ",gw=" + kGatewayMac);
        // The opening's messages come before the dialog; a reading error keeps it closed.
        const bool opens = !(c.At == Step::PropsOpen && c.Messages.size() == 1 && QByteArray(c.Messages[0].Text).startsWith("Malformed"));
        if (c.At == Step::PropsOpen)
            Expect(c.Messages);
        const bool shown = OpenProperties(opens, [&](TfrmProperties& dialog) {
            switch (c.At) {
            case Step::PropsOpen:
                Click(dialog, "btnCancel");
                break;
            case Step::PropsPage:
                Expect(c.Messages);
                ShowPage(dialog, Page::UsersPage);
                Click(dialog, "btnCancel");
                break;
            case Step::PropsNetwork:
                ExpectPassword("admin");
                Expect(c.Messages);
                Press(dialog, "btnOk");  // the dialog closes whatever the outcome
                break;
            case Step::PropsUser:
            case Step::PropsAdmin: {
                ShowPage(dialog, Page::UsersPage);
                const bool user = c.At == Step::PropsUser;
                Type(dialog, user ? "txtUserPassword" : "txtAdminPassword", "admin");
                Type(dialog, user ? "txtUserRetypePassword" : "txtAdminRetypePassword", "admin");
                ExpectPassword("admin");
                Expect(c.Messages);
                Press(dialog, user ? "btnSetUser" : "btnSetAdmin");
                Click(dialog, "btnCancel");
                break;
            }
            case Step::PropsTime:
                ShowPage(dialog, Page::DateTimePage);
                Expect(c.Messages);
                Press(dialog, "btnSetDateTime");
                Click(dialog, "btnCancel");
                break;
            case Step::PropsLog:
                ShowPage(dialog, Page::LogPage);
                Expect(c.Messages);
                Press(dialog, "btnSetLog");
                Click(dialog, "btnCancel");
                break;
            default:
                ADD_FAILURE() << "not a properties step";
            }
            EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible() || Prompts.Done(); }, kWaitMs));
        });
        EXPECT_EQ(shown, opens);
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the open document changed";
    }

    void RunRemoteSearch(const Case& c)
    {
        TMDIModbusConfig* doc = OpenModbus();
        const DocumentState before = DocumentState::Of(doc);
        ArmFault(c.Rule + ",gw=" + kGatewayMac);
        const QString host = s_sim->GatewayByMac(kGatewayMac).Host;
        Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("txtRemoteIP"), host);
            Expect(c.Messages);
            QSignalSpy finished(&dialog, &QDialog::finished);
            Click(dialog, "btnOk");
            EXPECT_TRUE(finished.count() > 0 || finished.wait(kWaitMs)) << "the search did not end";
            return dialog.result();
        });
        QSignalSpy found(Window.get(), &TMainForm::RemoteSearchFinished);
        Window->Action("DevicesSearchRemote")->trigger();
        ASSERT_TRUE(found.count() > 0 || found.wait(kWaitMs));
        EXPECT_EQ(found.first().first().toBool(), c.Messages.empty());
        EXPECT_EQ(Window->Devices().Count(), c.Messages.empty() ? 1 : 0);
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the open document changed";
    }

    void RunConnect(const Case& c)
    {
        TMDIModbusConfig* doc = OpenModbus();
        const DocumentState before = DocumentState::Of(doc);
        ListGateway(kGatewayMac);
        ArmFault(c.Rule + ",gw=" + kGatewayMac);
        ExpectPassword("admin");
        Expect(c.Messages);
        const bool connected = Connect();
        EXPECT_EQ(connected, c.Messages.size() == 1 && c.Messages[0].Text == CONNECTED.Text);
        EXPECT_EQ(Window->Connected(), connected);
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the open document changed";
    }

    void RunSite(const Case& c)
    {
        qvs::test::ClosedPort nobody;
        ConnectTo(kGatewayMac);
        if (c.Rule.isEmpty())
            SiteTransfer->SetFtpPort(nobody.Port());
        else
            ArmFault(c.Rule + ",gw=" + kGatewayMac);
        const bool send = c.At == Step::SiteSend;
        TMDIChild* doc = nullptr;
        DocumentState before;
        if (send) {
            doc = Window->NewDocument(DocumentKind::Site);
            before = DocumentState::Of(doc);
            Prompts.ExpectMessage(PromptKind::Warning,
                                  "Sending this Web Site to Kavro will overwrite current Device Web Site.\r\n"
                                  "Are you sure to Send this Web Site to Connected Kavro?",
                                  PromptAnswer::Yes);
        }
        Prompts.ExpectDialog("TfrmTransferSite", [&](QDialog& dialog) {
            auto* button = dialog.findChild<QPushButton*>("btnCancel");
            EXPECT_TRUE(WaitFor([&] { return !SiteTransfer->Running() && button->text() == "&Close"; }, kWaitMs))
                << "the transfer did not end";
            if (!send)  // the new document is there, empty, while its get runs
                before = DocumentState::Of(Window->ActiveDocument());
            EXPECT_EQ(dialog.findChild<QLabel*>("lblStatus")->text(), "TRANSFER ERROR!");
            button->click();
            return dialog.result();
        });
        Expect(c.Messages);
        Trigger(send ? "WebSiteSendToKavro" : "WebSiteGetFromKavro");
        if (!send)
            doc = Window->ActiveDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(DocumentState::Of(doc) == before) << "the document changed";
        EXPECT_EQ(Window->Documents().size(), 1);
    }

    TfrmTransferSite* SiteTransfer = nullptr;
    static inline SharedWindow* s_shared = nullptr;
};

TEST_P(FaultMatrix, ShowsItsMessagesAndLeavesTheDocuments)
{
    const Case& c = GetParam();
    SCOPED_TRACE(c.Note.empty() ? c.Rule.toStdString() : c.Rule.toStdString() + " (" + c.Note + ")");
    switch (c.At) {
    case Step::Send: RunConfigTransfer(c, true); break;
    case Step::Get: RunConfigTransfer(c, false); break;
    case Step::TagList:
    case Step::MonitorScan:
    case Step::MonitorWrite:
    case Step::MonitorAck: RunMonitor(c); break;
    case Step::PropsOpen:
    case Step::PropsPage:
    case Step::PropsNetwork:
    case Step::PropsUser:
    case Step::PropsAdmin:
    case Step::PropsTime:
    case Step::PropsLog: RunProperties(c); break;
    case Step::RemoteSearch: RunRemoteSearch(c); break;
    case Step::Connect: RunConnect(c); break;
    case Step::SiteSend:
    case Step::SiteGet: RunSite(c); break;
    }
    // kavro-sim may count the fault spent just after its reply has gone out.
    EXPECT_TRUE(c.Rule.isEmpty() || WaitFor(FaultSpent, kWaitMs)) << "the fault never acted";
}

INSTANTIATE_TEST_SUITE_P(GatewayFaults, FaultMatrix, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
}  // namespace qvs::app::testing
