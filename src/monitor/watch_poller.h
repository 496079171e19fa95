#pragma once

#include "monitor_scan.h"
#include "packet_exchange.h"
#include "tag_values.h"
#include "value_recorder.h"
#include "watch_list.h"

#include <QDateTime>

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Polling a watch list: one READ per row per tick, the rows of one gateway after another, with
// Play, Pause and Stop as the monitor's; writes and acknowledgements go out at the start of the
// next tick; every tick can be recorded as one CSV row. Like the monitor's scan, a tick is split
// so that only its exchanges leave the thread that owns the poller: BeginTick makes the plan,
// RunWatchTick sends it (anywhere, blocking), EndTick takes the answers. The next tick is due
// the list's interval after the end of this one.
namespace qvs::monitor {

enum class WatchRowState {
    Waiting,     // not read yet in this run
    Answered,    // the last read gave a value
    NoValue,     // the gateway answered, but not with a value of the tag's kind: "-", no chart point
    NoResponse,  // the gateway gave no answer (it is asked again next tick)
    TagMissing,  // the gateway no longer has the tag; the row is not read
};

// What the table shows for one row.
struct TWatchRowDisplay {
    WatchRowState State = WatchRowState::Waiting;
    std::string Value;   // the monitor's form of the kind; "-" when the reply did not convert
    std::string Status;  // the monitor's state and result text, or "no response", or the tag missing
    std::string Alarm;   // the monitor's alarm text; its colour by GetAlarmColor(AlarmState)
    int AlarmState = 0;
    QDateTime LastUpdate;  // the last reply that gave a value

    // Rows of a gateway that does not answer, and rows whose tag is gone, are shown greyed.
    bool Greyed() const { return State == WatchRowState::NoResponse || State == WatchRowState::TagMissing; }
    bool operator==(const TWatchRowDisplay&) const = default;
};

// One request of a tick.
struct TWatchRequest {
    unsigned Row = 0;
    std::string Host;
    std::string RemoteHost;
    ScanCommand Command = ScanCommand::Read;
    TPacket Packet;
    TagKind Kind = TagKind::Integer;
    bool Ask = true;  // false: its gateway is offline; the row is shown without an answer
};

struct TWatchTickPlan {
    unsigned Run = 0;
    QDateTime Start;
    // Writes and acknowledgements first, then the reads, one gateway after another.
    std::vector<TWatchRequest> Requests;
};

enum class WatchAsk {
    Asked,         // Reply holds what came back
    GatewaySilent, // its gateway gave no answer earlier in this tick (or is offline): not asked
    Stopped,       // the stop flag was raised before it: not asked, the row stays as it was
};

struct TWatchAnswer {
    WatchAsk Ask = WatchAsk::Stopped;
    ExchangeReply Reply;
    QDateTime Time;
};

// One answer per request of the plan, in its order.
using TWatchTickAnswers = std::vector<TWatchAnswer>;

// Sends the plan's requests in order. A gateway that gives no answer to one request is not asked
// again in this tick (its other rows are marked at once instead of each waiting out the time-out).
// `stop` (may be null) is read before each request.
TWatchTickAnswers RunWatchTick(IPacketExchange& exchange, const TWatchTickPlan& plan,
                               const std::atomic<bool>* stop = nullptr);

// A row's new chart point: seconds since the run started.
struct TWatchPoint {
    unsigned Row = 0;
    double Seconds = 0;
    double Value = 0;
    Rgb Colour;  // the monitor's point colour of the alarm state
};

struct TWatchTickReport {
    std::vector<TWatchPoint> Points;
    // Errors to show, each once: refused writes and acknowledgements (the monitor's texts), a
    // recording that stopped because its file could not be written.
    std::vector<std::string> Messages;
    int GatewaysAnswered = 0;
    bool Restart = false;  // still Running: the next tick is due one interval from now
    // The tick as a row of the recording (without its line end): the tick's start, then a cell
    // per column: the value, "-" for a reply that did not convert, empty without a value.
    std::string CsvLine;
};

class TWatchPoller {
public:
    // Play from Stopped starts a new run (every row waiting, the chart's time from zero); from
    // Paused it resumes. False from Running.
    bool Play();
    bool Pause();
    // From Running or Paused; drops pending writes and acknowledgements, ends the recording.
    bool Stop();
    MonitorState State() const { return m_state; }

    // The rows of an offline gateway are not read; they show "no response" each tick until it
    // is online again (qvsctl retries the connection of a gateway that did not answer it).
    void SetGatewayOnline(const TDeviceData& gateway, bool online);
    // Applies a gateway's tag list (ApplyTagList) and marks the rows whose tag is gone; a row
    // whose tag is back reads again. The rows whose tag is gone are returned.
    std::vector<unsigned> ApplyGatewayTags(TWatchList& list, size_t gateway, const std::vector<TTagConfigInfo>& tags);

    // A write of the row's tag at the start of the next tick; ignored (false) while one for the
    // row waits, or when Stopped.
    bool RequestWrite(const TWatchList& list, unsigned row, const TWriteValue& value);
    bool RequestAck(const TWatchList& list, unsigned row);

    TWatchTickPlan BeginTick(const TWatchList& list);
    TWatchTickReport EndTick(const TWatchTickPlan& plan, const TWatchTickAnswers& answers);
    TWatchTickReport Tick(IPacketExchange& exchange, const TWatchList& list, const std::atomic<bool>* stop = nullptr);

    // A row never read shows as Waiting with empty texts.
    const TWatchRowDisplay& Display(unsigned row) const;
    // Whether any gateway answered a read since Play from Stopped.
    bool AnyAnswer() const { return m_anyAnswer; }
    QDateTime RunStart() const { return m_runStart; }

    // The columns of the ticks' CsvLine: the list's rows as they are now (WatchCsvHeader).
    void SetColumns(const TWatchList& list);
    // Records every tick from now on to `path` (appending, with the header for a new file:
    // "time", then each row's ColumnTitle); sets the columns. The message to show when the file
    // cannot be opened.
    std::optional<std::string> StartRecording(const TWatchList& list, const std::string& path);
    void StopRecording();
    bool Recording() const { return m_recorder.IsOpen(); }
    const std::string& RecordingPath() const { return m_recorder.Path(); }

    // The decimal separator values are shown with (the user's by default).
    void SetSeparator(char separator) { m_separator = separator; }

private:
    bool Pollable(const TWatchList& list, unsigned row) const;
    void Record(const TWatchTickPlan& plan, TWatchTickReport& report);

    MonitorState m_state = MonitorState::Stopped;
    unsigned m_run = 0;
    QDateTime m_runStart;
    bool m_anyAnswer = false;
    std::map<unsigned, TWatchRowDisplay> m_rows;
    std::set<std::pair<std::string, std::string>> m_offline;
    std::map<unsigned, TWriteValue> m_writes;
    std::set<unsigned> m_acks;
    TValueRecorder m_recorder;
    std::vector<unsigned> m_columns;
    char m_separator = SystemDecimalSeparator();
};

// The recording's header: "time", then each row's "gateway/tag (kind)".
std::string WatchCsvHeader(const TWatchList& list);

}  // namespace qvs::monitor
