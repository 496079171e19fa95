// Two configurations compared by meaning: what `kvr diff` and the comparison window show.
#include "config_comparison.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvs {
namespace {

// Builds side A of every comparison: a Modbus record with two recipients and tags T1, T2, T3 at
// addresses 0, 10, 20, since each address is the count before that tag is added. Each call gives a
// fresh copy, so B can be changed without touching A.
TModbusKavroConfig Base()
{
    TModbusKavroConfig config;
    config.BaudRate = 2;
    config.ScanTime = 100;
    config.Email.Server = "mail.example";
    config.Email.Recipients[0] = "a@x";
    config.Email.Recipients[1] = "b@x";
    config.Email.RecipientCount = 2;
    for (const char* name : {"T1", "T2", "T3"}) {
        TModbusTagConfig& tag = config.Tags[static_cast<std::size_t>(config.TagCount)];
        tag.Name = name;
        tag.Address = config.TagCount * 10;
        ++config.TagCount;
    }
    return config;
}

// Reduces a comparison to its per-tag marks, in the order of c.Tags, so a case can state them as
// one vector.
std::vector<TagMatch> Marks(const TConfigComparison& c)
{
    std::vector<TagMatch> marks;
    for (const TComparedTag& tag : c.Tags) marks.push_back(tag.Match);
    return marks;
}

TEST(ConfigComparison, CountsAndMarksEachKindOfDifference)
{
    using M = TagMatch;
    // change edits B only. summary and marks are what comparing the untouched Base() with that B
    // must give.
    struct Case {
        const char* what;
        std::function<void(TModbusKavroConfig&)> change;  // of B
        const char* summary;
        std::vector<TagMatch> marks;
    };
    // The recipient swap shows that recipient order counts as an e-mail difference. The rename
    // shows that tags at the same position are paired even when their names differ, giving Changed
    // rather than one tag removed and one added.
    const Case cases[] = {
        {"equal", [](TModbusKavroConfig&) {}, "The configurations are equal.", {M::Equal, M::Equal, M::Equal}},
        {"a serial setting", [](TModbusKavroConfig& c) { c.BaudRate = 4; },
         "0 tags changed, 0 added, 0 removed; serial port differs; e-mail equal", {M::Equal, M::Equal, M::Equal}},
        {"an e-mail setting", [](TModbusKavroConfig& c) { c.Email.Server = "other"; },
         "0 tags changed, 0 added, 0 removed; serial port equal; e-mail differs", {M::Equal, M::Equal, M::Equal}},
        {"recipients in another order",
         [](TModbusKavroConfig& c) { std::swap(c.Email.Recipients[0], c.Email.Recipients[1]); },
         "0 tags changed, 0 added, 0 removed; serial port equal; e-mail differs", {M::Equal, M::Equal, M::Equal}},
        {"one tag changed", [](TModbusKavroConfig& c) { c.Tags[1].Address = 99; },
         "1 tag changed, 0 added, 0 removed; serial port equal; e-mail equal", {M::Equal, M::Changed, M::Equal}},
        {"a tag renamed in place (matched by position)", [](TModbusKavroConfig& c) { c.Tags[2].Name = "T3X"; },
         "1 tag changed, 0 added, 0 removed; serial port equal; e-mail equal", {M::Equal, M::Equal, M::Changed}},
        {"a tag added",
         [](TModbusKavroConfig& c) {
             c.Tags[3].Name = "T4";
             c.TagCount = 4;
         },
         "0 tags changed, 1 added, 0 removed; serial port equal; e-mail equal",
         {M::Equal, M::Equal, M::Equal, M::OnlyInB}},
        {"the first tag removed (the others move, unchanged)",
         [](TModbusKavroConfig& c) {
             // T2 and T3 shift down and the count drops to 2. T1 is reported as only in A, while
             // the other two still match as Equal.
             c.Tags[0] = c.Tags[1];
             c.Tags[1] = c.Tags[2];
             c.TagCount = 2;
         },
         "0 tags changed, 0 added, 1 removed; serial port equal; e-mail equal", {M::OnlyInA, M::Equal, M::Equal}},
        {"three tags changed, one added, one setting",
         [](TModbusKavroConfig& c) {
             for (int i = 0; i < 3; ++i) c.Tags[static_cast<std::size_t>(i)].Enron = true;
             c.Tags[3].Name = "T4";
             c.TagCount = 4;
             c.Email.Enable = true;
         },
         "3 tags changed, 1 added, 0 removed; serial port equal; e-mail differs",
         {M::Changed, M::Changed, M::Changed, M::OnlyInB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TModbusKavroConfig b = Base();
        c.change(b);
        // A is rebuilt from Base() on each call, so every case starts from the same three tags.
        const TConfigComparison comparison = CompareConfigs(Base(), b);
        EXPECT_EQ(ComparisonSummary(comparison), c.summary);
        EXPECT_EQ(Marks(comparison), c.marks);
        // Equal() must agree with an empty difference list, and DiffConfigs must produce the same
        // differences as CompareConfigs.
        EXPECT_EQ(comparison.Equal(), comparison.Differences.empty());
        EXPECT_EQ(DiffConfigs(Base(), b), comparison.Differences);
    }
}

TEST(ConfigComparison, FieldsStandSideBySideInTheRecordsOrder)
{
    // B changes the baud rate, swaps T1 and T3, and gives T1 address 7. So T1 is both moved and
    // changed, while T3 is only moved.
    TModbusKavroConfig b = Base();
    b.BaudRate = 4;
    b.Tags[0] = Base().Tags[2];  // T3 moves to the front, T1 to the back
    b.Tags[2] = Base().Tags[0];
    b.Tags[2].Address = 7;
    const TConfigComparison c = CompareConfigs(Base(), b);

    ASSERT_GE(c.Serial.size(), 3u);
    // Serial fields come in record order, each with both sides as text (strings quoted) and a
    // Differs flag. No Email field appears among them.
    EXPECT_EQ(c.Serial[0], (TComparedField{"Flavour", "\"MB\"", "\"MB\"", false}));
    EXPECT_EQ(c.Serial[1].Field, "ComType");
    EXPECT_EQ(c.Serial[2], (TComparedField{"BaudRate", "2", "4", true}));
    for (const TComparedField& field : c.Serial) EXPECT_FALSE(field.Field.starts_with("Email")) << field.Field;
    ASSERT_FALSE(c.Email.empty());
    EXPECT_EQ(c.Email[0].Field, "Email.Enable");
    // Recipients are not among the Email fields; each side's addresses are listed in RecipientsA
    // and RecipientsB.
    for (const TComparedField& field : c.Email) EXPECT_FALSE(field.Field.starts_with("Email.Recipient")) << field.Field;
    EXPECT_EQ(c.RecipientsA, (std::vector<std::string>{"a@x", "b@x"}));
    EXPECT_EQ(c.RecipientsB, c.RecipientsA);

    ASSERT_EQ(c.Tags.size(), 3u);
    const TComparedTag& first = c.Tags[0];  // T1, matched by name at B's position 2
    EXPECT_EQ(first.NameA, "T1");
    EXPECT_EQ(first.NameB, "T1");
    EXPECT_EQ(first.IndexA, 0);
    EXPECT_EQ(first.IndexB, 2);
    EXPECT_TRUE(first.Moved);
    EXPECT_EQ(first.Match, TagMatch::Changed);
    ASSERT_FALSE(first.Fields.empty());
    EXPECT_EQ(first.Fields[0], (TComparedField{"Name", "\"T1\"", "\"T1\"", false}));
    int differing = 0;
    for (const TComparedField& field : first.Fields) differing += field.Differs ? 1 : 0;
    // Only Address differs among T1's fields. The move shows in Moved and as a Position
    // difference, not as a field.
    EXPECT_EQ(differing, 1);
    EXPECT_EQ(c.Tags[1].Match, TagMatch::Equal);
    EXPECT_FALSE(c.Tags[1].Moved);
    EXPECT_EQ(c.Tags[2].Match, TagMatch::Equal);  // T3: moved, not changed
    EXPECT_TRUE(c.Tags[2].Moved);
    // T3's move alone does not count as a change, so the summary counts only T1.
    EXPECT_EQ(ComparisonSummary(c), "1 tag changed, 0 added, 0 removed; serial port differs; e-mail equal");

    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        for (const TConfigDifference& d : c.Differences) out.push_back(DifferenceLine(d));
        return out;
    }();
    // Differences come with serial settings first, then per tag with position before fields: T1
    // moved 0 → 2 and its address 0 → 7, then T3 moved 2 → 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"BaudRate: 2 -> 4", "tag \"T1\" Position: 0 -> 2",
                                               "tag \"T1\" Address: 0 -> 7", "tag \"T3\" Position: 2 -> 0"}));
}

TEST(ConfigComparison, ATagOfOneSideAloneShowsItsFieldsOnThatSide)
{
    TModbusKavroConfig b = Base();
    // Cutting B to two tags leaves T3 only in A. Its fields show an empty B side and are marked as
    // differing.
    b.TagCount = 2;
    const TConfigComparison c = CompareConfigs(Base(), b);
    ASSERT_EQ(c.Tags.size(), 3u);
    const TComparedTag& removed = c.Tags[2];
    EXPECT_EQ(removed.Match, TagMatch::OnlyInA);
    EXPECT_EQ(removed.IndexB, std::nullopt);
    ASSERT_FALSE(removed.Fields.empty());
    EXPECT_EQ(removed.Fields[0], (TComparedField{"Name", "\"T3\"", "", true}));

    // Another flavour differs in its flavour and its serial keys.
    const TConfigComparison flavours = CompareConfigs(Base(), TDF1KavroConfig{});
    EXPECT_FALSE(flavours.SerialEqual);
    EXPECT_EQ(flavours.Serial[0], (TComparedField{"Flavour", "\"MB\"", "\"DF1\"", true}));
    // Against a default DF1 record, all three of Base's tags count as removed.
    EXPECT_EQ(flavours.TagsRemoved, 3);
}

// A record read from a gateway keeps each recipient in its slot and fields no kvr file carries;
// compared with the same configuration as a file holds it, it is equal.
TEST(ConfigComparison, AGatewaysRecordAndItsFileAreEqual)
{
    TModbusKavroConfig file = Base();
    TModbusKavroConfig gateway = Base();
    // Clearing every slot first leaves b@x in slot 2 with slot 1 empty. The comparison collapses
    // the slots to the filled addresses, so both sides list a@x, b@x.
    gateway.Email.Recipients = {};
    gateway.Email.Recipients[0] = "a@x";
    gateway.Email.Recipients[2] = "b@x";  // an empty slot between
    gateway.Email.RecipientCount = 2;     // the filled slots
    const TConfigComparison c = CompareConfigs(file, gateway);
    EXPECT_TRUE(c.Equal()) << (c.Differences.empty() ? "" : DifferenceLine(c.Differences[0]));
    EXPECT_EQ(c.RecipientsB, (std::vector<std::string>{"a@x", "b@x"}));
    EXPECT_EQ(DiffConfigs(file, gateway), std::vector<TConfigDifference>{});
}

}  // namespace
}  // namespace qvs
