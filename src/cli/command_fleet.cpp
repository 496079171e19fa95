/*
 * Runs send, backup or check against many gateways at once, from a plan CSV or, for backup only,
 * from a search of the local networks. RunFleetCommand validates the options and gets rows from
 * ReadPlan or Discovered. RunAll then hands the rows to worker threads, each row with its own
 * exchange, and runs SendTo, BackUp or Check on it. All jobs share one TFleetSettings: the stop
 * token, a ConfigFiles cache so each kvr file is read once, and a FleetHistory that gathers
 * history warnings under a mutex. Each outcome is stored at its row's index, and Summary or
 * JsonReport prints the outcomes and picks the exit code.
 */
#include "command_fleet.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_get.h"
#include "command_line.h"
#include "command_site.h"
#include "ftp_site_transfer.h"
#include "gateway_text.h"
#include "latin1_text.h"
#include "qprot_errors.h"
#include "qvs_options.h"
#include "config_flavours.h"
#include "config_comparison.h"
#include "config_texts.h"
#include "device_list_model.h"
#include "command_send.h"
#include "gateway_check.h"
#include "history_options.h"
#include "kavro_site.h"
#include "locator_options.h"
#include "plan_csv.h"
#include "send_preparation.h"
#include "tag_csv.h"
#include "text_format.h"
#include "transfer_progress.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace qvs::cli {

namespace {

// Used when --parallel is absent; a given value must parse as an integer and be at least 1.
constexpr int kDefaultParallel = 4;

// One row of a plan: a gateway and what goes to it.
struct TPlanRow {
    // The record's line in the plan, used in messages; rows from a search carry 0.
    int Line = 0;
    std::string Address;
    std::string Remote;
    std::string Password;
    QString Kvr;  // absolute, or empty
    // Resolved like Kvr, or empty when the column is missing or blank; a non-empty value makes
    // SendTo upload the site package after the configuration.
    QString Kwp;
    // ReadPlan accepts only 1 to 65535 here.
    int FtpPort = kFtpPort;  // the optional "ftpport" column (labs and tests)
};

// The configuration files of a run, each read once however many gateways it goes to: read
// per gateway, a file's content was the most a send held (half a megabyte for 128 tags) and
// the most CPU it spent outside the exchanges. Sends only read a content, from any thread.
class ConfigFiles {
public:
    // The content of the file at `path`, or null when it cannot be read.
    std::shared_ptr<const TConfigContent> Open(const std::string& path)
    {
        // The file is read while the lock is held, so opens of different paths wait on each other,
        // but each path is opened at most once per run.
        std::lock_guard lock(m_mutex);
        const auto known = m_files.find(path);
        if (known != m_files.end()) return known->second;
        // A failed open is cached too: the null pointer is stored, so an unreadable path is not
        // retried for later rows naming it.
        return m_files[path] = std::shared_ptr<const TConfigContent>(OpenConfigFile(path));
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const TConfigContent>> m_files;
};

// The history of a run: the one warning of a history that cannot be written, shown after the
// summary rather than in one gateway's row.
class FleetHistory {
public:
    explicit FleetHistory(history::THistoryStore* store) : m_keeper(store) {}
    void Keep(const history::THistoryEvent& event)
    {
        // Each event's text is collected in a local string first and then appended whole, so texts
        // from different threads do not interleave; only the append holds the lock.
        QString warning;
        QTextStream stream(&warning);
        KeepInHistory(m_keeper, event, stream);
        // Without the flush, text still buffered in the stream would not reach the local string
        // before the append.
        stream.flush();
        std::lock_guard lock(m_mutex);
        m_warning += warning;
    }
    QString Warning()
    {
        std::lock_guard lock(m_mutex);
        return m_warning;
    }

private:
    history::THistoryKeeper m_keeper;
    std::mutex m_mutex;
    QString m_warning;
};

// What every gateway of a run shares.
struct TFleetSettings {
    std::string OptionsFile;
    bool Sites = false;  // backup: the web-site packages too
    // One token for every worker; it is passed to each transfer, so an interrupt reaches all
    // gateways under way.
    StopToken Stop;
    ConfigFiles* Files = nullptr;  // send and check: the kvr files
    // Send and backup keep events here; Check never uses it.
    FleetHistory* History = nullptr;
};

// The web-site transfer of a checked gateway; false with the messages on err when it failed.
template <class Transfer>
bool SiteTransfer(const TDeviceData& device, const TPlanRow& row, const TFleetSettings& settings, QTextStream& err,
                  Transfer transfer)
{
    // A row without a remote host uses default FTP proxy options; otherwise they are read from the
    // --options file, or from the application's own options file when none was given.
    const FtpProxyOptions proxy =
        row.Remote.empty() ? FtpProxyOptions{}
                           : QVSOptions(settings.OptionsFile.empty() ? QVSOptions::ApplicationFileName()
                                                                     : settings.OptionsFile).Read().Ftp;
    // No progress is printed from the worker threads; only the final status is reported.
    SilentProgress observer;
    FtpSiteTransfer ftp(MakeFtpSettings(device, proxy, row.FtpPort), observer, settings.Stop);
    const SiteTransferResult result = transfer(ftp);
    if (result.Completed()) return true;
    // On failure the status and detail go on one err line, which the caller later folds into the
    // gateway's Detail.
    err << "web site: " << FinalStatusText(result);
    if (!result.Detail.empty()) err << " " << QString::fromStdString(result.Detail);
    err << "\n";
    return false;
}

// How one gateway fared.
struct TGatewayOutcome {
    bool Ok = false;
    std::string Detail;  // the messages, one line; for a backup the file written
    // Set by RunAll and covering the whole job, including the making of the exchange.
    double Seconds = 0;
    // check: the gateway's MAC, and its comparison with the planned file (when it was read).
    std::string Mac;
    // Only Check sets this, and only once the gateway's configuration was read; the reports use it
    // to tell "different" from "failed".
    std::optional<TConfigComparison> Comparison;
};

// A transfer observer that keeps the step under way, so a failure can name it.
class StepObserver : public IProgressObserver {
public:
    // Only the latest status is kept; the transfer's byte counts are ignored.
    void OnStatus(const std::string& text) override { Step = text; }
    void OnProgress(int64_t, int64_t) override {}
    std::string Step;
};

// The plan's rows: header "address,remote,password,kvr,kwp" (in any order; remote and kwp may be
// left out), paths relative to the plan's folder. Nothing, with the reason on err, for a plan
// that cannot be read.
std::optional<std::vector<TPlanRow>> ReadPlan(const QString& path, bool needKvr, QTextStream& err)
{
    // ReadPlanCsv puts its own reason on err.
    const std::optional<TPlanCsv> plan = ReadPlanCsv(path, err);
    if (!plan)
        return std::nullopt;
    // address and password are required by every command; kvr only when needKvr (send and check).
    for (const char* required : {"address", "password"})
        if (!plan->Has(required)) {
            err << path << ": the header has no \"" << required << "\" column (address,remote,password,kvr,kwp)\n";
            return std::nullopt;
        }
    if (needKvr && !plan->Has("kvr")) {
        err << path << ": the header has no \"kvr\" column (address,remote,password,kvr,kwp)\n";
        return std::nullopt;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    auto field = [&](const TCsvRecord& record, const char* name) { return plan->Field(record, name); };
    // An empty field stays an empty QString; a relative path is resolved against the plan's folder
    // and an absolute one is kept. Example: plan /plans/a.csv with kvr "site/g1.kvr" gives
    // /plans/site/g1.kvr.
    auto file_ = [&](const TCsvRecord& record, const char* name) {
        const std::string value = field(record, name);
        return value.empty() ? QString() : folder.absoluteFilePath(QString::fromStdString(value));
    };
    std::vector<TPlanRow> rows;
    for (const TCsvRecord& record : plan->Rows) {
        // A password that the plan cannot give refuses the whole plan, not just the row.
        const std::optional<std::string> password = plan->Password(record, path, err);
        if (!password)
            return std::nullopt;
        TPlanRow row{record.Line, field(record, "address"), field(record, "remote"), *password,
                     file_(record, "kvr"), file_(record, "kwp")};
        // Example: "2121" gives port 2121; "0", "70000" or "ftp" refuse the whole plan.
        if (const std::string port = field(record, "ftpport"); !port.empty()) {
            bool ok = false;
            row.FtpPort = QString::fromStdString(port).toInt(&ok);
            if (!ok || row.FtpPort < 1 || row.FtpPort > 65535) {
                err << path << ": line " << record.Line << " has no valid ftpport\n";
                return std::nullopt;
            }
        }
        if (row.Address.empty()) {
            // A row without an address is skipped only when the record is blank throughout; any
            // other such row refuses the plan.
            if (TPlanCsv::Blank(record)) continue;
            err << path << ": line " << record.Line << " has no address\n";
            return std::nullopt;
        }
        if (needKvr && row.Kvr.isEmpty()) {
            err << path << ": line " << record.Line << " has no kvr file\n";
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Trims the text and turns CRLF and LF into spaces so that a multi-line message fits one summary
// row: "a\r\nb\n" gives "a b".
std::string OneLine(QString text)
{
    return text.trimmed().replace("\r\n", " ").replace('\n', ' ').toStdString();
}

// The connect checks and the send of one gateway.
TGatewayOutcome SendTo(GatewayExchange& exchange, const TPlanRow& row, const TFleetSettings& settings)
{
    // Messages go to a local string; each return path goes through done(), which flushes the
    // stream and sets Ok and Detail. The site package and the kvr file are checked before the
    // gateway is contacted, so a bad file refuses the row without touching the gateway.
    const StopToken& stop = settings.Stop;
    QString messages;
    QTextStream err(&messages);
    TGatewayOutcome outcome;
    // Returns a copy of outcome; Detail is "sent" on success, otherwise the collected messages as
    // one line.
    const auto done = [&](int code) {
        err.flush();
        outcome.Ok = code == kExitOk;
        outcome.Detail = outcome.Ok ? std::string("sent") : OneLine(messages);
        return outcome;
    };
    std::optional<std::string> site;
    if (!row.Kwp.isEmpty()) {
        site = ReadSitePackage(row.Kwp, err);
        if (!site) return done(kExitRefused);
    }
    // Through the shared cache: rows naming the same kvr file reuse one content.
    const std::shared_ptr<const TConfigContent> content = settings.Files->Open(row.Kvr.toStdString());
    if (!content) {
        err << CliLine(FormatText(qvs::config_texts::kFileNotRecognized, row.Kvr.toStdString()));
        return done(kExitRefused);
    }
    TDeviceData device;
    if (const auto refused = CheckGateway(exchange, row.Address, row.Remote, row.Password, device, err))
        return done(*refused);
    QString notices;  // the unsupported-feature notice does not stop a fleet
    QTextStream noticeStream(&notices);
    // PrepareForGateway writes its notices to a separate stream; they are dropped when preparation
    // succeeds and become the row's error only when it fails.
    const std::optional<TSendPreparation> preparation = PrepareForGateway(*content, device, noticeStream);
    noticeStream.flush();
    if (!preparation) {
        err << notices;
        return done(kExitRefused);
    }
    StepObserver observer;
    transfer::TConfigTransfer transfer(exchange, device.IP, device.RemoteHost, observer, stop);
    const auto result = transfer.Send(*preparation->Config);
    // ReportTransfer writes the failure and returns its code; a failed send keeps nothing in the
    // history.
    if (const int code = ReportTransfer(result, err); code != kExitOk) return done(code);
    // Kept after the configuration is sent and before the FTP upload, so a later site failure
    // still leaves the send in the history.
    settings.History->Keep(transfer::HistoryEventOf(device, row.Address, row.Remote, history::kFleetSend, *preparation->Config));
    if (site) {
        if (!SiteTransfer(device, row, settings, err, [&](FtpSiteTransfer& ftp) { return ftp.Upload(*site); }))
            return done(kExitRefused);
    }
    // done() is called for Ok and the flush; its returned copy is discarded and Detail is
    // overwritten to mention the site.
    done(kExitOk);
    outcome.Detail = site ? "sent with its web site" : "sent";
    return outcome;
}

// The connect checks and the get of one gateway, written to DIR/<MAC>.kvr.
TGatewayOutcome BackUp(GatewayExchange& exchange, const TPlanRow& row, const QDir& folder,
                       const TFleetSettings& settings)
{
    // On success Detail is the path written, extended with notes and the site file; on failure it
    // is the messages as one line.
    const StopToken& stop = settings.Stop;
    QString messages;
    QTextStream err(&messages);
    TGatewayOutcome outcome;
    QString written;
    const auto done = [&](int code) {
        err.flush();
        outcome.Ok = code == kExitOk;
        outcome.Detail = outcome.Ok ? written.toStdString() : OneLine(messages);
        return outcome;
    };
    TDeviceData device;
    if (const auto refused = CheckGateway(exchange, row.Address, row.Remote, row.Password, device, err))
        return done(*refused);
    auto record = std::make_unique<TKavroConfig>();
    StepObserver observer;
    // A failed or partial read returns here, so nothing is written and nothing is kept in the
    // history.
    if (const int read = ReadGatewayConfig(exchange, device, observer, stop, *record, err); read != kExitOk)
        return done(read);
    // One file per gateway, named by its MAC ("00-60-35-0A-00-01.kvr").
    const QString name = QString::fromStdString(device.MAC).replace(':', '-') + ".kvr";
    written = folder.absoluteFilePath(name);
    QString notes;
    QTextStream noteStream(&notes);
    // Notes may be written even when the save succeeds, for a record that does not validate.
    const int code = WriteGotConfig(*record, written, noteStream);
    // The backup file first; the history keeps what came from the gateway either way.
    settings.History->Keep(transfer::HistoryEventOf(device, row.Address, row.Remote, history::kFleetBackup, *record));
    noteStream.flush();
    if (code != kExitOk) {
        err << notes;
        return done(code);
    }
    // Example: "/out/00-60-35-0A-00-01.kvr (note text)".
    if (!notes.isEmpty()) written += " (" + QString::fromStdString(OneLine(notes)) + ")";
    if (settings.Sites) {
        std::string package;
        // The site is fetched only after the kvr file has been written; a failed download fails
        // the row, though the kvr file remains.
        if (!SiteTransfer(device, row, settings, err, [&](FtpSiteTransfer& ftp) { return ftp.Download(package); }))
            return done(kExitRefused);
        const QString sitePath = folder.absoluteFilePath(QString::fromStdString(device.MAC).replace(':', '-') + ".kwp");
        if (const TSiteResult saved = SaveSiteBytes(sitePath.toStdString(), package); !saved) {
            err << QString::fromStdString(saved.Error) << "\n";
            return done(kExitRefused);
        }
        // Detail then lists both files, separated by a comma.
        written += ", " + sitePath;
    }
    return done(code);
}

// The connect checks and the get of one gateway, compared with the row's kvr file; nothing is
// kept in the history.
TGatewayOutcome Check(GatewayExchange& exchange, const TPlanRow& row, const TFleetSettings& settings)
{
    // failed() ignores its code, so Ok stays false on every early return; only a completed
    // comparison can set Ok.
    QString messages;
    QTextStream err(&messages);
    TGatewayOutcome outcome;
    const auto failed = [&](int) {
        err.flush();
        outcome.Detail = OneLine(messages);
        return outcome;
    };
    const std::shared_ptr<const TConfigContent> content = settings.Files->Open(row.Kvr.toStdString());
    if (!content) {
        err << CliLine(FormatText(qvs::config_texts::kFileNotRecognized, row.Kvr.toStdString()));
        return failed(kExitUsage);
    }
    std::unique_ptr<TKavroConfig> planned;
    // A content that cannot be converted throws ConversionError; the row fails before any contact
    // with the gateway.
    try {
        planned = std::make_unique<TKavroConfig>(GetAllConfigOf(*content));
    } catch (const ConversionError& e) {
        err << row.Kvr << ": " << e.what() << "\n";
        return failed(kExitUsage);
    }
    TDeviceData device;
    if (const auto refused = CheckGateway(exchange, row.Address, row.Remote, row.Password, device, err))
        return failed(*refused);
    // Set as soon as the checks pass, so a row whose read fails still reports the MAC in the JSON.
    outcome.Mac = device.MAC;
    auto held = std::make_unique<TKavroConfig>();
    StepObserver observer;
    if (const int read = ReadGatewayConfig(exchange, device, observer, settings.Stop, *held, err); read != kExitOk)
        return failed(read);
    outcome.Comparison = CompareConfigs(*planned, *held);
    outcome.Ok = outcome.Comparison->Equal();
    // Example: three differences give "3 differences: " followed by the comparison summary.
    outcome.Detail = outcome.Ok ? std::string("equal")
                                : std::to_string(outcome.Comparison->Differences.size()) + " differences: " +
                                      ComparisonSummary(*outcome.Comparison);
    return outcome;
}

// Runs the jobs on up to `parallel` threads; each gateway has its own exchange, made when its
// turn comes and dropped when it is done, so that descriptors and memory follow the gateways
// under way, not the length of the plan. A failing gateway never stops the others.
std::vector<TGatewayOutcome> RunAll(const std::vector<TPlanRow>& rows, int parallel, const std::string& optionsFile,
                                    int timeout,
                                    const std::function<TGatewayOutcome(GatewayExchange&, const TPlanRow&)>& job)
{
    // Keeps rows[0] valid below; RunFleetCommand already refuses an empty row list.
    if (rows.empty()) return {};
    const auto make = [&](const TPlanRow& row) { return MakeExchange(!row.Remote.empty(), optionsFile, timeout); };
    // The first exchange is made here, on one thread, as the HTTP library's start-up wants.
    std::unique_ptr<GatewayExchange> first = make(rows[0]);
    std::vector<TGatewayOutcome> outcomes(rows.size());
    // Each worker takes next++ until the index passes the end, so each row runs once and each
    // outcome slot is written by one thread only.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < rows.size(); i = next++) {
            QElapsedTimer timer;
            timer.start();
            // Only the thread that draws index 0 takes the first exchange; every exchange is
            // destroyed at the end of its iteration.
            const std::unique_ptr<GatewayExchange> exchange = i == 0 ? std::move(first) : make(rows[i]);
            outcomes[i] = job(*exchange, rows[i]);
            outcomes[i].Seconds = static_cast<double>(timer.elapsed()) / 1000.0;
        }
    };
    std::vector<std::thread> threads;
    // Example: 10 rows with parallel 4 start 4 threads that pull rows until none remain; 2 rows
    // with parallel 4 start only 2.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(parallel), rows.size());
    for (std::size_t t = 0; t < count; ++t) threads.emplace_back(worker);
    for (std::thread& thread : threads) thread.join();
    return outcomes;
}

// The summary table; the exit code (0 only when every gateway succeeded).
int Summary(const std::vector<TPlanRow>& rows, const std::vector<TGatewayOutcome>& outcomes, double seconds,
            QTextStream& out, bool check = false)
{
    // Starts at 7, the width of "GATEWAY", and widens to the longest address; each column gets two
    // spaces of padding.
    int width = 7;
    for (const TPlanRow& row : rows) width = std::max(width, static_cast<int>(row.Address.size()));
    out << QString("GATEWAY").leftJustified(width + 2) << QString("TIME").rightJustified(8) << "  RESULT\n";
    int succeeded = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGatewayOutcome& o = outcomes[i];
        succeeded += o.Ok ? 1 : 0;
        out << QString::fromStdString(rows[i].Address).leftJustified(width + 2)
            << QString("%1 s").arg(o.Seconds, 0, 'f', 1).rightJustified(8) << "  "
            << (o.Ok ? "ok: " : (check && o.Comparison ? "DIFFERENT: " : "FAILED: ")) << QString::fromStdString(o.Detail)
            << "\n";
    }
    out << succeeded << " of " << rows.size() << (check ? " gateways equal" : " gateways succeeded") << " in "
        << QString::number(seconds, 'f', 1) << " s.\n";
    // Example: 9 of 10 gateways succeeding give kExitRefused.
    return succeeded == static_cast<int>(rows.size()) ? kExitOk : kExitRefused;
}

// fleet check --json: one object per gateway; the exit code as the table's.
int JsonReport(const std::vector<TPlanRow>& rows, const std::vector<TGatewayOutcome>& outcomes, QTextStream& out)
{
    QJsonArray gateways;
    bool allEqual = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGatewayOutcome& o = outcomes[i];
        allEqual = allEqual && o.Ok;
        QJsonObject item{{"address", QString::fromStdString(rows[i].Address)}, {"kvr", rows[i].Kvr},
                         {"seconds", o.Seconds}};
        // mac is absent when the connect checks failed.
        if (!o.Mac.empty()) item["mac"] = QString::fromStdString(o.Mac);
        if (o.Comparison) {
            // With a comparison the item has result, count and summary; without one it has
            // "failed" and the error line.
            item["result"] = o.Ok ? "equal" : "different";
            item["differences"] = static_cast<int>(o.Comparison->Differences.size());
            item["summary"] = QString::fromStdString(ComparisonSummary(*o.Comparison));
        } else {
            item["result"] = "failed";
            item["error"] = QString::fromStdString(o.Detail);
        }
        gateways.append(item);
    }
    out << QJsonDocument(QJsonObject{{"equal", allEqual}, {"gateways", gateways}}).toJson();
    return allEqual ? kExitOk : kExitRefused;
}

// The gateways a search finds, all with the one password.
std::vector<TPlanRow> Discovered(const QCommandLineParser& parser, QTextStream& err)
{
    std::vector<TPlanRow> rows;
    // When the locator settings cannot be made, the empty result makes the caller report that
    // there is no gateway to serve.
    const auto settings = LocatorSettings(parser, false, err);
    if (!settings) return rows;
    DeviceLocator locator(*settings);
    DeviceListModel model;
    QObject::connect(&locator, &DeviceLocator::deviceFound, &model, &DeviceListModel::AddDeviceToList);
    locator.StartSearch();
    // Blocks until the search ends; devices found meanwhile go into the model through the
    // connection above.
    WaitFor(locator, &DeviceLocator::searchFinished);
    for (int i = 0; i < model.Count(); ++i) {
        const TDeviceData& device = model.Device(i);
        // Devices without an IP address are skipped.
        if (device.IP.empty()) continue;
        rows.push_back({0, device.IP, device.RemoteHost, Latin1Bytes(parser.value("password")), {}, {}, kFtpPort});
    }
    return rows;
}

}  // namespace

int RunFleetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Serves many gateways at once, each with the connect checks and the whole transfer; a\n"
        "failing gateway never stops the others. Prints a summary (gateway, time, result);\n"
        "exit 0 only when every gateway succeeded.\n"
        "  send PLAN.csv      sends each row's kvr file to its gateway\n"
        "  backup --out DIR PLAN.csv | --discover --password PW\n"
        "                     gets every gateway's configuration into DIR/<MAC>.kvr\n"
        "                     (with --site its web-site package into DIR/<MAC>.kwp)\n"
        "  check PLAN.csv     reads every gateway's configuration and compares it with the\n"
        "                     row's kvr file: equal, N differences, or failed and why; exit 0\n"
        "                     only when every gateway is equal (--json: a report as JSON)\n"
        "PLAN.csv has the header address,remote,password,kvr,kwp (remote and kwp may be empty;\n"
        "relative paths are relative to the plan's folder; a kwp is sent by FTP after the\n"
        "configuration). An optional \"ftpport\" column gives a gateway's FTP port (labs, tests).\n"
        "What send and backup transfer is kept in the history of each gateway.");
    parser.addHelpOption();
    parser.addPositionalArgument("send|backup|check", "what to do");
    parser.addOption({"parallel", "Gateways served at the same time (default 4).", "N"});
    parser.addOption({"out", "backup: the folder for the files.", "DIR"});
    parser.addOption({"discover", "backup: the gateways a search of the local networks finds."});
    parser.addOption({"password", "backup --discover: the administrator password of the gateways.", "PW"});
    parser.addOption({"site", "backup: each gateway's web-site package too, as DIR/<MAC>.kwp."});
    parser.addOption({"json", "check: print the report as JSON."});
    AddExchangeOptions(parser);
    AddLocatorOptions(parser, 500);
    AddHistoryOptions(parser);
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    const std::optional<int> timeout = TimeoutOption(parser);
    bool parallelOk = true;
    // toInt clears parallelOk for text that is not a number; "--parallel 0" parses but fails the
    // check for at least 1.
    const int parallel = parser.isSet("parallel") ? parser.value("parallel").toInt(&parallelOk) : kDefaultParallel;
    const bool send = !positional.isEmpty() && positional[0] == "send";
    const bool backup = !positional.isEmpty() && positional[0] == "backup";
    const bool check = !positional.isEmpty() && positional[0] == "check";
    const bool discover = parser.isSet("discover");
    const bool planGiven = positional.size() == 2;
    // --json only with check; send and check need PLAN.csv and no --discover; backup needs --out
    // and exactly one of PLAN.csv or --discover, the latter with --password. Example: "backup
    // --out d plan.csv --discover" is refused, and so is a first word other than send, backup or
    // check.
    const bool usable = timeout && parallelOk && parallel >= 1 && (check || !parser.isSet("json")) &&
                        (((send || check) && planGiven && !discover) ||
                         (backup && parser.isSet("out") && (planGiven != discover) &&
                          (!discover || parser.isSet("password"))));
    if (!usable) {
        err << "usage: qvsctl fleet send PLAN.csv [--parallel N]\n"
               "       qvsctl fleet backup --out DIR [--parallel N] (PLAN.csv | --discover --password PW)\n"
               "       qvsctl fleet check PLAN.csv [--parallel N] [--json]\n";
        return kExitUsage;
    }
    // The history store is resolved before the plan is read, so a bad history option refuses the
    // run before any gateway is touched.
    auto store = HistoryStoreOption(parser, err);
    if (!store) return kExitUsage;

    std::vector<TPlanRow> rows;
    if (discover) {
        rows = Discovered(parser, err);
    } else {
        // The kvr column is required only for send and check.
        auto plan = ReadPlan(positional[1], send || check, err);
        if (!plan) return kExitUsage;
        rows = std::move(*plan);
    }
    // Covers an empty plan as well as a search that found nothing or could not start.
    if (rows.empty()) {
        err << "No gateway to serve.\n";
        return kExitRefused;
    }

    InterruptStop stop;
    const std::string optionsFile = parser.value("options").toStdString();
    ConfigFiles files;
    FleetHistory history(store->get());
    // The jobs capture settings by reference; it lives until RunAll returns.
    const TFleetSettings settings{optionsFile, parser.isSet("site"), stop.Token(), &files, &history};
    QElapsedTimer timer;
    timer.start();
    std::vector<TGatewayOutcome> outcomes;
    if (send) {
        outcomes = RunAll(rows, parallel, optionsFile, *timeout, [&](GatewayExchange& exchange, const TPlanRow& row) {
            return SendTo(exchange, row, settings);
        });
    } else if (check) {
        outcomes = RunAll(rows, parallel, optionsFile, *timeout, [&](GatewayExchange& exchange, const TPlanRow& row) {
            return Check(exchange, row, settings);
        });
        // Check returns here, without the history warning, since it keeps nothing in the history.
        if (parser.isSet("json")) return JsonReport(rows, outcomes, out);
        return Summary(rows, outcomes, static_cast<double>(timer.elapsed()) / 1000.0, out, true);
    } else {
        const QDir folder(parser.value("out"));
        // Creates the folder and its parents; an existing folder also succeeds.
        if (!QDir().mkpath(folder.absolutePath())) {
            err << "cannot create " << folder.absolutePath() << "\n";
            return kExitRefused;
        }
        outcomes = RunAll(rows, parallel, optionsFile, *timeout, [&](GatewayExchange& exchange, const TPlanRow& row) {
            return BackUp(exchange, row, folder, settings);
        });
    }
    const int code = Summary(rows, outcomes, static_cast<double>(timer.elapsed()) / 1000.0, out);
    // The history warning is printed after the summary, once for the whole run.
    err << history.Warning();
    return code;
}

}  // namespace qvs::cli
