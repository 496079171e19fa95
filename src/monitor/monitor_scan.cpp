/*
 * Runs one tag's monitoring as a state machine driven by ticks. Play, Pause, Stop and Reset set
 * the state and the run and opening counters. BeginTick stamps each request with those counters,
 * and EndTick compares them so that replies arriving late change nothing. Writes and
 * acknowledgements wait as pending flags until phase 2. The display and the chart are updated only
 * from replies of the current run.
 */
#include "monitor_scan.h"

#include "monitor_texts.h"
#include "qprot_errors.h"

namespace qvs::monitor {
namespace {

// Gives the unknown-reason text both as GetString's default and when GetString throws QProtError.
std::string Reason(const TPacket& reply)
{
    try {
        return reply.GetString("REASON", monitor_texts::kUnknownReason);
    } catch (const QProtError&) {
        return monitor_texts::kUnknownReason;
    }
}

}  // namespace

ExchangeReply RunScanRequest(IPacketExchange& exchange, const std::string& ip, const std::string& remoteHost,
                             const ScanRequest& request)
{
    // Phase 2 with nothing pending has no command, so nothing is sent and the default reply comes
    // back.
    if (request.Command == ScanCommand::None)
        return {};
    return exchange.ExchangeVia(ip, remoteHost, request.Where, request.Packet);
}

std::optional<std::string> ScanMessage(ScanCommand command, const ExchangeReply& reply)
{
    switch (command) {
    case ScanCommand::Write:
        // A write that gets no answer stays silent; only a NAK is reported.
        if (reply.Ok && reply.Reply.IsName("NAK"))
            return monitor_texts::kTagWriteError + Reason(reply.Reply);
        return std::nullopt;
    case ScanCommand::AlarmAck:
        if (!reply.Ok)
            return monitor_texts::kAlarmAckFailed;
        if (reply.Reply.IsName("NAK"))
            return monitor_texts::kAlarmAckNak + Reason(reply.Reply);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void TMonitorScan::Reset()
{
    ++m_opening;  // a reply still on its way belongs to the previous opening
    // The run changes too, so a reply from before Reset is also not current.
    ++m_run;
    m_state = MonitorState::Stopped;
    m_phase = 0;
    m_tagIndex = 0;
    m_tagName.clear();
    m_kind = TagKind::Integer;
    m_writeValue = TWriteValue{};
    m_writePending = false;
    m_ackPending = false;
    m_display = TMonitorDisplay{};
    m_chart.RestartGraphic(m_kind);
}

bool TMonitorScan::Play(int tagIndex, std::string tagName, TagKind kind)
{
    if (m_state == MonitorState::Running)
        return false;
    if (m_state == MonitorState::Stopped) {
        // The new run number makes replies still on their way from the previous run not current in
        // EndTick.
        ++m_run;
        m_tagIndex = tagIndex;
        m_tagName = std::move(tagName);
        m_kind = kind;
        // What is shown belongs to the previous run's tag.
        m_display.Value.clear();
        m_display.Status.clear();
        // The mailbox fields are left as they are.
        m_display.Alarm.clear();
        m_display.AlarmState = 0;
        m_chart.RestartGraphic(kind);
    }
    m_state = MonitorState::Running;
    return true;
}

bool TMonitorScan::Pause()
{
    if (m_state != MonitorState::Running)
        return false;
    m_state = MonitorState::Paused;
    return true;
}

bool TMonitorScan::Stop()
{
    if (m_state == MonitorState::Stopped)
        return false;
    m_state = MonitorState::Stopped;
    m_writePending = false;
    m_ackPending = false;
    return true;
}

bool TMonitorScan::RequestWrite(const TWriteValue& value)
{
    // Only one write waits at a time; a second request is refused and does not overwrite the
    // first.
    if (m_writePending || m_state == MonitorState::Stopped)
        return false;
    m_writeValue = value;
    m_writePending = true;
    return true;
}

void TMonitorScan::RequestAck()
{
    // Repeated requests before phase 2 come down to a single acknowledgement.
    if (m_state != MonitorState::Stopped)
        m_ackPending = true;
}

TWriteValue TMonitorScan::InitialWriteValue() const
{
    return monitor::InitialWriteValue(m_kind, m_display.Value, m_separator);
}

ScanRequest TMonitorScan::BeginTick()
{
    ScanRequest request;
    request.Phase = m_phase;
    request.TagIndex = m_tagIndex;
    request.Run = m_run;
    request.Opening = m_opening;
    // The phase moves on in EndTick, not here, so calling BeginTick twice without EndTick builds
    // the same phase again.
    switch (m_phase) {
    case 0:
        request.Command = ScanCommand::Read;
        request.Where = Endpoint::App;
        request.Packet = ReadRequest(m_tagIndex);
        break;
    case 1:
        request.Command = ScanCommand::Mailbox;
        request.Where = Endpoint::Admin;
        request.Packet = MailboxRequest();
        break;
    default:
        // A write goes before an acknowledgement; an acknowledgement pending at the same time
        // waits for the next phase 2, three ticks later. The flags are cleared when the request is
        // built, so a lost request is not sent again.
        if (m_writePending) {
            m_writePending = false;
            request.Command = ScanCommand::Write;
            request.Packet = WriteRequest(m_tagIndex, m_kind, m_writeValue);
        } else if (m_ackPending) {
            m_ackPending = false;
            request.Command = ScanCommand::AlarmAck;
            request.Packet = AlarmAckRequest(m_tagIndex);
        }
        request.Where = Endpoint::App;
        break;
    }
    return request;
}

TickReport TMonitorScan::EndTick(const ScanRequest& request, const ExchangeReply& reply)
{
    TickReport report;
    // Worked out before the opening check, so even a stale reply tells the caller whether to
    // schedule the next tick.
    report.Restart = m_state == MonitorState::Running;
    // Only opening the window resets the phase; a late reply of an earlier opening neither moves
    // it nor tells the user about a write made before.
    if (request.Opening != m_opening)
        return report;
    // Reported for any reply of this opening, including one from an earlier run.
    report.Error = ScanMessage(request.Command, reply);
    // A reply of an earlier run (Stop and Play while it was on its way) belongs to another tag.
    const bool current = request.Run == m_run;
    // The state is not checked here: a reply that lands after Pause still fills the display.
    if (current && reply.Ok) {
        if (request.Command == ScanCommand::Read) {
            if (const auto reading = ReadValues(reply.Reply, m_kind, m_separator)) {
                m_display.Value = reading->Value;
                m_display.Status = reading->Status;
                m_display.Alarm = reading->Alarm;
                m_display.AlarmState = reading->AlarmState;
                report.ValueChanged = true;
            }
        } else if (request.Command == ScanCommand::Mailbox) {
            if (const auto mail = ReadMailbox(reply.Reply)) {
                m_display.Queue = mail->Queue;
                m_display.MailStatus = mail->Status;
                m_display.SendingTo = mail->SendingTo;
                m_display.CurrentRetry = mail->CurrentRetry;
                m_display.MailError = mail->Error;
                report.MailboxChanged = true;
            }
        }
    }
    // The next phase comes from the request's phase, whatever the reply: a phase 2 request leads
    // back to 0, even after a failure.
    m_phase = (request.Phase + 1) % 3;
    if (current) {
        // A point is added on every current tick, mailbox and write phases included, using the
        // last value shown.
        if (const auto y = ChartValue(m_display.Value, m_separator)) {
            m_chart.AddPoint2Graph(GetPointColor(m_display.AlarmState), *y);
            report.PointAdded = true;
        }
    }
    return report;
}

TickReport TMonitorScan::Tick(IPacketExchange& exchange, const std::string& ip, const std::string& remoteHost)
{
    const ScanRequest request = BeginTick();
    return EndTick(request, RunScanRequest(exchange, ip, remoteHost, request));
}

std::string TMonitorScan::MonitorStatus() const
{
    // The state is passed as its enum number: 0 Stopped, 1 Running, 2 Paused.
    return GetMonitorStatusString(static_cast<int>(m_state), m_tagName);
}

}  // namespace qvs::monitor
