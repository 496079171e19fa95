/*
 * Tests for the DF1 tag editor rules. Each test starts from the add state, changes fields either
 * directly or through Set, which also runs ApplyDF1TagChange the way a control change would, and
 * then checks one of two things: the first failure ValidateDF1Tag reports, or the record
 * BuildDF1TagRecord makes. The cases cover per-file-type file numbers, the order in which checks
 * fire, fixed address fields for non-serial sources, and an edited record that must survive
 * DF1TagEditorForEdit and rebuild unchanged. DF1TagRefusal is checked against a stored record.
 */
#include "df1_tag_editor_rules.h"

#include "tag_lists.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvs {
namespace {

// A valid "Unsigned int" at N7:0, as typed into the editor.
TDF1TagEditor SerialEntry()
{
    // SerialEntry fills only the name, file type 4 ("Integer (N)" in the messages below), file 7
    // and word 0. It has to pass validation as it stands, so that each case's edit alone decides
    // the outcome.
    TDF1TagEditor e = DF1TagEditorForAdd();
    e.Fields.Name = "COUNT";
    e.Fields.FileType = 4;
    e.Fields.FileNumber = "7";
    e.Fields.WordNumber = "0";
    return e;
}

// Set copies a user's click: it writes the field and then calls ApplyDF1TagChange for the same
// control, so dependent fields and enables are updated. Assigning a field directly skips that
// step. For the checkbox controls, any non-zero value counts as checked.
void Set(TDF1TagEditor& e, AlarmChoiceControl control, int value)
{
    TDF1TagFields& f = e.Fields;
    switch (control) {
    case AlarmChoiceControl::Source: f.Source = value; break;
    case AlarmChoiceControl::Type: f.Type = value; break;
    case AlarmChoiceControl::Scale: f.Scale = value; break;
    case AlarmChoiceControl::ReadOnly: f.ReadOnly = value != 0; break;
    case AlarmChoiceControl::WriteLimits: f.WriteLimits = value != 0; break;
    case AlarmChoiceControl::AlarmEnable: f.AlarmEnable = value != 0; break;
    case AlarmChoiceControl::AlarmValue: f.AlarmValue = value != 0; break;
    case AlarmChoiceControl::AlarmEdge: f.AlarmEdge = value != 0; break;
    }
    ApplyDF1TagChange(e, control);
}

// Built fails the test, without stopping it, when validation reports a failure or no tag is built.
// It then returns a default config so the caller's comparisons still run.
TDF1TagConfig Built(const TDF1TagFields& f)
{
    const auto failure = ValidateDF1Tag(f, '.');
    EXPECT_FALSE(failure) << failure->Message;
    const TDF1TagBuild build = BuildDF1TagRecord(f, '.');
    EXPECT_TRUE(build.Tag.has_value());
    return build.Tag.value_or(TDF1TagConfig{});
}

// The add state equals default-constructed fields, and file type 0 is shown as "Input (I)". Only
// the address controls and the type start enabled.
TEST(DF1TagEditorAdd, StartsOnInputFileWithTheAddressPartOpen)
{
    const TDF1TagEditor e = DF1TagEditorForAdd();
    EXPECT_EQ(e.Fields, TDF1TagFields{});
    EXPECT_EQ(GetDF1FileTypeText(e.Fields.FileType), "Input (I)");
    EXPECT_TRUE(e.Enabled.FileType && e.Enabled.FileNumber && e.Enabled.WordNumber && e.Enabled.Type);
    EXPECT_FALSE(e.Enabled.Internal || e.Enabled.BitPosition || e.Enabled.AlarmKinds || e.Enabled.Factors);
}

TEST(DF1TagEditorValidation, FileNumbersFollowTheirFileType)
{
    struct Case {
        int fileType;
        const char* number;
        const char* message;
    };
    // An empty message means the number is accepted. Input (I) wants exactly 1, Integer (N) takes
    // 7, 9 or 255 but refuses 8, and Float (F) takes 8 and up. The range and parse checks come
    // first: "-1" on an input file gets the range message, not "must be 1".
    const Case cases[] = {
        {0, "0", "File Number for Tags of File Type \"Input (I)\" must be \"1\""},
        {0, "1", ""},
        {1, "1", "File Number for Tags of File Type \"Output (O)\" must be \"0\""},
        {1, "0", ""},
        {2, "9", "File Number for Tags of File Type \"Status (S)\" must be \"2\""},
        {2, "2", ""},
        {3, "3", ""},
        {3, "4", "File Number for Tags of File Type \"Binary (B)\" must be 3 or greater than 8."},
        {3, "10", ""},
        {4, "7", ""},
        {4, "9", ""},
        {4, "255", ""},
        {4, "8", "File Number for Tags of File Type \"Integer (N)\" must be 7 or greater than 8."},
        {5, "8", ""},
        {5, "7", "File Number for Tags of File Type \"Float (F)\" must be 8 or greater than 8."},
        {5, "65535", ""},
        {4, "65536", "File Number must be between 0 and 65535."},
        {0, "-1", "File Number must be between 0 and 65535."},
        {4, "", "Enter a valid File Number."},
        {4, "7x", "Enter a valid File Number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileType) + " " + c.number);
        TDF1TagEditor e = SerialEntry();
        e.Fields.FileType = c.fileType;
        e.Fields.FileNumber = c.number;
        // File type 5 cases also pick the float tag type through Set before validating, so the
        // check sees a float tag on the float file.
        if (c.fileType == 5) Set(e, AlarmChoiceControl::Type, kTypeFloat);
        const auto failure = ValidateDF1Tag(e.Fields, '.');
        // Both the message and the failing control name are compared. Every file-number failure
        // points at txtFileNumber.
        EXPECT_EQ(failure ? failure->Message : "", c.message);
        if (failure) {
            EXPECT_EQ(failure->Field, "txtFileNumber");
        }
    }
}

TEST(DF1TagEditorValidation, SerialChecksInTheirOrder)
{
    struct Case {
        const char* what;
        std::function<void(TDF1TagEditor&)> edit;
        const char* message;
        const char* field;
    };
    // Each edit can break several checks, and the expected message is the one that comes first.
    // For example, the single-bit case also empties the file and word numbers, yet the type
    // message wins.
    const Case cases[] = {
        {"single bit before anything",
         [](auto& e) { Set(e, AlarmChoiceControl::Type, kTypeSingleBit); e.Fields.FileNumber.clear();
                       e.Fields.WordNumber.clear(); },
         "DF1 Serial Tags cannot be of type \"Single Bit\".", "cboType"},
        {"file number before the word number", [](auto& e) { e.Fields.FileNumber = "8"; e.Fields.WordNumber.clear(); },
         "File Number for Tags of File Type \"Integer (N)\" must be 7 or greater than 8.", "txtFileNumber"},
        {"no word number", [](auto& e) { e.Fields.WordNumber.clear(); }, "Enter a valid Word number.", "txtWordNumber"},
        {"word number 65536", [](auto& e) { e.Fields.WordNumber = "65536"; }, "Word Number must be between 0 and 65535.",
         "txtWordNumber"},
        {"word bit 16", [](auto& e) { Set(e, AlarmChoiceControl::Type, kTypeWordBit); e.Fields.BitPosition = "16"; },
         "Bit Position must be between 0 and 15.", "txtBitPosition"},
        {"then the value checks", [](auto& e) { Set(e, AlarmChoiceControl::AlarmEnable, 1); },
         "Select either Out of Range Value Alarm or Edge triggered Alarm.", "chkAlarmValue"},
        {"unsigned limits", [](auto& e) { Set(e, AlarmChoiceControl::WriteLimits, 1); e.Fields.MinWrite = "-1";
                                           e.Fields.MaxWrite = "10"; },
         "Write Limits must be between 0 and 65535 for the selected type.", "txtMinWrite"},
        {"output writable", [](auto& e) { Set(e, AlarmChoiceControl::Source, kSourceKavroOutput);
                                          // An output-source tag with bit 7 is accepted even
                                          // though it is not read only. The analog-input case
                                          // below is refused for that reason.
                                          e.Fields.BitPosition = "7"; }, "", ""},
        {"analog writable", [](auto& e) { Set(e, AlarmChoiceControl::Source, kSourceAnalogInput);
                                          e.Fields.BitPosition = "0"; }, "Tag must be Read Only.", "chkReadOnly"},
        {"internal scaled", [](auto& e) { Set(e, AlarmChoiceControl::Source, kSourceInternal);
                                          // The internal name and read-only are set first so that
                                          // the only remaining failure is the linear scale on a
                                          // digital tag.
                                          e.Fields.Name = "_COMMERROR"; Set(e, AlarmChoiceControl::ReadOnly, 1);
                                          Set(e, AlarmChoiceControl::Scale, kScaleLinear); },
         "Digital Tags cannot be scalable", "cboScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDF1TagEditor e = SerialEntry();
        c.edit(e);
        const auto failure = ValidateDF1Tag(e.Fields, '.');
        EXPECT_EQ(failure ? failure->Message : "", c.message);
        if (failure) {
            EXPECT_EQ(failure->Field, c.field);
        }
    }
}

// A non-serial source must override the address part. Fields start on file type 5, yet the built
// record has file type 0 or 1, file and word 0, a forced tag type, and the entered bit 4, except
// internal tags, which build with bit 0.
TEST(DF1TagEditorRecord, NonSerialSourcesHaveFixedAddressFields)
{
    struct Case {
        int source;
        uint8_t fileType, type;
        int32_t bit;
    };
    const Case cases[] = {{kSourceKavroInput, 0, kTypeSingleBit, 4},
                          {kSourceKavroOutput, 1, kTypeSingleBit, 4},
                          {kSourceInternal, 0, kTypeSingleBit, 0},
                          {kSourceAnalogInput, 0, kTypeSignedInt, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TDF1TagEditor e = SerialEntry();
        e.Fields.FileType = 5;
        Set(e, AlarmChoiceControl::Source, c.source);
        // Right after the source changes, the address controls and the type control are locked.
        EXPECT_FALSE(e.Enabled.FileType || e.Enabled.FileNumber || e.Enabled.WordNumber || e.Enabled.Type);
        e.Fields.BitPosition = "4";
        if (c.source == kSourceInternal) e.Fields.Name = "_ALARMNAK";
        // Every source but the output is set read only, because validation refuses them as
        // writable.
        if (c.source != kSourceKavroOutput) Set(e, AlarmChoiceControl::ReadOnly, 1);
        const TDF1TagConfig tag = Built(e.Fields);
        EXPECT_EQ(tag.FileType, c.fileType);
        EXPECT_EQ(tag.TagType, c.type);
        EXPECT_EQ(tag.FileNumber, 0);
        EXPECT_EQ(tag.WordNumber, 0);
        EXPECT_EQ(tag.BitPosition, c.bit);
        EXPECT_TRUE(tag.ReadOnly || c.source == kSourceKavroOutput);
    }
}

// The entry uses file 12, word 65535 at the top of the range, word bit 9 and an edge alarm.
TEST(DF1TagEditorEdit, ShowsTheRecordAgainAndRebuildsIt)
{
    TDF1TagEditor e = SerialEntry();
    e.Fields.FileNumber = "12";
    e.Fields.WordNumber = "65535";
    Set(e, AlarmChoiceControl::Type, kTypeWordBit);
    e.Fields.BitPosition = "9";
    Set(e, AlarmChoiceControl::AlarmEnable, 1);
    Set(e, AlarmChoiceControl::AlarmEdge, 1);
    const TDF1TagConfig tag = Built(e.Fields);
    EXPECT_EQ(tag.FileNumber, 12);
    EXPECT_EQ(tag.WordNumber, 65535);
    EXPECT_EQ(tag.BitPosition, 9);
    // With the edge alarm on and PositiveEdge left as entered, the record's AlarmMin is flagged
    // digital.
    EXPECT_TRUE(tag.AlarmMin.AsDigital);
    // DF1TagEditorForEdit must turn the record back into text fields and enables that build the
    // identical record again.
    const TDF1TagEditor shown = DF1TagEditorForEdit(tag, '.');
    EXPECT_EQ(shown.Fields.FileNumber, "12");
    EXPECT_TRUE(shown.Fields.AlarmEdge);
    EXPECT_TRUE(shown.Enabled.BitPosition);
    EXPECT_EQ(Built(shown.Fields), tag);

    // DF1TagRefusal checks a stored record and reports the same message that ValidateDF1Tag gives
    // for the fields. File 12 on an input file breaks the per-type rule.
    TDF1TagConfig bad = tag;
    bad.FileType = 0;  // "Input (I)" takes file 1 only
    ASSERT_TRUE(DF1TagRefusal(bad, '.'));
    EXPECT_EQ(DF1TagRefusal(bad, '.')->Message, "File Number for Tags of File Type \"Input (I)\" must be \"1\"");
}

}  // namespace
}  // namespace qvs
