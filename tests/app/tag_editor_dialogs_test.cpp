/*
 * Drives the Modbus tag editor, the internal-tag picker and the integer input dialog through their
 * widgets as a user would, and checks what each one shows, refuses and stores. The fixture builds
 * the editor on a ScriptedPrompts object and a picker. Every message or nested dialog the editor
 * raises must be queued on prompts before the click that raises it, and teardown verifies that all
 * queued prompts were used. A value is read from TagConfig only after an OK is accepted, and the
 * tests check that a refused OK or a Cancel leaves TagConfig as it was. Some tests also save
 * pictures of each page for visual checks.
 */
#include "config/input_integer_dialog.h"
#include "config/internal_tags_dialog.h"
#include "config/modbus_tags_dialog.h"
#include "number_text.h"
#include "scripted_prompts.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qvs::app {
namespace {

using testing::Click;
using testing::ScriptedPrompts;
using testing::Find;
using testing::Type;
using testing::Tick;
using testing::Choose;

// Numbers for the decimal fields are built with this separator, so the tests pass under any system
// locale.
QString Sep() { return QString(QChar(SystemDecimalSeparator())); }
// Returns whichever of '.' and ',' the system does not use, for example "," when the system uses
// '.'. A number typed with it is the wrong-separator case, and any other system separator gives
// ".".
QString OtherSep() { return SystemDecimalSeparator() == '.' ? QStringLiteral(",") : QStringLiteral("."); }

class ModbusTagsDialogTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so prompts and picker already exist when the
    // editor takes references to them.
    ModbusTagsDialogTest() : editor(prompts, picker) {}
    // Checked at teardown, so a queued message or dialog that the editor never raised fails the
    // test that queued it.
    ~ModbusTagsDialogTest() override { prompts.VerifyDone(); }

    // Shows the editor as its callers do; add mode unless told otherwise.
    void Open(bool editMode = false)
    {
        // The mode must be set before show: the title ("Add" or "Edit Modbus Tag") and the loading
        // of TagConfig into the fields depend on it when the dialog is shown.
        editor.EditMode = editMode;
        editor.show();
    }

    // A valid holding-register entry.
    void TypeSerialTag()
    {
        // Typed in lower case; the accepted entry stores the name as "TEMP1".
        Type(editor, "txtTagName", "temp1");
        Type(editor, "txtUnitID", "1");
        Type(editor, "txtAddress", "0001");
    }

    bool PressOk()
    {
        // Clears any Accepted left by an earlier OK. A refused OK does not touch the result, so
        // only this click can make it Accepted.
        editor.setResult(QDialog::Rejected);
        Click(editor, "btnOk");
        return editor.result() == QDialog::Accepted;
    }

    // A refused OK switches to the tab that holds the bad field: 1 for write limits, 2 for the
    // alarm range.
    int Page() { return Find<QTabWidget>(editor, "pgcTag")->currentIndex(); }

    // Queue of expected messages and nested dialogs, each consumed in order as the dialogs raise
    // them.
    ScriptedPrompts prompts;
    // The internal-tag list that btnInternal opens from inside the editor.
    TfrmInternalTags picker;
    TfrmModbusTags editor;
};

TEST_F(ModbusTagsDialogTest, AddModeShowsTheClearedEntry)
{
    Open();
    EXPECT_EQ(editor.windowTitle(), "Add Modbus Tag");
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(editor.focusWidget(), Find(editor, "cboSource"));
    EXPECT_EQ(Find<QComboBox>(editor, "cboSource")->currentText(), "Modbus Serial");
    EXPECT_EQ(Find<QComboBox>(editor, "cboSource")->count(), 5);
    EXPECT_EQ(Find<QComboBox>(editor, "cboType")->currentText(), "Unsigned int");
    EXPECT_EQ(Find<QComboBox>(editor, "cboModbusFunction")->currentText(), "Holding Register");
    // The address field shows a register-table digit followed by blank positions: 4 for Holding
    // Register here, 0 for Coil Status and 3 for Input Register in the tests below.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtAddress")->displayText(), "4     ");
    for (const char* name : {"txtUnitID", "cboType", "cboModbusFunction", "txtAddress", "lblUnitID"})
        EXPECT_TRUE(Find(editor, name)->isEnabled()) << name;
    // Each of these stays grey until a type, source, scale or checkbox choice enables it.
    for (const char* name : {"txtBitPosition", "chk32Bit", "txtMinWrite", "txtMaxWrite", "chkSendEMail",
                             "txtLowestAlarm", "txtHighestAlarm", "txtFactorA", "txtFactorB", "btnInternal",
                             "lblBitPosition"})
        EXPECT_FALSE(Find(editor, name)->isEnabled()) << name;
    // Value mode shows the numeric range fields and hides the edge radio buttons.
    EXPECT_EQ(editor.AlarmMode(), TAlarmMode::Value);
    EXPECT_FALSE(Find(editor, "txtLowestAlarm")->isHidden());
    EXPECT_TRUE(Find(editor, "rdoPositive")->isHidden());
}

TEST_F(ModbusTagsDialogTest, KeyFiltersAndUpperCaseNames)
{
    Open();
    Type(editor, "txtTagName", "tank_1 level9999");
    // 16 characters typed; only the first 15 are kept, and they are upper-cased as they are typed.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtTagName")->text(), "TANK_1 LEVEL999");  // 15 at most
    Type(editor, "txtUnitID", "1a-2.34");
    // Only digits get through, and not the fourth one: of 1, 2, 3 and 4 only "123" remains.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtUnitID")->text(), "123");
    Choose(editor, "cboType", "Float");
    Tick(editor, "chkWriteLimits", true);
    Type(editor, "txtMinWrite", "-1x,5e.");
    // The key filter keeps '-', digits and both separators and drops the letters. Which separator
    // is valid is decided only at OK.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtMinWrite")->text(), "-1,5.");
    Type(editor, "txtAddress", "12a34");
    // The digits 1234 follow the table digit 4, leaving one of the six positions blank.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtAddress")->displayText(), "41234 ");
}

// One address form: what is typed, the warning or error expected at OK (null for none), and, when
// accepted, the stored number and what edit mode shows again.
struct AddressCase {
    const char* typed;
    const char* warning;
    const char* error;
    // Read only for accepted cases.
    int32_t stored;
    const char* shownAgain;
};

TEST_F(ModbusTagsDialogTest, AddressFormsWarningAndStoredValue)
{
    // Expected for short forms with leading zeros ("001", "00123"); a full five-digit entry such
    // as "12345" gets no warning.
    const char* converted =
        "The entered Address will be converted in its equivalent value expressed in the 5 digits Format.";
    // Example trace: "00123" warns, stores 123 without the table digit, and reopens as "40123 ".
    // "12345" fills all six positions as "412345".
    const AddressCase cases[] = {
        {"001", converted, nullptr, 1, "40001 "},
        {"12345", nullptr, nullptr, 12345, "412345"},
        {"00123", converted, nullptr, 123, "40123 "},
        {"65537", nullptr, "In 6 digit format, Address must be between 00001 and 65536.", 0, nullptr},
        {"12", nullptr, "Register Address must be complete.", 0, nullptr},
        {"", nullptr, "Register Address must be provided.", 0, nullptr},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case reopens the dialog so that the previous case's fields and focus are reloaded.
        Open();
        TypeSerialTag();
        Type(editor, "txtAddress", c.typed);
        // Queued before PressOk, because the prompt is raised during the click.
        if (c.warning) prompts.ExpectMessage(PromptKind::Warning, c.warning);
        if (c.error) prompts.ExpectMessage(PromptKind::Error, c.error);
        const bool accepted = PressOk();
        EXPECT_EQ(accepted, c.error == nullptr);
        // Hidden so that the next Open shows it afresh and reloads the fields.
        editor.hide();
        if (!accepted) {
            // A refused address hands focus back to the address field for correction.
            EXPECT_EQ(editor.focusWidget(), Find(editor, "txtAddress"));
            continue;
        }
        EXPECT_EQ(editor.TagConfig.Address, c.stored);
        EXPECT_EQ(editor.TagConfig.Name, "TEMP1");
        // Edit mode loads the stored TagConfig back into the fields, proving the round trip from
        // entry to stored value to display.
        Open(true);
        EXPECT_EQ(editor.windowTitle(), "Edit Modbus Tag");
        EXPECT_EQ(Find<QLineEdit>(editor, "txtAddress")->displayText(), c.shownAgain);
        editor.hide();
    }
}

TEST_F(ModbusTagsDialogTest, RegisterTableLocksTypeAndReadAccess)
{
    Open();
    // Coil Status forces the type to Single bit and locks it, and changes the table digit to 0.
    Choose(editor, "cboModbusFunction", "Coil Status");
    EXPECT_EQ(Find<QComboBox>(editor, "cboType")->currentText(), "Single bit");
    EXPECT_FALSE(Find(editor, "cboType")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(editor, "txtAddress")->displayText(), "0     ");
    // Going back to Holding Register restores the default type and unlocks the type box.
    Choose(editor, "cboModbusFunction", "Holding Register");
    EXPECT_EQ(Find<QComboBox>(editor, "cboType")->currentText(), "Unsigned int");
    EXPECT_TRUE(Find(editor, "cboType")->isEnabled());

    // Write limits are ticked first, to show that Input Register clears an already ticked box and
    // not just an empty one.
    Tick(editor, "chkWriteLimits", true);
    EXPECT_TRUE(Find(editor, "txtMinWrite")->isEnabled());
    Choose(editor, "cboModbusFunction", "Input Register");
    // Input Register forces read-only and greys it, which also takes write limits away.
    EXPECT_TRUE(Find<QCheckBox>(editor, "chkReadOnly")->isChecked());
    EXPECT_FALSE(Find(editor, "chkReadOnly")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(editor, "chkWriteLimits")->isChecked());
    EXPECT_FALSE(Find(editor, "chkWriteLimits")->isEnabled());
    EXPECT_FALSE(Find(editor, "txtMinWrite")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(editor, "txtAddress")->displayText(), "3     ");
}

TEST_F(ModbusTagsDialogTest, SourceChangesLockTheAddressPart)
{
    Open();
    // A non-Modbus source greys the whole address part, forces Single bit and switches the alarm
    // page to edge mode.
    Choose(editor, "cboSource", "Kavro Input");
    for (const char* name : {"txtUnitID", "txtAddress", "cboType", "cboModbusFunction", "btnInternal", "chkReadOnly"})
        EXPECT_FALSE(Find(editor, name)->isEnabled()) << name;
    EXPECT_TRUE(Find(editor, "txtBitPosition")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(editor, "cboType")->currentText(), "Single bit");
    EXPECT_EQ(editor.AlarmMode(), TAlarmMode::Edge);
    // With the output source, read-only can be changed by the user.
    Choose(editor, "cboSource", "Kavro Output");
    EXPECT_TRUE(Find(editor, "chkReadOnly")->isEnabled());
    // The Internal source enables the picker button, and the bit position is greyed again.
    Choose(editor, "cboSource", "Internal");
    EXPECT_TRUE(Find(editor, "btnInternal")->isEnabled());
    EXPECT_FALSE(Find(editor, "txtBitPosition")->isEnabled());
}

TEST_F(ModbusTagsDialogTest, WordBitIsDigitalWithEdgesAndNoScale)
{
    Open();
    // A linear scale is chosen first, so the test shows that Word bit resets it to None rather
    // than only greying it.
    Choose(editor, "cboScale", "Linear (Ax+B)");
    Choose(editor, "cboType", "Word bit");
    EXPECT_EQ(Find<QComboBox>(editor, "cboScale")->currentText(), "None");
    EXPECT_FALSE(Find(editor, "cboScale")->isEnabled());
    EXPECT_TRUE(Find(editor, "txtBitPosition")->isEnabled());
    // isVisible is true only on the shown tab, so the alarm tab (index 2) is made current before
    // the checks.
    Find<QTabWidget>(editor, "pgcTag")->setCurrentIndex(2);
    EXPECT_TRUE(Find(editor, "rdoPositive")->isVisible());
    EXPECT_TRUE(Find(editor, "imgPositive")->isVisible());
    EXPECT_FALSE(Find(editor, "txtLowestAlarm")->isVisible());
    // The edge buttons stay grey until alarms are enabled.
    EXPECT_FALSE(Find(editor, "rdoPositive")->isEnabled());
    Tick(editor, "chkAlarmEnable", true);
    EXPECT_TRUE(Find(editor, "rdoPositive")->isEnabled());
    EXPECT_TRUE(Find(editor, "chkSendEMail")->isEnabled());
    // Positive is the default edge; Negative is then chosen for the stored result below.
    EXPECT_TRUE(Find<QRadioButton>(editor, "rdoPositive")->isChecked());
    Tick(editor, "rdoNegative", true);

    Type(editor, "txtTagName", "FLAG");
    Type(editor, "txtUnitID", "2");
    Type(editor, "txtAddress", "0010");
    Type(editor, "txtBitPosition", "15");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(editor.TagConfig.BitPosition, 15);
    // With Negative ticked, the stored pair is AlarmMin.AsDigital false and AlarmMax.AsDigital
    // true.
    EXPECT_FALSE(editor.TagConfig.AlarmMin.AsDigital);
    EXPECT_TRUE(editor.TagConfig.AlarmMax.AsDigital);
    EXPECT_EQ(editor.TagConfig.Kind, kKindDigital);
}

TEST_F(ModbusTagsDialogTest, IntegerBoundsByType)
{
    Open();
    TypeSerialTag();
    Tick(editor, "chkWriteLimits", true);
    // For Unsigned int the allowed range is 0 to 65535, so a minimum of -1 is refused.
    Type(editor, "txtMinWrite", "-1");
    Type(editor, "txtMaxWrite", "10");
    prompts.ExpectMessage(PromptKind::Error, "Write Limits must be between 0 and 65535 for the selected type.");
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(editor.focusWidget(), Find(editor, "txtMinWrite"));
    // A refused value stays in the field as typed; it is not clamped or cleared.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtMinWrite")->text(), "-1");  // as entered

    // Unticking removes the write limits from the check, so only the alarm range is tested next.
    Tick(editor, "chkWriteLimits", false);
    Choose(editor, "cboType", "Signed int");
    Tick(editor, "chkAlarmEnable", true);
    // -32769 is one below the Signed int minimum.
    Type(editor, "txtLowestAlarm", "-32769");
    Type(editor, "txtHighestAlarm", "0");
    prompts.ExpectMessage(PromptKind::Error,
                          "Alarm Range Values must be between -32768 and 32767 for the selected type.");
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Page(), 2);
    // The bound itself is accepted, so the range is inclusive.
    Type(editor, "txtLowestAlarm", "-32768");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(editor.TagConfig.AlarmMin.AsInteger, -32768);
    EXPECT_EQ(editor.TagConfig.Kind, kKindInteger);
}

TEST_F(ModbusTagsDialogTest, FloatLimitsTakeTheSystemSeparatorOnly)
{
    Open();
    TypeSerialTag();
    Choose(editor, "cboType", "Float");
    // Only Float enables the 32-bit option.
    EXPECT_TRUE(Find(editor, "chk32Bit")->isEnabled());
    Tick(editor, "chkWriteLimits", true);
    Type(editor, "txtMinWrite", "0" + Sep() + "5");
    // The key filter accepted the other separator, but conversion at OK refuses it.
    Type(editor, "txtMaxWrite", "1" + OtherSep() + "5");
    prompts.ExpectMessage(PromptKind::Error, "Writing Limits are not valid");
    EXPECT_FALSE(PressOk());
    // Min equal to max (0.5 and 0.5) is refused with the same message.
    Type(editor, "txtMaxWrite", "0" + Sep() + "5");
    prompts.ExpectMessage(PromptKind::Error, "Writing Limits are not valid");
    EXPECT_FALSE(PressOk());
    // 1.25 above 0.5 is accepted and converted with the system separator.
    Type(editor, "txtMaxWrite", "1" + Sep() + "25");
    EXPECT_TRUE(PressOk());
    EXPECT_FLOAT_EQ(editor.TagConfig.WriteMin.AsFloat, 0.5f);
    EXPECT_FLOAT_EQ(editor.TagConfig.WriteMax.AsFloat, 1.25f);
    EXPECT_EQ(editor.TagConfig.Kind, kKindFloat);
}

TEST_F(ModbusTagsDialogTest, ScaledIntegerStoresFloats)
{
    Open();
    TypeSerialTag();
    // Tab index 3 holds the scale settings.
    Find<QTabWidget>(editor, "pgcTag")->setCurrentIndex(3);
    EXPECT_TRUE(Find(editor, "cboScale")->isEnabled());
    // A linear scale enables factors A and B; B uses the system separator, giving -1.5.
    Choose(editor, "cboScale", "Linear (Ax+B)");
    EXPECT_TRUE(Find(editor, "txtFactorA")->isEnabled());
    Type(editor, "txtFactorA", "2");
    Type(editor, "txtFactorB", "-1" + Sep() + "5");
    Tick(editor, "chkWriteLimits", true);
    Type(editor, "txtMinWrite", "-100");
    // 100000 is above the Unsigned int limit of 65535, yet it is accepted, because a scaled tag
    // stores and checks its limits as floats.
    Type(editor, "txtMaxWrite", "100000");
    EXPECT_TRUE(PressOk());
    // The Kind is Float even though the register type chosen is Unsigned int.
    EXPECT_EQ(editor.TagConfig.Kind, kKindFloat);
    EXPECT_FLOAT_EQ(editor.TagConfig.WriteMax.AsFloat, 100000.f);
    EXPECT_FLOAT_EQ(editor.TagConfig.FactorB, -1.5f);
}

TEST_F(ModbusTagsDialogTest, InternalNamesComeFromThePicker)
{
    Open();
    Choose(editor, "cboSource", "Internal");
    // A name that is not among the picker's entries is refused for the Internal source.
    Type(editor, "txtTagName", "_ALARMX");
    prompts.ExpectMessage(PromptKind::Error, "Unrecognized Internal Tag Name.");
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(editor.focusWidget(), Find(editor, "txtTagName"));

    // Cancel in the picker leaves the typed name untouched.
    prompts.ExpectDialog("frmInternalTags", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Click(editor, "btnInternal");
    EXPECT_EQ(Find<QLineEdit>(editor, "txtTagName")->text(), "_ALARMX");

    // Item 1 of the picker's list is "_ALARM"; OK copies it into the name field.
    prompts.ExpectDialog("frmInternalTags", [](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("lstInternalTags");
        list->setCurrentItem(list->topLevelItem(1));
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(editor, "btnInternal");
    EXPECT_EQ(Find<QLineEdit>(editor, "txtTagName")->text(), "_ALARM");
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(editor.TagConfig.Source, kSourceInternal);
    EXPECT_EQ(editor.TagConfig.Name, "_ALARM");
    // Internal tags are stored read-only.
    EXPECT_TRUE(editor.TagConfig.ReadOnly);
}

TEST_F(ModbusTagsDialogTest, KavroOutputMayBeWritableAndBitsStopAtSeven)
{
    Open();
    Choose(editor, "cboSource", "Kavro Output");
    Type(editor, "txtTagName", "RELAY");
    // For this source, bit positions run from 0 to 7, so 8 is refused.
    Type(editor, "txtBitPosition", "8");
    prompts.ExpectMessage(PromptKind::Error, "Bit Position must be between 0 and 7.");
    EXPECT_FALSE(PressOk());
    Type(editor, "txtBitPosition", "7");
    EXPECT_TRUE(PressOk());
    // Unlike the input source, this output source keeps read-only unticked, so the tag is stored
    // writable in the coil table.
    EXPECT_FALSE(editor.TagConfig.ReadOnly);
    EXPECT_EQ(editor.TagConfig.RegisterTable, kCoilStatus);
}

TEST_F(ModbusTagsDialogTest, AnalogInputConversionFailureKeepsTheDialogOpen)
{
    TModbusTagConfig before;
    before.Name = "KEEP";
    before.UnitId = 1;
    before.Address = 1;
    before.Kind = kKindInteger;
    editor.TagConfig = before;
    Open(true);
    // Selected by index rather than by caption.
    Find<QComboBox>(editor, "cboSource")->setCurrentIndex(kSourceAnalogInput);
    Type(editor, "txtTagName", "AIN");
    Type(editor, "txtBitPosition", "0");
    Tick(editor, "chkAlarmEnable", true);
    // "1-" gets through the key filter but fails integer conversion at OK; the message quotes the
    // text.
    Type(editor, "txtLowestAlarm", "1-");
    Type(editor, "txtHighestAlarm", "10");
    prompts.ExpectMessage(PromptKind::Error, "'1-' is not a valid integer value");
    EXPECT_FALSE(PressOk());
    // A conversion failure leaves TagConfig exactly as before: none of the other fields are
    // written.
    EXPECT_EQ(editor.TagConfig, before);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Find<QLineEdit>(editor, "txtLowestAlarm")->text(), "1-");
}

TEST_F(ModbusTagsDialogTest, CancelKeepsTagConfig)
{
    TModbusTagConfig before;
    before.Name = "KEEP";
    before.UnitId = 3;
    before.Address = 7;
    before.Kind = kKindInteger;
    editor.TagConfig = before;
    Open(true);
    // Edit mode shows the stored name and unit ID.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtTagName")->text(), "KEEP");
    EXPECT_EQ(Find<QLineEdit>(editor, "txtUnitID")->text(), "3");
    Type(editor, "txtTagName", "OTHER");
    Click(editor, "btnCancel");
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    // Cancel discards the typed name and keeps TagConfig.
    EXPECT_EQ(editor.TagConfig, before);
}

TEST_F(ModbusTagsDialogTest, PicturesOfEachPage)
{
    Open();
    TypeSerialTag();
    // Word bit makes the alarm page show its edge controls for the pictures.
    Choose(editor, "cboType", "Word bit");
    auto* pages = Find<QTabWidget>(editor, "pgcTag");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // Alarms are enabled on the alarm page, so its controls appear enabled in the picture.
        if (page == 2) Tick(editor, "chkAlarmEnable", true);
        // CutCaptions must report nothing for each page; the tab text names the page in the
        // failure message.
        EXPECT_EQ(CutCaptions(editor), "") << pages->tabText(page).toStdString();
        SavePicture(editor, QStringLiteral("modbus_tag_editor_page%1").arg(page + 1));
    }
    // Signed int switches the alarm page back to range fields, for one more picture of index 2.
    Choose(editor, "cboType", "Signed int");
    pages->setCurrentIndex(2);
    EXPECT_EQ(CutCaptions(editor), "");
    SavePicture(editor, QStringLiteral("modbus_tag_editor_page3_limits"));
}

TEST(InternalTagsDialog, SelectionDescriptionAndOk)
{
    TfrmInternalTags picker;
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "Select Internal Tag");
    auto* list = Find<QTreeWidget>(picker, "lstInternalTags");
    // Asserted because the indexes 0 and 2 below depend on it.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "Tag Name");
    EXPECT_EQ(list->headerItem()->text(1), "Type");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "_COMMERROR");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "Digital");

    auto* ok = Find<QPushButton>(picker, "btnOk");
    // OK is grey while nothing is selected.
    EXPECT_FALSE(ok->isEnabled());
    // The result is reset so the test can show that the click on the grey button neither accepts
    // nor closes.
    picker.setResult(QDialog::Rejected);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(picker.isVisible());  // nothing selected: stays open
    EXPECT_EQ(picker.SelectedTag(), "");

    // Selecting an entry enables OK and fills the description for that tag.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(Find<QLabel>(picker, "lblDescription")->text(),
              "The Value of the Tag \"_ALARMNAK\" becomes 1 when any other Tag (except Internal Tags) "
              "are in Not Acknowledged Alarm State.");
    SavePicture(picker, QStringLiteral("internal_tags_picker"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // An accepted OK makes SelectedTag return the name of the selected entry.
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedTag(), "_ALARMNAK");

    // Shown again, it keeps the selection.
    picker.show();
    // Shown again, the dialog keeps the previous current item.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    // Clearing the selection greys OK again.
    list->clearSelection();
    EXPECT_FALSE(ok->isEnabled());
}

TEST(InputIntegerDialog, BoundsAreInclusiveAndEverythingElseIsRefused)
{
    ScriptedPrompts prompts;
    // Range errors are reported through prompts, so each one must be queued before OK.
    TfrmInputInteger dialog(prompts);
    // Title, bounds and initial Value are set before show, which loads them into the label and the
    // field.
    dialog.Title = "Message Timeout (ms)";
    dialog.MinValue = 10;
    dialog.MaxValue = 2000;
    dialog.Value = 1000;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Message Timeout (ms)");
    EXPECT_EQ(Find<QLabel>(dialog, "lblValue")->text(), "Message Timeout (ms)");
    auto* field = Find<QLineEdit>(dialog, "txtValue");
    EXPECT_EQ(field->text(), "1000");
    EXPECT_EQ(dialog.focusWidget(), field);
    SavePicture(dialog, QStringLiteral("input_integer"));

    // The bounds from MinValue and MaxValue appear in the message, with a CRLF line break.
    const QString message = "Not a valid value.\r\nPlease enter a value between 10 and 2000.";
    // Refused: 5 is below, 2001 above, empty has no value, and 123456789 is far above the maximum.
    for (const char* refused : {"5", "2001", "", "123456789"}) {
        SCOPED_TRACE(refused);
        Type(dialog, "txtValue", refused);
        prompts.ExpectMessage(PromptKind::Error, message);
        // Reset, so only an accepting click could set Accepted.
        dialog.setResult(QDialog::Rejected);
        Click(dialog, "btnOk");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Value is only written on an accepted OK.
        EXPECT_EQ(dialog.Value, 1000);
    }
    Type(dialog, "txtValue", "-1x5");
    // Only digits are kept, so "-1x5" becomes "15" and a negative number cannot be typed at all.
    EXPECT_EQ(field->text(), "15");
    // Both bounds are accepted, so the range is inclusive; show is called again because each
    // accept hides the dialog.
    for (int accepted : {10, 2000}) {
        dialog.show();
        Type(dialog, "txtValue", QString::number(accepted));
        Click(dialog, "btnOk");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Value, accepted);
    }
    dialog.show();
    Type(dialog, "txtValue", "500");
    Click(dialog, "btnCancel");
    // Cancel keeps Value from the last accept, 2000, not the typed 500.
    EXPECT_EQ(dialog.Value, 2000);
    prompts.VerifyDone();
}

}  // namespace
}  // namespace qvs::app
