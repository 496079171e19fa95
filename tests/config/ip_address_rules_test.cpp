// The address control's rules without widgets: format errors, reading and writing Text,
// IsValid, the keyboard as a state machine, and the network page's check.
#include "ip_address_rules.h"

#include <gtest/gtest.h>

namespace qvs {
namespace {

using Key = TEditIPAddrRules::Key;
using Caret = TEditIPAddrRules::Caret;
using Boxes = std::array<std::string, 4>;

// Each text goes through IPAddressFormatError and must return exactly the listed message, or no
// message at all. The rules run in a fixed order: four pieces of one to three characters, then no
// leading zero, then digits only, then 0..255. So "1..3.4" fails the first rule on its empty
// piece, "1.2.3.1000" fails it on a four-character piece, and "a.2.3.04" reports its leading zero
// before its letter.
TEST(IPAddressFormat, EachRuleWithItsMessageInOrder)
{
    const struct {
        const char* text;
        const char* error;  // nullptr: passes
    } cases[] = {
        {"1.2.3.4", nullptr},
        {"0.0.0.0", nullptr},
        {"255.255.255.255", nullptr},
        {"1.2.3", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3]"},
        {"1.2.3.4.5", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3.4.5]"},
        {"1..3.4", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1..3.4]"},
        {"1.2.3.1000", "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3.1000]"},
        {"", "IPAddress must include 4 pieces of length 1..3. IPAddressString[]"},
        {"01.2.3.4", "Leading zero not allowed. IPAddressString[01.2.3.4]"},
        {"1.2.3.00", "Leading zero not allowed. IPAddressString[1.2.3.00]"},
        // Rules are checked in order: a leading zero is named before a letter elsewhere.
        {"a.2.3.04", "Leading zero not allowed. IPAddressString[a.2.3.04]"},
        {"1.a.3.4", "IP Address contains illegal symbols. IPAddressString[1.a.3.4]"},
        {"1.2.3. 4", "IP Address contains illegal symbols. IPAddressString[1.2.3. 4]"},
        {"1.2.-3.4", "IP Address contains illegal symbols. IPAddressString[1.2.-3.4]"},
        {"1.2.3.256", "Triplets must be of range 0..255  IPAddressString[1.2.3.256]"},
        {"999.2.3.4", "Triplets must be of range 0..255  IPAddressString[999.2.3.4]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = IPAddressFormatError(c.text);
        // A passing text must give std::nullopt, not an empty message, and the range message is
        // matched with its two spaces before IPAddressString.
        if (c.error)
            EXPECT_EQ(error, std::optional<std::string>(c.error));
        else
            EXPECT_EQ(error, std::nullopt);
    }
}

TEST(IPAddressCheck, ValidAddressesForADevice)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"0.1.2.3", false},   {"127.0.0.1", false}, {"240.1.1.1", false},  {"255.1.1.1", false},
        {"10.0.0.0", false},  {"10.0.0.255", false}, {"10.0.0.1", true},   {"224.0.0.1", true},
        {"126.0.0.1", true},  {"192.168.1.254", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IPAddressCheck check = CheckIPAddress(c.text);
        EXPECT_EQ(check.Valid, c.valid);
        EXPECT_EQ(check.FormatError, std::nullopt);
    }
    // A malformed text is also not Valid, and it carries the same message that
    // IPAddressFormatError gives.
    const IPAddressCheck malformed = CheckIPAddress("10.0.0.300");
    EXPECT_FALSE(malformed.Valid);
    EXPECT_EQ(malformed.FormatError, "Triplets must be of range 0..255  IPAddressString[10.0.0.300]");
}

TEST(EditIPAddrText, ReadingFillsAndNormalizesTheBoxes)
{
    const struct {
        Boxes boxes;
        bool octal;
        const char* text;
        Boxes shown;
    } cases[] = {
        {{"192", "", "007", "1"}, false, "192.0.7.1", {"192", "0", "7", "1"}},
        {{"192", "", "007", "1"}, true, "192.0.007.1", {"192", "0", "007", "1"}},
        {{"", "", "", ""}, false, "", {"", "", "", ""}},
        {{"", "", "", "5"}, false, "0.0.0.5", {"0", "0", "0", "5"}},
        {{"000", "10", "255", "0"}, false, "0.10.255.0", {"0", "10", "255", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TEditIPAddrRules rules;
        rules.AcceptOctal = c.octal;
        rules.SetBoxes(c.boxes);
        EXPECT_EQ(rules.Text(), c.text);
        // Boxes is read after Text, so the expected pieces are the ones shown once the text has
        // been read.
        EXPECT_EQ(rules.Boxes(), c.shown);
    }
}

// On a malformed text SetText returns the format message and leaves the boxes alone. Otherwise it
// returns std::nullopt and fills the boxes. An empty text is accepted and clears every box, even
// though IPAddressFormatError refuses the same empty string.
TEST(EditIPAddrText, SettingChecksTheFormatAndKeepsTheBoxesOnError)
{
    TEditIPAddrRules rules;
    EXPECT_EQ(rules.SetText("10.77.0.11"), std::nullopt);
    EXPECT_EQ(rules.Boxes(), (Boxes{"10", "77", "0", "11"}));
    EXPECT_EQ(rules.SetText("1.2.3"), "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3]");
    EXPECT_EQ(rules.SetText("01.2.3.4"), "Leading zero not allowed. IPAddressString[01.2.3.4]");
    EXPECT_EQ(rules.SetText("1.2.3.256"), "Triplets must be of range 0..255  IPAddressString[1.2.3.256]");
    EXPECT_EQ(rules.Text(), "10.77.0.11");
    EXPECT_EQ(rules.SetText(""), std::nullopt);
    EXPECT_EQ(rules.Boxes(), (Boxes{"", "", "", ""}));
}

TEST(EditIPAddrText, IsValidReadsTheControl)
{
    TEditIPAddrRules rules;
    // An empty control breaks the first format rule.
    EXPECT_EQ(rules.IsValid().FormatError, "IPAddress must include 4 pieces of length 1..3. IPAddressString[]");
    rules.SetBoxes({"10", "", "", "1"});
    EXPECT_TRUE(rules.IsValid().Valid);
    rules.SetBoxes({"10", "", "", ""});
    EXPECT_FALSE(rules.IsValid().Valid);
    EXPECT_EQ(rules.IsValid().FormatError, std::nullopt);
}

// One key of a sequence: a digit as its character, or a named key.
struct Press {
    // Only Key::Digit presses use the character, and a press with the modifier set is swallowed,
    // as the keyboard cases show.
    Key key;
    char digit = 0;
    bool modifier = false;
};
Press D(char digit) { return {Key::Digit, digit}; }

// The cases read a Caret as box index, caret position, selection start and selection length, so
// {0, 3, 0, 3} is the caret after a fully selected box 0.
struct KeyCase {
    const char* name;
    Boxes before;
    Caret caret;
    std::vector<Press> keys;
    Boxes after;
    Caret caretAfter;
};

// Tracing "whole address typed": the third digit of 192 moves to box 1, and the third of 168 moves
// to box 2. The dot that follows lands in an empty box and is swallowed. Then "1" and a dot move
// to box 3, and "5" ends the sequence at {3, 1, 1, 0}. A third digit that makes a box above 255
// turns it into a selected "255", which the next digit replaces.
TEST(EditIPAddrKeyboard, KeysActOnTheBoxesAndTheCaret)
{
    const Press dot{Key::Dot}, space{Key::Space}, left{Key::Left}, right{Key::Right}, back{Key::Backspace},
        del{Key::Delete}, other{Key::Other};
    const KeyCase cases[] = {
        {"digits fill a box and the third moves on", {}, {}, {D('1'), D('9'), D('2')},
         {"192", "", "", ""}, {1, 0, 0, 0}},
        {"whole address typed", {}, {}, {D('1'), D('9'), D('2'), D('1'), D('6'), D('8'), dot, D('1'), dot, D('5')},
         {"192", "168", "1", "5"}, {3, 1, 1, 0}},
        {"above 255 becomes 255 selected", {}, {}, {D('3'), D('0'), D('0')}, {"255", "", "", ""}, {0, 3, 0, 3}},
        {"above 255 in the middle", {"25", "", "", ""}, {0, 1, 1, 0}, {D('9')}, {"255", "", "", ""}, {0, 3, 0, 3}},
        {"a selected 255 is replaced by the next digit", {}, {}, {D('9'), D('9'), D('9'), D('4')},
         {"4", "", "", ""}, {0, 1, 1, 0}},
        {"third digit inside the box stays", {"12", "", "", ""}, {0, 1, 1, 0}, {D('5')}, {"152", "", "", ""},
         {0, 2, 2, 0}},
        {"a full box takes no fourth digit", {"123", "", "", ""}, {0, 3, 3, 0}, {D('4')}, {"123", "", "", ""},
         {0, 3, 3, 0}},
        {"last box does not move on", {"1", "2", "3", ""}, {3, 0, 0, 0}, {D('2'), D('5'), D('4')},
         {"1", "2", "3", "254"}, {3, 3, 3, 0}},
        {"dot selects the next box", {"10", "77", "", ""}, {0, 1, 1, 0}, {dot}, {"10", "77", "", ""}, {1, 2, 0, 2}},
        {"space acts as the dot", {"10", "77", "", ""}, {0, 2, 2, 0}, {space}, {"10", "77", "", ""}, {1, 2, 0, 2}},
        {"dot in an empty box is swallowed", {"", "", "", ""}, {0, 0, 0, 0}, {dot}, {"", "", "", ""}, {0, 0, 0, 0}},
        {"dot in the last box stays", {"1", "2", "3", "4"}, {3, 1, 1, 0}, {dot}, {"1", "2", "3", "4"},
         {3, 1, 1, 0}},
        {"right at the end goes to the start of the next", {"10", "77", "", ""}, {0, 2, 2, 0}, {right},
         {"10", "77", "", ""}, {1, 0, 0, 0}},
        {"right inside moves one", {"10", "77", "", ""}, {0, 0, 0, 0}, {right}, {"10", "77", "", ""},
         {0, 1, 1, 0}},
        {"right at the end of the last box stays", {"", "", "", "9"}, {3, 1, 1, 0}, {right}, {"", "", "", "9"},
         {3, 1, 1, 0}},
        {"left at the start goes to the end of the previous", {"10", "77", "", ""}, {1, 0, 0, 0}, {left},
         {"10", "77", "", ""}, {0, 2, 2, 0}},
        {"left at the start of the first box stays", {"10", "", "", ""}, {0, 0, 0, 0}, {left},
         {"10", "", "", ""}, {0, 0, 0, 0}},
        {"left with a selection goes to its start", {"10", "77", "", ""}, {1, 2, 0, 2}, {left},
         {"10", "77", "", ""}, {1, 0, 0, 0}},
        {"backspace at the start deletes the previous box's last digit", {"192", "1", "", ""}, {1, 0, 0, 0},
         {back}, {"19", "1", "", ""}, {0, 2, 2, 0}},
        {"backspace across two boxes", {"192", "", "", ""}, {2, 0, 0, 0}, {back, back}, {"19", "", "", ""},
         {0, 2, 2, 0}},
        {"backspace inside", {"192", "", "", ""}, {0, 2, 2, 0}, {back}, {"12", "", "", ""}, {0, 1, 1, 0}},
        {"backspace at the very start stays", {"192", "", "", ""}, {0, 0, 0, 0}, {back}, {"192", "", "", ""},
         {0, 0, 0, 0}},
        {"backspace removes a selection", {"192", "", "", ""}, {0, 3, 0, 3}, {back}, {"", "", "", ""},
         {0, 0, 0, 0}},
        {"delete removes after the cursor, not across", {"192", "8", "", ""}, {0, 1, 1, 0}, {del, del, del},
         {"1", "8", "", ""}, {0, 1, 1, 0}},
        {"other keys are swallowed", {"1", "", "", ""}, {0, 1, 1, 0}, {other}, {"1", "", "", ""}, {0, 1, 1, 0}},
        {"keys with a modifier are swallowed", {"1", "", "", ""}, {0, 1, 1, 0},
         {{Key::Digit, '5', true}, {Key::Backspace, 0, true}, {Key::Left, 0, true}}, {"1", "", "", ""},
         {0, 1, 1, 0}},
        {"a digit key without a digit changes nothing", {"1", "", "", ""}, {0, 1, 1, 0}, {{Key::Digit, 'x'}},
         {"1", "", "", ""}, {0, 1, 1, 0}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEditIPAddrRules rules;
        // The boxes go in before the caret because SetCaret pulls the caret inside the boxes
        // present at that moment; against empty boxes the position would clamp to 0.
        rules.SetBoxes(c.before);
        rules.SetCaret(c.caret);
        // Each press starts from the caret the previous one left, so the order of the keys is part
        // of the case.
        for (const Press& p : c.keys)
            rules.KeyPress(p.key, p.digit, p.modifier);
        EXPECT_EQ(rules.Boxes(), c.after);
        EXPECT_EQ(rules.CurrentCaret(), c.caretAfter);
    }
}

// Focus selects all of box 0 whatever the earlier caret was. ClickDot(1) leaves the caret at the
// end of box 1 with no selection, and ClickBackground leaves it at the end of box 3.
TEST(EditIPAddrKeyboard, FocusAndClicks)
{
    TEditIPAddrRules rules;
    rules.SetBoxes({"10", "77", "0", "11"});
    rules.SetCaret({2, 1, 1, 0});
    rules.Focus();
    EXPECT_EQ(rules.CurrentCaret(), (Caret{0, 2, 0, 2}));
    rules.ClickDot(1);
    EXPECT_EQ(rules.CurrentCaret(), (Caret{1, 2, 2, 0}));
    rules.ClickBackground();
    EXPECT_EQ(rules.CurrentCaret(), (Caret{3, 2, 2, 0}));
}

// SetBoxes drops non-digits and keeps three characters, so "1a2" becomes "12" and "9999" becomes
// "999", which stays above 255 unlike typing. SetCaret clamps box 7 to 3, and because box 3 is
// empty, the position, the selection start of -1 and the length of 5 all become 0.
TEST(EditIPAddrKeyboard, SetBoxesKeepsDigitsOnlyAndTheCaretInside)
{
    TEditIPAddrRules rules;
    rules.SetBoxes({"1a2", "9999", "", ""});
    EXPECT_EQ(rules.Boxes(), (Boxes{"12", "999", "", ""}));
    rules.SetCaret({7, 9, -1, 5});
    EXPECT_EQ(rules.CurrentCaret(), (Caret{3, 0, 0, 0}));
}

TKavroNetwork Fixed(const char* ip, const char* gateway = "0.0.0.0", const char* dns1 = "0.0.0.0",
                    const char* dns2 = "0.0.0.0")
{
    TKavroNetwork n;
    n.IP = ip;
    n.Netmask = "255.255.255.0";
    n.Gateway = gateway;
    n.FstDns = dns1;
    n.SndDns = dns2;
    return n;
}

TEST(NetworkCheck, FirstFailingFieldWithItsMessage)
{
    using Field = NetworkCheckFailure::Field;
    const struct {
        const char* name;
        TKavroNetwork network;
        bool full;
        std::optional<Field> field;
        const char* message;
    } cases[] = {
        {"valid", Fixed("10.0.0.5", "10.0.0.1", "10.0.0.2"), true, {}, ""},
        {"zero gateway and DNS pass", Fixed("10.0.0.5"), true, {}, ""},
        {"IP", Fixed("10.0.0.0", "10.0.0.300"), true, Field::IPAddress, "Not valid IP Address."},
        {"empty IP shows the format error", Fixed(""), true, Field::IPAddress,
         "IPAddress must include 4 pieces of length 1..3. IPAddressString[]"},
        {"gateway", Fixed("10.0.0.5", "127.0.0.1"), true, Field::Gateway, "Not valid Gateway Address."},
        {"empty gateway", Fixed("10.0.0.5", ""), true, Field::Gateway,
         "IPAddress must include 4 pieces of length 1..3. IPAddressString[]"},
        {"first DNS", Fixed("10.0.0.5", "0.0.0.0", "10.0.0.255"), true, Field::FstDns,
         "Not valid DNS Server Address."},
        {"second DNS", Fixed("10.0.0.5", "0.0.0.0", "10.0.0.2", "255.0.0.1"), true, Field::SndDns,
         "Not valid DNS Server Address."},
        {"DNS not checked when not fully configurable", Fixed("10.0.0.5", "0.0.0.0", "", "255.0.0.1"), false, {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = IsValidNetwork(c.network, c.full);
        // ASSERT stops the case on a mismatch, before *c.field would be read from an empty
        // optional.
        ASSERT_EQ(failure.has_value(), c.field.has_value());
        if (failure) {
            EXPECT_EQ(failure->Focus, *c.field);
            EXPECT_EQ(failure->Message, c.message);
        }
    }
}

// With DHCP set no field is checked, so even an empty address and an empty netmask pass.
TEST(NetworkCheck, DhcpAcceptsEvenEmptyFields)
{
    TKavroNetwork network = Fixed("", "", "", "");
    network.Netmask = "";
    network.DHCP = true;
    EXPECT_EQ(IsValidNetwork(network, true), std::nullopt);
}

// NetworkFormatError gives std::nullopt while the addresses are well formed, an empty second DNS
// included. A five-piece netmask gives the first format rule's message.
TEST(NetworkCheck, FormatErrorOfAddressesFromTheGateway)
{
    TKavroNetwork network = Fixed("10.0.0.5");
    EXPECT_EQ(NetworkFormatError(network), std::nullopt);
    network.SndDns = "";
    EXPECT_EQ(NetworkFormatError(network), std::nullopt);
    network.Netmask = "255.255.255.0.1";
    EXPECT_EQ(NetworkFormatError(network),
              "IPAddress must include 4 pieces of length 1..3. IPAddressString[255.255.255.0.1]");
}

}  // namespace
}  // namespace qvs
