/*
 * Polls the watch list in ticks split into three steps, so the network part can run apart from the
 * poller's state. BeginTick builds a plan of write, acknowledgement and read requests from the
 * list and from pending user actions. RunWatchTick sends that plan through the exchange, and
 * EndTick turns the answers into row displays, chart points, messages and one CSV line. A run
 * counter stamped on each plan lets EndTick drop answers from a tick begun before the latest Stop
 * and Play. Play, Pause and Stop move between Running, Paused and Stopped.
 */
#include "watch_poller.h"

#include "monitor_texts.h"
#include "qprot_errors.h"
#include "text_format.h"

#include <algorithm>

namespace qvs::monitor {
namespace {

// A gateway as the exchange reaches it.
std::pair<std::string, std::string> Reach(const std::string& host, const std::string& remoteHost)
{
    // This host and remote host pair is the key for the offline, silent and answered sets.
    return {host, remoteHost};
}

// The result code (bits 4 to 7) of a reply's status word that reads.
int ResultCode(const TPacket& reply)
{
    // A missing ST1 reads as 0, and a status word that fails to decode also gives 0, so neither
    // counts as kNoSuchTagResult.
    try {
        return DecodeStatusWord(reply.GetInteger("ST1", 0)).Result;
    } catch (const QProtError&) {
        return 0;
    }
}

constexpr int kNoSuchTagResult = 10;  // " - No such Tag name"

// Pollable and BeginTick skip a row in this state until ApplyGatewayTags finds its tag again.
TWatchRowDisplay MissingDisplay()
{
    TWatchRowDisplay display;
    display.State = WatchRowState::TagMissing;
    display.Status = monitor_texts::kWatchTagMissing;
    return display;
}

}  // namespace

std::string WatchCsvHeader(const TWatchList& list)
{
    // Columns follow the list's current order, each title escaped by CsvField, as in
    // "time,<title1>,<title2>".
    std::string header = "time";
    for (const TWatchRow& row : list.Rows())
        header += "," + CsvField(list.ColumnTitle(row));
    return header;
}

TWatchTickAnswers RunWatchTick(IPacketExchange& exchange, const TWatchTickPlan& plan, const StopToken& stop)
{
    // One answer per request at the same position, which EndTick checks by size and reads by
    // index.
    TWatchTickAnswers answers(plan.Requests.size());
    std::set<std::pair<std::string, std::string>> silent;
    for (size_t i = 0; i < plan.Requests.size(); ++i) {
        const TWatchRequest& request = plan.Requests[i];
        TWatchAnswer& answer = answers[i];
        // Every request after a stop is marked without an exchange, and EndTick skips it.
        if (stop.Stopped()) {
            answer.Ask = WatchAsk::Stopped;
            continue;
        }
        const auto reach = Reach(request.Host, request.RemoteHost);
        // After a gateway's first failed reply, its later requests in this tick are not sent:
        // three reads to a gateway that times out cost one wait. Requests planned with Ask false
        // end up here too.
        if (!request.Ask || silent.count(reach)) {
            answer.Ask = WatchAsk::GatewaySilent;
            continue;
        }
        answer.Ask = WatchAsk::Asked;
        answer.Reply = exchange.ExchangeVia(request.Host, request.RemoteHost, Endpoint::App, request.Packet);
        // Taken after the reply arrives; EndTick uses it for the chart's x value and LastUpdate.
        answer.Time = QDateTime::currentDateTime();
        if (!answer.Reply.Ok)
            silent.insert(reach);
    }
    return answers;
}

bool TWatchPoller::Play()
{
    if (m_state == MonitorState::Running)
        return false;
    // Playing from Paused resumes the same run: the counter, start time and displays are kept.
    if (m_state == MonitorState::Stopped) {
        ++m_run;  // a tick still on its way belongs to the previous run
        m_runStart = QDateTime::currentDateTime();
        m_anyAnswer = false;
        // Only TagMissing displays survive into a new run, since that state comes from the tag
        // list rather than from polling; every other row falls back to Display's waiting default.
        std::map<unsigned, TWatchRowDisplay> rows;
        for (const auto& [id, display] : m_rows)
            if (display.State == WatchRowState::TagMissing)
                rows[id] = display;
        m_rows = std::move(rows);
    }
    m_state = MonitorState::Running;
    return true;
}

bool TWatchPoller::Pause()
{
    if (m_state != MonitorState::Running)
        return false;
    m_state = MonitorState::Paused;
    return true;
}

bool TWatchPoller::Stop()
{
    if (m_state == MonitorState::Stopped)
        return false;
    // Also reached from Paused.
    m_state = MonitorState::Stopped;
    // Made for this run's rows: they must not reach a later run's.
    m_writes.clear();
    m_acks.clear();
    StopRecording();
    return true;
}

void TWatchPoller::SetGatewayOnline(const TDeviceData& gateway, bool online)
{
    const auto reach = Reach(gateway.IP, gateway.RemoteHost);
    // BeginTick plans requests to an offline gateway with Ask false, so they are never sent.
    if (online)
        m_offline.erase(reach);
    else
        m_offline.insert(reach);
}

std::vector<unsigned> TWatchPoller::ApplyGatewayTags(TWatchList& list, size_t gateway,
                                                     const std::vector<TTagConfigInfo>& tags)
{
    const std::vector<unsigned> gone = ApplyTagList(list, gateway, tags);
    for (const TWatchRow& row : list.Rows()) {
        if (row.Gateway != gateway)
            continue;
        const bool missing = std::find(gone.begin(), gone.end(), row.Id) != gone.end();
        // operator[] creates a default display for a row not shown yet. A row whose tag turns up
        // again is reset to the waiting default.
        TWatchRowDisplay& display = m_rows[row.Id];
        if (missing)
            display = MissingDisplay();
        else if (display.State == WatchRowState::TagMissing)
            display = TWatchRowDisplay{};
    }
    return gone;
}

bool TWatchPoller::Pollable(const TWatchList& list, unsigned id) const
{
    const TWatchRow* row = list.Row(id);
    // A row known only by typed text has no index, so it can be neither written nor acknowledged.
    return row && row->TagIndex >= 0 && Display(id).State != WatchRowState::TagMissing;
}

bool TWatchPoller::RequestWrite(const TWatchList& list, unsigned row, const TWriteValue& value)
{
    // One pending write per row: a second write before the next BeginTick is refused, not merged.
    // Acks are a set, so repeated ones collapse into one.
    if (m_state == MonitorState::Stopped || m_writes.count(row) || !Pollable(list, row))
        return false;
    m_writes[row] = value;
    return true;
}

bool TWatchPoller::RequestAck(const TWatchList& list, unsigned row)
{
    if (m_state == MonitorState::Stopped || !Pollable(list, row))
        return false;
    m_acks.insert(row);
    return true;
}

TWatchTickPlan TWatchPoller::BeginTick(const TWatchList& list)
{
    TWatchTickPlan plan;
    plan.Run = m_run;
    plan.Start = QDateTime::currentDateTime();
    // A request with Ask false still stays in the plan, so EndTick shows that row as not answered.
    auto request = [&](const TWatchRow& row, ScanCommand command, TPacket packet) {
        const TDeviceData& gateway = list.Gateways()[row.Gateway];
        TWatchRequest made;
        made.Row = row.Id;
        made.Host = gateway.IP;
        made.RemoteHost = gateway.RemoteHost;
        made.Command = command;
        made.Packet = std::move(packet);
        made.Kind = row.Kind;
        made.Ask = row.TagIndex >= 0 && !m_offline.count(Reach(gateway.IP, gateway.RemoteHost));
        plan.Requests.push_back(std::move(made));
    };
    // A row's write goes before its acknowledgement, as the monitor sends them.
    for (const TWatchRow& row : list.Rows()) {
        if (!Pollable(list, row.Id))
            continue;
        if (const auto write = m_writes.find(row.Id); write != m_writes.end())
            request(row, ScanCommand::Write, WriteRequest(row.TagIndex, row.Kind, write->second));
        if (m_acks.count(row.Id))
            request(row, ScanCommand::AlarmAck, AlarmAckRequest(row.TagIndex));
    }
    // Pending actions are dropped once planned, even if their gateway turns out silent; they are
    // not retried.
    m_writes.clear();
    m_acks.clear();
    // Reads are grouped by gateway, in list order within each group. Rows whose tag index is still
    // unknown are planned too, with Ask false.
    for (size_t gateway = 0; gateway < list.Gateways().size(); ++gateway)
        for (const TWatchRow& row : list.Rows())
            if (row.Gateway == gateway && Display(row.Id).State != WatchRowState::TagMissing)
                request(row, ScanCommand::Read, ReadRequest(row.TagIndex));
    return plan;
}

TWatchTickReport TWatchPoller::EndTick(const TWatchTickPlan& plan, const TWatchTickAnswers& answers)
{
    TWatchTickReport report;
    // Taken from the state at this moment and reported even when the answers are discarded, so a
    // tick ending after Pause or Stop is not restarted.
    report.Restart = m_state == MonitorState::Running;
    // Answers from an earlier run or of the wrong count change nothing.
    if (plan.Run != m_run || answers.size() != plan.Requests.size())
        return report;
    std::set<std::pair<std::string, std::string>> answered;
    std::map<unsigned, std::string> cells;
    for (size_t i = 0; i < answers.size(); ++i) {
        const TWatchRequest& request = plan.Requests[i];
        const TWatchAnswer& answer = answers[i];
        if (answer.Ask == WatchAsk::Stopped)
            continue;
        // GatewaySilent counts the same as a failed reply.
        const bool replied = answer.Ask == WatchAsk::Asked && answer.Reply.Ok;
        if (replied) {
            answered.insert(Reach(request.Host, request.RemoteHost));
            m_anyAnswer = true;
        }
        if (request.Command != ScanCommand::Read) {
            // Writes and acks yield only messages; ScanMessage gets an empty reply when no reply
            // came.
            if (auto message = ScanMessage(request.Command, replied ? answer.Reply : ExchangeReply{}))
                report.Messages.push_back(std::move(*message));
            continue;
        }
        TWatchRowDisplay& row = m_rows[request.Row];
        if (!replied) {
            // What was read before stays, greyed.
            row.State = WatchRowState::NoResponse;
            row.Status = monitor_texts::kWatchNoResponse;
            cells[request.Row] = "";
            continue;
        }
        // Parsing comes before the result-code check, so a tag is found missing only when its
        // reply parses.
        const auto reading = ReadValues(answer.Reply.Reply, request.Kind, m_separator);
        if (!reading) {
            row.State = WatchRowState::NoValue;
            row.Value = monitor_texts::kWatchNoValue;
            row.Status.clear();
            row.Alarm.clear();
            row.AlarmState = 0;
            cells[request.Row] = monitor_texts::kWatchNoValue;
            continue;
        }
        if (ResultCode(answer.Reply.Reply) == kNoSuchTagResult) {
            row = MissingDisplay();
            cells[request.Row] = "";
            continue;
        }
        row.State = WatchRowState::Answered;
        row.Value = reading->Value;
        row.Status = reading->Status;
        row.Alarm = reading->Alarm;
        row.AlarmState = reading->AlarmState;
        row.LastUpdate = answer.Time;
        cells[request.Row] = row.Value;
        // Only values ChartValue reads as numbers become points; an answer 2500 ms after Play
        // gives x = 2.5.
        if (const auto y = ChartValue(row.Value, m_separator))
            report.Points.push_back(
                {request.Row, m_runStart.msecsTo(answer.Time) / 1000.0, *y, GetPointColor(row.AlarmState)});
    }
    report.GatewaysAnswered = static_cast<int>(answered.size());
    report.CsvLine = CsvField(CsvTime(plan.Start));
    // Columns were fixed by StartRecording: rows added later are not recorded, and removed rows
    // leave empty cells.
    for (unsigned column : m_columns) {
        const auto cell = cells.find(column);
        report.CsvLine += "," + (cell == cells.end() ? std::string() : CsvField(cell->second));
    }
    if (m_recorder.IsOpen()) {
        if (!m_recorder.RecordLine(report.CsvLine)) {
            // The path is copied before StopRecording closes the recorder.
            const std::string path = m_recorder.Path();
            StopRecording();
            report.Messages.push_back(FormatText(monitor_texts::kCannotRecord, path));
        }
    }
    return report;
}

TWatchTickReport TWatchPoller::Tick(IPacketExchange& exchange, const TWatchList& list, const StopToken& stop)
{
    const TWatchTickPlan plan = BeginTick(list);
    // All three steps run in this one call, on the caller's thread.
    return EndTick(plan, RunWatchTick(exchange, plan, stop));
}

const TWatchRowDisplay& TWatchPoller::Display(unsigned row) const
{
    // Every row without a display shares this one default.
    static const TWatchRowDisplay kWaiting;
    const auto found = m_rows.find(row);
    return found == m_rows.end() ? kWaiting : found->second;
}

void TWatchPoller::SetColumns(const TWatchList& list)
{
    m_columns.clear();
    for (const TWatchRow& row : list.Rows())
        m_columns.push_back(row.Id);
}

std::optional<std::string> TWatchPoller::StartRecording(const TWatchList& list, const std::string& path)
{
    StopRecording();
    // Columns are set only once the file has opened.
    if (!m_recorder.Open(path, WatchCsvHeader(list)))
        return FormatText(monitor_texts::kCannotRecord, path);
    SetColumns(list);
    return std::nullopt;
}

void TWatchPoller::StopRecording()
{
    m_recorder.Close();
}

}  // namespace qvs::monitor
