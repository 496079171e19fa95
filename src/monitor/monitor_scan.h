#pragma once

#include "monitor_chart.h"
#include "packet_exchange.h"
#include "tag_list.h"
#include "tag_values.h"

#include <optional>
#include <string>

// The scan of one tag as a small state machine: Play, Pause and Stop; a tick every period, in
// three phases (read the value, read the mailbox, write or acknowledge); what the window shows;
// the chart. A tick is split in three so that only its exchange leaves the thread that owns the
// scan: BeginTick decides the request, RunScanRequest sends it (anywhere), EndTick takes the
// reply. Tick does all three in a row.
namespace qvs::monitor {

enum class MonitorState { Stopped = 0, Running = 1, Paused = 2 };

enum class ScanCommand { None, Read, Mailbox, Write, AlarmAck };

// The fields of the window that the scan fills.
struct TMonitorDisplay {
    std::string Value;
    std::string Status;
    std::string Alarm;
    int AlarmState = 0;
    std::string Queue;          // "Alarms in queue"
    std::string MailStatus;     // "Sending Mailbox Status"
    std::string SendingTo = "-";
    std::string CurrentRetry = "-";
    std::string MailError;      // "Last Mailbox Error"

    bool operator==(const TMonitorDisplay&) const = default;
};

struct ScanRequest {
    int Phase = 0;
    ScanCommand Command = ScanCommand::None;
    Endpoint Where = Endpoint::App;
    TPacket Packet;
    int TagIndex = 0;
    unsigned Run = 0;      // the monitoring run (Play from Stopped) the request was made in
    unsigned Opening = 0;  // the opening of the window (Reset) the request was made in
};

struct TickReport {
    bool ValueChanged = false;
    bool MailboxChanged = false;
    bool PointAdded = false;
    std::optional<std::string> Error;  // to be shown as an error message
    bool Restart = false;              // still Running: the next tick is due one period from now
};

// The exchange of one request; a request without command makes none and gives a failed reply.
ExchangeReply RunScanRequest(IPacketExchange& exchange, const std::string& ip, const std::string& remoteHost,
                             const ScanRequest& request);

// What the user is told about one request of the scan. Unlike the main window's exchange, which
// reports every transport failure, the scan stays silent when a read, a mailbox read or a write
// gets no answer; only an acknowledgement without answer is reported. A "NAK" to a write or an
// acknowledgement is reported with its reason.
std::optional<std::string> ScanMessage(ScanCommand command, const ExchangeReply& reply);

class TMonitorScan {
public:
    TMonitorScan() { Reset(); }

    // The window's opening: nothing pending, no tag, kind integer, write values zero, phase 0,
    // Stopped, alarm state 0, fields emptied, chart restarted. A reply to a request of an earlier
    // opening that lands afterwards changes nothing and reports nothing.
    void Reset();

    // Play from Stopped starts a new run on the tag (the chart restarts, the value, status and
    // alarm of the previous run are emptied); from Paused it resumes
    // the same tag and its chart. False (nothing changes) from Running.
    bool Play(int tagIndex, std::string tagName, TagKind kind);
    bool Pause();
    // From Running or Paused. A write or acknowledgement still pending is dropped: it was made
    // for this run's tag and must not reach the tag of a later run.
    bool Stop();

    // A write waits for the next write phase; ignored (false) while one is pending.
    bool RequestWrite(const TWriteValue& value);
    void RequestAck();
    bool WritePending() const { return m_writePending; }
    bool AckPending() const { return m_ackPending; }
    // The value a write dialog starts from: the shown value, 0 when none is shown.
    TWriteValue InitialWriteValue() const;

    ScanRequest BeginTick();
    TickReport EndTick(const ScanRequest& request, const ExchangeReply& reply);
    TickReport Tick(IPacketExchange& exchange, const std::string& ip, const std::string& remoteHost);

    MonitorState State() const { return m_state; }
    int Phase() const { return m_phase; }
    int TagIndex() const { return m_tagIndex; }
    const std::string& TagName() const { return m_tagName; }
    TagKind Kind() const { return m_kind; }
    const TWriteValue& WriteValue() const { return m_writeValue; }
    const TMonitorDisplay& Display() const { return m_display; }
    const TMonitorChart& Chart() const { return m_chart; }
    std::string MonitorStatus() const;

    // The decimal separator values are shown with (the user's by default).
    void SetSeparator(char separator) { m_separator = separator; }

private:
    MonitorState m_state = MonitorState::Stopped;
    int m_phase = 0;
    unsigned m_run = 0;
    unsigned m_opening = 0;
    int m_tagIndex = 0;
    std::string m_tagName;
    TagKind m_kind = TagKind::Integer;
    TWriteValue m_writeValue;
    bool m_writePending = false;
    bool m_ackPending = false;
    TMonitorDisplay m_display;
    TMonitorChart m_chart;
    char m_separator = SystemDecimalSeparator();
};

}  // namespace qvs::monitor
