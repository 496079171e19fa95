#pragma once

#include "number_text.h"
#include "packet_exchange.h"
#include "tag_list.h"

#include <cstdint>
#include <optional>
#include <string>

// What the monitor reads from and writes to one live tag, and the texts and colours it shows
// for it: the status word, the alarm state, the mailbox, the value in the form of its kind.
namespace qvs::monitor {

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kGreen{0, 128, 0};

// The status word ST1: bits 0 to 3 the acquisition state, 4 to 7 the result, 8 to 11 the
// alarm. Only its low 16 bits count, whatever the gateway sent above them.
struct StatusWord {
    int State = 0;
    int Result = 0;
    int Alarm = 0;
};
StatusWord DecodeStatusWord(int32_t st1);

// The state text followed by the result text ("Reading - No Work").
std::string GetStatusString(int state, int result);
std::string GetAlarmString(int alarm);
// The colour of the alarm text; nothing where the window's own text colour is meant.
std::optional<Rgb> GetAlarmColor(int alarm);
Rgb GetPointColor(int alarm);
std::string GetMailboxStatus(int status);
std::string GetMailboxError(int error);
// 0 Stopped, 1 Running, 2 Paused.
std::string GetMonitorStatusString(int monitorState, const std::string& tagName);

// One answered READ, as the window shows it.
struct TValueReading {
    std::string Value;   // in the form of the kind: "1"/"0", decimal, or the user's number format
    std::string Status;  // state text followed by result text
    std::string Alarm;
    int AlarmState = 0;
};

// One answered MAILBOX, as the window shows it.
struct TMailboxReading {
    std::string Queue;       // COUNT followed by "/128"
    std::string Status;
    std::string SendingTo;   // TOO while sending, else "-"
    std::string CurrentRetry;
    std::string Error;
};

// "READ" with TAG1 = index, "MAILBOX", on their endpoints.
TPacket ReadRequest(int tagIndex);
TPacket MailboxRequest();

// The reading of a "VALUES" reply; nothing for another reply or a value that does not read
// as the kind's number (the window then keeps what it shows).
std::optional<TValueReading> ReadValues(const TPacket& reply, TagKind kind,
                                        char separator = SystemDecimalSeparator());
// The reading of a "MAILBOX" reply; nothing for another reply or a field that is no number.
std::optional<TMailboxReading> ReadMailbox(const TPacket& reply);

// The value to write, held in the member of the tag's kind.
struct TWriteValue {
    bool Boolean = false;
    int32_t Integer = 0;
    double Real = 0;
    bool operator==(const TWriteValue&) const = default;
};

// "WRITE" with TAG and VALUE encoded by the kind: "1"/"0", decimal, exponent form.
TPacket WriteRequest(int tagIndex, TagKind kind, const TWriteValue& value);
// "ALARMACK" with TAG.
TPacket AlarmAckRequest(int tagIndex);

// The value a write starts from, taken from the shown value: digital ON for "1"; integer and
// real the shown number, 0 when nothing (or nothing readable) is shown yet.
TWriteValue InitialWriteValue(TagKind kind, const std::string& shown, char separator = SystemDecimalSeparator());
// A typed integer or real in the user's number format (for digital: "1"/"0", "ON"/"OFF" in any
// case). Throws the conversion error ("'%s' is not a valid integer value", ...) otherwise.
TWriteValue ParseWriteValue(TagKind kind, const std::string& text, char separator = SystemDecimalSeparator());
// The value as the Value field and the write dialog's edit show it: "1"/"0", decimal, or the
// user's number format.
std::string ShownWriteValue(TagKind kind, const TWriteValue& value, char separator = SystemDecimalSeparator());

// The y of a chart point: the shown value as a real; nothing when it is empty or no number.
std::optional<double> ChartValue(const std::string& shown, char separator = SystemDecimalSeparator());

}  // namespace qvs::monitor
