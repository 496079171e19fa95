/*
 * Checks which value kind (integer, float or digital) the tag-kind functions give for each
 * combination of source, register table, data type and scale. It also checks how IsPositiveEdge
 * reads a pair of digital values, that a new Modbus configuration starts with 128 default tags,
 * and how the list lookups turn positions into texts and texts into positions. Each table row
 * names its inputs and the one kind expected, and a failing row prints its inputs.
 */
#include "tag_lists.h"
#include "tag_records.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvs {
namespace {

// One row of the Modbus table: the four fields copied into a TModbusTagConfig, then the kind
// ModbusTagKind must return.
struct ModbusKindCase {
    uint8_t Source, RegisterTable, TagType, Scale, Kind;
};

TEST(TagKind, ModbusRecordRule)
{
    // With source 0, an unsigned int reads as integer when unscaled and as float with linear
    // scaling. A word bit stays digital whatever the scale. The input status and coil status
    // tables give digital even for a float with linear scaling. The source 1 and source 4 rows
    // expect digital, even a linearly scaled signed int.
    const ModbusKindCase cases[] = {
        {0, kHoldingRegister, kModbusUnsignedInt, kScaleNone, kKindInteger},
        {0, kHoldingRegister, kModbusUnsignedInt, kScaleLinear, kKindFloat},
        {0, kHoldingRegister, kModbusWordBit, kScaleLinear, kKindDigital},
        {0, kHoldingRegister, kModbusWordBit, kScaleNone, kKindDigital},
        {0, kInputRegister, kModbusBCD, kScaleNone, kKindInteger},
        {0, kInputRegister, kModbusFloat, kScaleNone, kKindFloat},
        {0, kInputRegister, kModbusFloatInverted, kScaleNone, kKindFloat},
        {0, kInputStatus, kModbusUnsignedInt, kScaleNone, kKindDigital},
        {0, kCoilStatus, kModbusFloat, kScaleLinear, kKindDigital},
        {1, kHoldingRegister, kModbusSingleBit, kScaleNone, kKindDigital},
        {4, kInputRegister, kModbusSignedInt, kScaleNone, kKindDigital},
        {4, kInputRegister, kModbusSignedInt, kScaleLinear, kKindDigital},
    };
    // Each row starts from a default-constructed tag, so every field the row does not set keeps
    // its default.
    for (const auto& c : cases) {
        TModbusTagConfig tag;
        tag.Source = c.Source;
        tag.RegisterTable = c.RegisterTable;
        tag.TagType = c.TagType;
        tag.Scale = c.Scale;
        // The int() casts make the uint8_t fields print as numbers rather than as characters in
        // the failure message.
        EXPECT_EQ(ModbusTagKind(tag), c.Kind)
            << int(c.Source) << " " << int(c.RegisterTable) << " " << int(c.TagType) << " "
            << int(c.Scale);
    }
}

// A row for the Hostlink and DF1 tables, which set no register table.
struct KindCase {
    uint8_t Source, TagType, Scale, Kind;
};

TEST(TagKind, HostlinkAndDF1RecordRule)
{
    // Unlike the Modbus rule, a single bit with source 0 expects integer here, while source 3
    // expects digital. Source 4 gives digital even for a signed int.
    const KindCase cases[] = {
        {0, kTypeFloat, kScaleNone, kKindFloat},
        {0, kTypeBCD, kScaleNone, kKindInteger},
        {0, kTypeUnsignedInt, kScaleLinear, kKindFloat},
        {0, kTypeWordBit, kScaleNone, kKindDigital},
        {0, kTypeSingleBit, kScaleNone, kKindInteger},
        {4, kTypeSignedInt, kScaleNone, kKindDigital},
        {3, kTypeSingleBit, kScaleNone, kKindDigital},
    };
    // Both configurations get the same inputs, so HostlinkTagKind and DF1TagKind must agree on
    // every row.
    for (const auto& c : cases) {
        THostlinkTagConfig hostlink;
        hostlink.Source = c.Source;
        hostlink.TagType = c.TagType;
        hostlink.Scale = c.Scale;
        TDF1TagConfig df1;
        df1.Source = c.Source;
        df1.TagType = c.TagType;
        df1.Scale = c.Scale;
        EXPECT_EQ(HostlinkTagKind(hostlink), c.Kind) << int(c.Source) << " " << int(c.TagType);
        EXPECT_EQ(DF1TagKind(df1), c.Kind) << int(c.Source) << " " << int(c.TagType);
    }
}

// The four pairs cover every combination of two digital values, and only first false with second
// true is read as not positive.
TEST(TagKind, AlarmEdgeReadsPositiveUnlessOnlyMaxIsSet)
{
    // Builds a value with only AsDigital set.
    auto digital = [](bool flag) { TTagValue v; v.AsDigital = flag; return v; };
    EXPECT_TRUE(IsPositiveEdge(digital(true), digital(false)));
    EXPECT_TRUE(IsPositiveEdge(digital(false), digital(false)));
    EXPECT_TRUE(IsPositiveEdge(digital(true), digital(true)));
    EXPECT_FALSE(IsPositiveEdge(digital(false), digital(true)));
}

TEST(Records, ANewConfigurationHas128EmptyTags)
{
    const auto config = std::make_unique<TModbusKavroConfig>();
    EXPECT_EQ(config->TagCount, 0);
    EXPECT_EQ(config->Tags.size(), 128u);
    // Every slot must equal a value-initialised TModbusTagConfig, so no slot holds data beyond the
    // defaults.
    for (const auto& tag : config->Tags) EXPECT_EQ(tag, TModbusTagConfig{});
}

// Positions past a list's end give an empty text. The same text can sit at different positions in
// different lists: "Single bit" is 8 in the Modbus type list and 6 in the general one.
TEST(Lists, PositionsOfTexts)
{
    EXPECT_EQ(GetModbusSourceText(4), "");
    EXPECT_EQ(GetModbusSourceValue(""), 4);
    EXPECT_EQ(GetModbusSourceValue("modbus serial"), 0) << "compared with letter case";
    EXPECT_EQ(GetHostlinkSourceValue("Kavro Ainput"), 4);
    EXPECT_EQ(GetModbusTypeValue("Single bit"), 8);
    EXPECT_EQ(GetTypeValue("Single bit"), 6);
    EXPECT_EQ(GetTypeValue("Float Inverted"), 0);
    EXPECT_EQ(GetHostlinkFunctionValue("DM"), 5);
    EXPECT_EQ(GetDF1FileTypeValue("Float (F)"), 5);
    EXPECT_EQ(GetScaleText(1), "Linear (Ax+B)");
    EXPECT_EQ(GetScaleText(7), "");
    EXPECT_EQ(GetModbusFunctionText(3), "Coil Status");
}

}  // namespace
}  // namespace qvs
