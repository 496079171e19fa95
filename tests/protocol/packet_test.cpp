/*
 * Checks the TPacket text format NAME(KEY=value,...);. Building a packet upper-cases the name and
 * the keys and escapes reserved characters in values. Reading gets values back as strings,
 * integers, booleans, exponent-form floats and fourteen-digit local date-times. Each typed getter
 * finds its value the way GetString does and then converts it; a missing or empty value gives the
 * default, and a broken packet or a value that cannot be converted throws a typed error. The last
 * test feeds arbitrary and very large text and requires every getter to match what GetString
 * reports.
 */
#include "number_text.h"
#include "qprot_errors.h"
#include "qprot_packet.h"

#include <gtest/gtest.h>

#include <optional>

namespace qvs {
namespace {

// Reserved characters become slash escapes: comma /co, parentheses /sp and /ep, equals /eq and
// semicolon /sc. Each pair goes before the closing ); and ends with its own comma.
TEST(PacketBuild, NameAndPairsAreUpperCasedAndValuesEscaped)
{
    TPacket p;
    p.NewPacket("getadmin");
    EXPECT_EQ(p.GetText(), "GETADMIN();");
    p.AddString("name", "a,b");
    EXPECT_EQ(p.GetText(), "GETADMIN(NAME=a/cob,);");
    p.AddInteger("n", -12);
    p.AddBoolean("b", true);
    p.AddString("all", "(x)=;,");
    EXPECT_EQ(p.GetText(), "GETADMIN(NAME=a/cob,N=-12,B=1,ALL=/spx/ep/eq/sc/co,);");
    EXPECT_EQ(p.GetString("ALL", ""), "(x)=;,");
    p.NewPacket("p\xe9q");  // only a-z change case
    EXPECT_EQ(p.GetText(), "P\xe9Q();");
}

// Adding changes nothing when the text is empty or, as with ACK(, lacks the closing );.
TEST(PacketBuild, AddStringWithoutNewPacketChangesNothing)
{
    TPacket p;
    p.AddString("A", "1");
    EXPECT_EQ(p.GetText(), "");
    p.SetText("ACK(");
    p.AddString("A", "1");
    EXPECT_EQ(p.GetText(), "ACK(");
}

// One GetString case: the packet text, the key as passed, the default, and the expected result.
struct StringCase {
    const char* text;
    const char* key;
    const char* fallback;
    const char* expected;
};

class PacketGetString : public ::testing::TestWithParam<StringCase> {};

TEST_P(PacketGetString, ReadsTheFirstAcceptedValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(TPacket(c.text).GetString(c.key, c.fallback), c.expected) << c.text;
}

// A key matches only right after ( or a comma and only in upper case, so XIP does not match IP and
// a lower-case ip in the text is not found, while the key argument itself is upper-cased. An empty
// value gives the default and the first of two equal keys wins. An unknown or cut-off escape drops
// out, so a/b/c reads ac, and text with no ( never matches.
INSTANTIATE_TEST_SUITE_P(Cases, PacketGetString, ::testing::Values(
    StringCase{"NETWORK(DHCP=0,NAME=a/cob,);", "NAME", "", "a,b"},
    StringCase{"NETWORK(NAME=,);", "NAME", "dflt", "dflt"},
    StringCase{"NETWORK(XIP=1.2.3.4,);", "IP", "x", "x"},
    StringCase{"NETWORK(XIP=9,IP=1.2.3.4,);", "ip", "x", "1.2.3.4"},
    StringCase{"NETWORK(ip=1.2.3.4,);", "IP", "x", "x"},
    StringCase{"P(A=1,A=2,);", "A", "", "1"},
    StringCase{"P(A=a/b/c,);", "A", "", "ac"},
    StringCase{"P(A=ab/,);", "A", "", "ab"},
    StringCase{"P(A=ab/s,);", "A", "", "ab"},
    StringCase{"", "A", "d", "d"},
    StringCase{"A=1,", "A", "d", "d"},
    StringCase{"(A=1,", "A", "d", "1"}));

TEST(PacketGetString, ValueWithoutClosingCommaIsMalformed)
{
    // The value ends at ) instead of a comma, so it has no terminator.
    const TPacket p("NETWORK(IP=1.2.3.4);");
    try {
        p.GetString("IP", "");
        FAIL() << "expected an error";
    } catch (const MalformedPacketError& e) {
        EXPECT_EQ(e.Text(), "NETWORK(IP=1.2.3.4);");
        EXPECT_STREQ(e.what(), "Malformed packet: NETWORK(IP=1.2.3.4);");  // the message quotes the packet
    }
    // Another key's absence is not an error.
    EXPECT_EQ(p.GetString("MASK", "m"), "m");
}

// AddString does not escape the slash, so a stored slash starts an escape when read back and the
// text is lost, while an escaped comma survives.
TEST(PacketRoundTrip, SlashDoesNotSurviveButEscapedCharactersDo)
{
    TPacket p;
    p.NewPacket("P");
    p.AddString("A", "a/b/c");
    EXPECT_EQ(p.GetString("A", ""), "ac");
    p.AddString("B", "Line 1,A");
    EXPECT_EQ(p.GetText(), "P(A=a/b/c,B=Line 1/coA,);");
    EXPECT_EQ(p.GetString("B", ""), "Line 1,A");
}

TEST(PacketIntegers, DecimalOrDefaultOrConversionError)
{
    // E does not fit the 32-bit result and F has a leading blank; like D, both throw, while an
    // empty or missing value gives the default.
    const TPacket p("P(A=9600,B=-12,C=,D=12x,E=99999999999,F= 1,);");
    EXPECT_EQ(p.GetInteger("A", 0), 9600);
    EXPECT_EQ(p.GetInteger("B", 0), -12);
    EXPECT_EQ(p.GetInteger("C", 7), 7);
    EXPECT_EQ(p.GetInteger("Z", 7), 7);
    for (const char* key : {"D", "E", "F"}) {
        try {
            p.GetInteger(key, 0);
            ADD_FAILURE() << key;
        } catch (const IntegerConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + e.Text() + "' is not a valid integer value");
        }
    }
}

TEST(PacketBooleans, OnlyZeroIsFalse)
{
    // Any non-empty value other than 0 is true, even no; an empty value gives the default.
    const TPacket p("P(A=0,B=1,C=no,D=,);");
    EXPECT_FALSE(p.GetBoolean("A", true));
    EXPECT_TRUE(p.GetBoolean("B", false));
    EXPECT_TRUE(p.GetBoolean("C", false));
    EXPECT_TRUE(p.GetBoolean("D", true));
    EXPECT_FALSE(p.GetBoolean("D", false));
}

struct FloatWriteCase {
    double value;
    const char* text;
};

class PacketFloatWrite : public ::testing::TestWithParam<FloatWriteCase> {};

// AddFloat writes nine significant digits, an upper-case E and an exponent with no plus sign or
// padding; 9.999999999 rounds up to 1.00000000E1.
TEST_P(PacketFloatWrite, ExponentFormWithNineDigits)
{
    TPacket p;
    p.NewPacket("P");
    p.AddFloat("X", GetParam().value);
    EXPECT_EQ(p.GetText(), std::string("P(X=") + GetParam().text + ",);");
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketFloatWrite, ::testing::Values(
    FloatWriteCase{1.5, "1.50000000E0"}, FloatWriteCase{-0.001, "-1.00000000E-3"},
    FloatWriteCase{0.0, "0.00000000E0"}, FloatWriteCase{250.0, "2.50000000E2"},
    FloatWriteCase{123456789012.0, "1.23456789E11"}, FloatWriteCase{1e-300, "1.00000000E-300"},
    FloatWriteCase{3.14159265358979, "3.14159265E0"}, FloatWriteCase{9.999999999, "1.00000000E1"}));

TEST(PacketFloatRead, ExponentFormOnly)
{
    // Only the mantissa-E-exponent form with an upper-case E is read; plain 2.5 and a lower-case e
    // give the default.
    EXPECT_DOUBLE_EQ(TPacket("P(X=2.5E2,);").GetFloat("X", 7, '.'), 250);
    EXPECT_DOUBLE_EQ(TPacket("P(X=2.5,);").GetFloat("X", 7, '.'), 7);
    EXPECT_DOUBLE_EQ(TPacket("P(X=,);").GetFloat("X", 7, '.'), 7);
    EXPECT_DOUBLE_EQ(TPacket("P(X=2.5e2,);").GetFloat("X", 7, '.'), 7);
    EXPECT_DOUBLE_EQ(TPacket("P(X=-1.00000000E-3,);").GetFloat("X", 7, '.'), -0.001);
    EXPECT_DOUBLE_EQ(TPacket("P(X=1.5E+1,);").GetFloat("X", 7, '.'), 15);
}

TEST(PacketFloatRead, CommaLocaleReadsThePointFormAndWritesItToo)
{
    // Under a comma locale the point is the packet's; the mantissa is read locally.
    EXPECT_DOUBLE_EQ(TPacket("P(X=2.5E2,);").GetFloat("X", 7, ','), 250);
    // The semicolon is not the packet's point, so the mantissa fails to convert.
    EXPECT_THROW(TPacket("P(X=2;5E2,);").GetFloat("X", 7, ','), FloatConversionError);
    TPacket p;
    p.NewPacket("P");
    p.AddFloat("X", 1.5);
    EXPECT_EQ(p.GetText(), "P(X=1.50000000E0,);");
}

TEST(PacketFloatRead, BadMantissaOrExponentIsAConversionError)
{
    // The error type shows which part failed. A bad mantissa throws FloatConversionError and a bad
    // exponent throws IntegerConversionError, both caught as ConversionError. The escape in the
    // last case decodes to a comma, which the point form rejects.
    EXPECT_THROW(TPacket("P(X=abcE2,);").GetFloat("X", 0, '.'), FloatConversionError);
    EXPECT_THROW(TPacket("P(X=E2,);").GetFloat("X", 0, '.'), FloatConversionError);
    EXPECT_THROW(TPacket("P(X=1.5Ex,);").GetFloat("X", 0, '.'), IntegerConversionError);
    EXPECT_THROW(TPacket("P(X=1.5E,);").GetFloat("X", 0, '.'), ConversionError);
    EXPECT_THROW(TPacket("P(X=1/co5E1,);").GetFloat("X", 0, '.'), FloatConversionError);
}

TEST(PacketDateTime, FourteenDigitsInBothDirections)
{
    // The format is DDMMYYYYhhmmss; milliseconds are dropped when writing, so reading back gives
    // the same time with 0 ms.
    const auto when = *MakeLocalDateTime({2006, 3, 5, 14, 7, 9, 450});
    TPacket p;
    p.NewPacket("SETTIME");
    p.AddDateTime("TIME", when);
    EXPECT_EQ(p.GetText(), "SETTIME(TIME=05032006140709,);");
    const auto dflt = *MakeLocalDateTime({2000, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(p.GetDateTime("TIME", dflt), *MakeLocalDateTime({2006, 3, 5, 14, 7, 9, 0}));
}

TEST(PacketDateTime, InvalidTextGivesTheDefault)
{
    const auto dflt = *MakeLocalDateTime({2000, 1, 1, 0, 0, 0, 0});
    // Rejects 31 February, too few or too many digits, a non-digit, hour 24, month 13, day 0 and
    // empty text; 29 February of a leap year below is accepted.
    for (const char* value : {"31022006120000", "0503200614070", "050320061407090", "0503200614070x",
                              "05032006240000", "05130000120000", "00032006120000", ""}) {
        const TPacket p(std::string("P(T=") + value + ",);");
        EXPECT_EQ(p.GetDateTime("T", dflt), dflt) << value;
    }
    EXPECT_EQ(TPacket("P(T=29022008235959,);").GetDateTime("T", dflt),
              *MakeLocalDateTime({2008, 2, 29, 23, 59, 59, 0}));
}

TEST(PacketName, NameIsTheTextBeforeTheFirstParenthesis)
{
    // IsName upper-cases its argument but not the packet text, so ack(); does not match ack, and
    // neither does a longer name, a leading blank or empty text.
    EXPECT_EQ(TPacket("ACK();").GetName(), "ACK");
    EXPECT_EQ(TPacket("garbage").GetName(), "");
    EXPECT_TRUE(TPacket("ACK();").IsName("ack"));
    for (const char* text : {"ACKX();", " ACK();", "ack();", ""})
        EXPECT_FALSE(TPacket(text).IsName("ack")) << text;
}

// Any bytes at all: every getter reads the value GetString finds, or its absence, the same way,
// and fails only with the typed error of the packet or of the value.
TEST(PacketBadInput, AnyTextIsReadSafely)
{
    // Inputs include a pair cut off at each step, dangling escapes, text with no parentheses, runs
    // of about 100 KiB, every byte value, and an oversized value.
    std::string big(100 * 1024, 'A');
    std::string bigPairs = "P(";
    while (bigPairs.size() < 100 * 1024) bigPairs += "K=v/co,";
    std::string binary;
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    const std::vector<std::string> inputs = {
        "", "(", ")", ",", "=", "X=", "P(X=", "P(X=/", "P(X=/s", "P(X=ab/", "P(X=ab//", "P(X=1,",
        "P(X=1/", "NOPARENS X=1,", big, bigPairs, binary, "P(X=" + big, "P(X=" + big + ",);"};
    const auto dflt = *MakeLocalDateTime({2000, 1, 1, 0, 0, 0, 0});
    for (const auto& text : inputs) {
        const TPacket p(text);
        for (const char* key : {"X", "K", "P", ""}) {
            SCOPED_TRACE(text.substr(0, 40) + " / " + key);
            std::optional<std::string> value;
            try {
                value = p.GetString(key, "");
            } catch (const MalformedPacketError&) {
            }
            // When GetString throws, every typed getter must throw the same packet error and not
            // fall back to its default.
            if (!value) {
                EXPECT_THROW(p.GetInteger(key, 7), MalformedPacketError);
                EXPECT_THROW(p.GetBoolean(key, true), MalformedPacketError);
                EXPECT_THROW(p.GetFloat(key, 2.5, '.'), MalformedPacketError);
                EXPECT_THROW(p.GetDateTime(key, dflt), MalformedPacketError);
                continue;
            }
            // An empty value must give each getter's default.
            if (value->empty()) {
                EXPECT_EQ(p.GetInteger(key, 7), 7);
                EXPECT_TRUE(p.GetBoolean(key, true));
                EXPECT_EQ(p.GetFloat(key, 2.5, '.'), 2.5);
                EXPECT_EQ(p.GetDateTime(key, dflt), dflt);
                continue;
            }
            EXPECT_EQ(p.GetBoolean(key, false), *value != "0");
            std::optional<int32_t> number;
            try {
                // ParseInteger on the same string predicts GetInteger, which must match it in both
                // value and error.
                number = ParseInteger(*value);
            } catch (const IntegerConversionError&) {
            }
            if (number) {
                EXPECT_EQ(p.GetInteger(key, 0), *number);
            } else {
                EXPECT_THROW(p.GetInteger(key, 0), IntegerConversionError);
            }
            // A float may convert or not; only an error outside ConversionError fails the test.
            try {
                (void)p.GetFloat(key, 0, '.');
            } catch (const ConversionError&) {
            }
            // Once a value is found, reading a date-time never throws; invalid text gives the
            // default.
            EXPECT_NO_THROW(p.GetDateTime(key, dflt));
        }
        (void)p.GetName();
        (void)p.IsName("P");
    }
}

}  // namespace
}  // namespace qvs
