/*
 * Checks how the monitor decodes gateway replies and builds its requests. This covers the VALUES
 * status word split into state, result and alarm texts, the value shown for each tag kind and
 * decimal separator, the MAILBOX fields, and the WRITE, ALARMACK, READ and MAILBOX packets. It
 * also covers turning typed text into a TWriteValue, which throws ConversionError on bad input,
 * and turning a shown value back into edit text. Each test runs a table of cases and prints the
 * case's input when one does not match.
 */
#include "tag_values.h"

#include "monitor_texts.h"
#include "qprot_errors.h"

#include <gtest/gtest.h>

namespace qvs::monitor {
namespace {

TEST(StatusWord, TextsOfEveryField)
{
    // ST1 holds the state in bits 0 to 3, the result in bits 4 to 7 and the alarm state in bits 8
    // to 11. For example, 274 is 0x0112: state 2 (Reading), result 1 (No Work) and alarm 1 (IN
    // ALARM). A missing ST1 reads as 0.
    const struct {
        std::string reply;
        std::string status, alarm;
        int alarmState;
    } cases[] = {
        {"VALUES(VAL1=1,ST1=274,);", "Reading - No Work", "IN ALARM", 1},  // 0x0112
        {"VALUES(VAL1=1,);", "Unknown - OK", "No", 0},
        {"VALUES(VAL1=1,ST1=0,);", "Unknown - OK", "No", 0},
        {"VALUES(ST1=513,);", "Idle - OK", "Acknowledged", 2},              // 0x0201
        {"VALUES(ST1=119,);", "Write Init Fail - Busy", "No", 0},          // 0x0077
        {"VALUES(ST1=8,);", " - OK", "No", 0},                             // state 8: no text
        {"VALUES(ST1=163,);", "Writing - No such Tag name", "No", 0},      // 0x00A3
        {"VALUES(ST1=180,);", "Read Error", "No", 0},                      // result 11: nothing
        {"VALUES(ST1=768,);", "Unknown - OK", "Unknown", 3},
        {"VALUES(ST1=3840,);", "Unknown - OK", "Unknown", 15},
        {"VALUES(ST1=-1,);", "", "Unknown", 15},                           // 0xFFFF
        {"VALUES(ST1=65810,);", "Reading - No Work", "IN ALARM", 1},       // 0x10112: above 16 bits dropped
        {"VALUES(ST1=12288,);", "Unknown - OK", "No", 0},                  // bits 12 to 15 are no field
    };
    for (const auto& c : cases) {
        // The kind and separator do not affect the status texts, and every one of these replies
        // must be accepted.
        const auto reading = ReadValues(TPacket(c.reply), TagKind::Integer, '.');
        ASSERT_TRUE(reading) << c.reply;
        EXPECT_EQ(reading->Status, c.status) << c.reply;
        EXPECT_EQ(reading->Alarm, c.alarm) << c.reply;
        EXPECT_EQ(reading->AlarmState, c.alarmState) << c.reply;
    }
}

TEST(StatusWord, EveryStateAndResult)
{
    // The status text is the state's text followed by the result's text. States 8 to 15 and
    // results 11 to 15 have no text, so state 8 with result 0 gives " - OK".
    const char* states[] = {"Unknown", "Idle", "Reading", "Writing", "Read Error", "Write Error", "Read Init Fail",
                            "Write Init Fail", "", "", "", "", "", "", "", ""};
    const char* results[] = {" - OK", " - No Work", " - Timeout", " - Syntax Error", " - Comm Error",
                             " - Exception", " - Invalid Com", " - Busy", " - Wrong Request", " - No implemented",
                             " - No such Tag name", "", "", "", "", ""};
    // All 256 pairs of state and result are checked.
    for (int s = 0; s < 16; ++s)
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(GetStatusString(s, r), std::string(states[s]) + results[r]) << s << "," << r;
}

TEST(AlarmColours, TextAndPointByAlarmState)
{
    // The alarm text gets a colour only when in alarm (red) or acknowledged (blue). The chart
    // point is bright green with no alarm and dark green for states 3 and 15.
    const struct {
        int alarm;
        std::optional<Rgb> text;
        Rgb point;
    } cases[] = {{0, std::nullopt, {0, 255, 0}}, {1, Rgb{255, 0, 0}, {255, 0, 0}}, {2, Rgb{0, 0, 255}, {0, 0, 255}},
                 {3, std::nullopt, {0, 128, 0}}, {15, std::nullopt, {0, 128, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetAlarmColor(c.alarm), c.text) << c.alarm;
        EXPECT_EQ(GetPointColor(c.alarm), c.point) << c.alarm;
    }
}

TEST(Values, InTheFormOfTheKind)
{
    const struct {
        TagKind kind;
        std::string reply;
        char separator;
        std::optional<std::string> value;  // nothing: the reply is not taken
    } cases[] = {
        {TagKind::Digital, "VALUES(VAL1=0,);", '.', "0"},
        {TagKind::Digital, "VALUES(ST1=0,);", '.', "0"},
        {TagKind::Digital, "VALUES(VAL1=1,);", '.', "1"},
        {TagKind::Digital, "VALUES(VAL1=7,);", '.', "1"},
        {TagKind::Integer, "VALUES(VAL1=-42,);", '.', "-42"},
        {TagKind::Integer, "VALUES();", '.', "0"},
        {TagKind::Integer, "VALUES(VAL1=4.2E1,);", '.', std::nullopt},
        {TagKind::Integer, "VALUES(VAL1=42);", '.', std::nullopt},
        {TagKind::Real, "VALUES(VAL1=2.50000000E1,);", '.', "25"},
        {TagKind::Real, "VALUES(VAL1=-1.25000000E-1,);", ',', "-0,125"},
        {TagKind::Real, "VALUES(VAL1=1.00000000E20,);", '.', "1E20"},
        {TagKind::Real, "VALUES(VAL1=12.5,);", '.', "0"},  // no exponent: the default
        {TagKind::Real, "VALUES(VAL1=x.5E1,);", '.', std::nullopt},
        {TagKind::Real, "VALUES(VAL1=1E999,);", '.', std::nullopt},
        {TagKind::Integer, "VALUE(VAL1=1,);", '.', std::nullopt},
        {TagKind::Integer, "NAK(REASON=x,);", '.', std::nullopt},
    };
    // A Digital value is 1 for any nonzero VAL1, and a missing VAL1 reads as 0. Integer needs a
    // plain integer. Real needs an exponent form: 2.50000000E1 is shown as 25, and -1.25E-1 with
    // ',' is shown as -0,125, while 1E20 keeps its exponent. A bad mantissa, an overflowing
    // exponent, a packet without its closing comma, or a packet other than VALUES is refused.
    for (const auto& c : cases) {
        const auto reading = ReadValues(TPacket(c.reply), c.kind, c.separator);
        EXPECT_EQ(reading ? std::optional<std::string>(reading->Value) : std::nullopt, c.value) << c.reply;
    }
}

TEST(Mailbox, TextsOfEachReply)
{
    const struct {
        std::string reply;
        std::optional<TMailboxReading> reading;
    } cases[] = {
        {"MAILBOX(COUNT=5,STATUS=1,TOO=3,RETRY=2,ERROR=0,);", TMailboxReading{"5/128", "Sending mail...", "3", "2", "Ok"}},
        {"MAILBOX(STATUS=1,);", TMailboxReading{"0/128", "Sending mail...", "1", "1", "Ok"}},
        {"MAILBOX(STATUS=2,TOO=3,RETRY=2,);", TMailboxReading{"0/128", "Mail sent", "-", "-", "Ok"}},
        {"MAILBOX();", TMailboxReading{"0/128", "Mailbox Disabled", "-", "-", "Ok"}},
        {"MAILBOX(STATUS=3,ERROR=1,);", TMailboxReading{"0/128", "No Alarms to send", "-", "-",
                                                          "Could not Resolve SMTP Server (Check DNS)"}},
        {"MAILBOX(STATUS=4,ERROR=2,);", TMailboxReading{"0/128", "", "-", "-", "Timeout while Sending"}},
        {"MAILBOX(STATUS=-1,ERROR=3,);", TMailboxReading{"0/128", "", "-", "-", "Unknown response from SMTP Server"}},
        {"MAILBOX(ERROR=4,);", TMailboxReading{"0/128", "Mailbox Disabled", "-", "-", "Connection Error"}},
        {"MAILBOX(ERROR=5,);", TMailboxReading{"0/128", "Mailbox Disabled", "-", "-", ""}},
        {"MAILBOX(COUNT=lots,);", std::nullopt},
        {"ACK();", std::nullopt},
    };
    // COUNT becomes "count/128". STATUS 1 means sending: TOO and RETRY are shown, each as 1 when
    // absent, while the other statuses show "-" for both. A missing STATUS reads as Mailbox
    // Disabled, 2 as Mail sent, 3 as No Alarms to send, and 4 and -1 as blank. ERROR 0 to 4 have
    // texts and 5 is blank. A COUNT that is not a number, or a packet other than MAILBOX, gives
    // nothing.
    for (const auto& c : cases) {
        const auto reading = ReadMailbox(TPacket(c.reply));
        ASSERT_EQ(reading.has_value(), c.reading.has_value()) << c.reply;
        if (!reading)
            continue;
        EXPECT_EQ(reading->Queue, c.reading->Queue) << c.reply;
        EXPECT_EQ(reading->Status, c.reading->Status) << c.reply;
        EXPECT_EQ(reading->SendingTo, c.reading->SendingTo) << c.reply;
        EXPECT_EQ(reading->CurrentRetry, c.reading->CurrentRetry) << c.reply;
        EXPECT_EQ(reading->Error, c.reading->Error) << c.reply;
    }
}

TEST(WriteValue, EncodedByKind)
{
    const struct {
        TagKind kind;
        TWriteValue value;
        std::string packet;
    } cases[] = {
        {TagKind::Digital, {true, 5, 2.5}, "WRITE(TAG=3,VALUE=1,);"},
        {TagKind::Digital, {false, 5, 2.5}, "WRITE(TAG=3,VALUE=0,);"},
        {TagKind::Integer, {true, -17, 2.5}, "WRITE(TAG=3,VALUE=-17,);"},
        {TagKind::Real, {true, 5, 2.5}, "WRITE(TAG=3,VALUE=2.50000000E0,);"},
        {TagKind::Real, {true, 5, -0.001}, "WRITE(TAG=3,VALUE=-1.00000000E-3,);"},
    };
    // Only the field that matches the kind is sent: the bool as 1 or 0 for Digital, the int for
    // Integer, and the double for Real in exponent form with eight decimals (2.5 becomes
    // 2.50000000E0).
    for (const auto& c : cases)
        EXPECT_EQ(WriteRequest(3, c.kind, c.value).GetText(), c.packet);
    // The other request builders give fixed packets that carry only the tag index they are given.
    EXPECT_EQ(AlarmAckRequest(7).GetText(), "ALARMACK(TAG=7,);");
    EXPECT_EQ(ReadRequest(0).GetText(), "READ(TAG1=0,);");
    EXPECT_EQ(MailboxRequest().GetText(), "MAILBOX();");
}

TEST(WriteValue, TypedTextConvertsOrFails)
{
    const struct {
        TagKind kind;
        std::string text;
        char separator;
        std::optional<TWriteValue> value;  // nothing: a conversion error
    } cases[] = {
        {TagKind::Integer, "-12", '.', TWriteValue{false, -12, 0}},
        {TagKind::Integer, "-", '.', std::nullopt},
        {TagKind::Integer, "", '.', std::nullopt},
        {TagKind::Integer, "99999999999", '.', std::nullopt},
        {TagKind::Real, "2,5", ',', TWriteValue{false, 0, 2.5}},
        {TagKind::Real, "2,5", '.', std::nullopt},
        {TagKind::Real, "-.5", '.', TWriteValue{false, 0, -0.5}},
        {TagKind::Real, "-", '.', std::nullopt},
        {TagKind::Real, "1E400", '.', std::nullopt},
        {TagKind::Digital, "on", '.', TWriteValue{true, 0, 0}},
        {TagKind::Digital, "0", '.', TWriteValue{false, 0, 0}},
        {TagKind::Digital, "2", '.', std::nullopt},
    };
    // Integer text must be a whole number that is not too large ("-", "" and 99999999999 fail).
    // Real text must use the given separator, may leave out the leading digit (-.5) and must not
    // overflow (1E400). Digital takes "on" as true and "0" as false, but refuses "2". Every
    // failure throws ConversionError, which is turned into an empty optional here.
    for (const auto& c : cases) {
        std::optional<TWriteValue> value;
        try {
            value = ParseWriteValue(c.kind, c.text, c.separator);
        } catch (const ConversionError&) {
        }
        EXPECT_EQ(value, c.value) << c.text;
    }
    try {
        ParseWriteValue(TagKind::Integer, "-", '.');
        FAIL();
    } catch (const ConversionError& error) {
        // The exception's text quotes the input it rejected.
        EXPECT_STREQ(error.what(), "'-' is not a valid integer value");
    }
}

TEST(WriteValue, StartsFromTheShownValue)
{
    const struct {
        TagKind kind;
        std::string shown;
        char separator;
        TWriteValue value;
        std::string edit;
    } cases[] = {
        {TagKind::Digital, "1", '.', {true, 0, 0}, "1"},
        {TagKind::Digital, "0", '.', {false, 0, 0}, "0"},
        {TagKind::Digital, "", '.', {false, 0, 0}, "0"},
        {TagKind::Integer, "42", '.', {false, 42, 0}, "42"},
        {TagKind::Integer, "", '.', {false, 0, 0}, "0"},  // before the first value
        {TagKind::Real, "3,25", ',', {false, 0, 3.25}, "3,25"},
        {TagKind::Real, "", ',', {false, 0, 0}, "0"},
        {TagKind::Real, "1E20", '.', {false, 0, 1e20}, "1E20"},
    };
    // InitialWriteValue parses the shown value into the kind's field, and an empty display gives
    // zero. ShownWriteValue turns it back into edit text, so an empty display comes back as "0"
    // and 1E20 keeps its exponent form.
    for (const auto& c : cases) {
        const TWriteValue value = InitialWriteValue(c.kind, c.shown, c.separator);
        EXPECT_EQ(value, c.value) << c.shown;
        EXPECT_EQ(ShownWriteValue(c.kind, value, c.separator), c.edit) << c.shown;
    }
}

TEST(MonitorStatus, TextOfEachState)
{
    // States 0, 1 and 2 give Stopped, Running or PAUSED; the last two add the tag's name.
    EXPECT_EQ(GetMonitorStatusString(0, "LEVEL"), "Stopped");
    EXPECT_EQ(GetMonitorStatusString(1, "LEVEL"), "Running - Tag: LEVEL");
    EXPECT_EQ(GetMonitorStatusString(2, "LEVEL"), "PAUSED - Tag: LEVEL");
}

}  // namespace
}  // namespace qvs::monitor
