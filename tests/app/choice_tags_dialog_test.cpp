// The Hostlink and DF1 editors built from their address rows: each row's label greys with its
// field when the source locks the address part.
#include "config/df1_tags_dialog.h"
#include "config/hostlink_tags_dialog.h"
#include "config/internal_tags_dialog.h"
#include "scripted_prompts.h"
#include "widget_driving.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace qvs::app {
namespace {

using testing::Choose;
using testing::Find;

// Runs the same test over both tag editors, each built with scripted prompts and an internal-tags
// picker.
template <class Dialog>
class ChoiceTagsDialogTest : public ::testing::Test {
protected:
    ChoiceTagsDialogTest() : editor(prompts, picker) {}
    // Each typed test ends with the prompts' VerifyDone check.
    ~ChoiceTagsDialogTest() override { prompts.VerifyDone(); }

    testing::ScriptedPrompts prompts;
    TfrmInternalTags picker;
    Dialog editor;
};

using Dialogs = ::testing::Types<TfrmHostlinkTags, TfrmDF1Tags>;
TYPED_TEST_SUITE(ChoiceTagsDialogTest, Dialogs);

TYPED_TEST(ChoiceTagsDialogTest, AddressLabelsGreyWithTheirFields)
{
    this->editor.show();
    auto labelsEnabled = [&](bool enabled) {
        // Each editor type lists its address rows in its Description, pairing a field name with
        // its label's name.
        for (const auto& row : TypeParam::Description::Rows) {
            // Rows without a field have nothing to grey and are skipped.
            if (!row.Field) continue;
            EXPECT_EQ(Find<QWidget>(this->editor, row.Field)->isEnabled(), enabled) << row.Field;
            EXPECT_EQ(Find<QLabel>(this->editor, row.Label)->isEnabled(), enabled) << row.Label;
        }
    };
    labelsEnabled(true);
    // Choosing "Kavro Input" as the source locks the address, so every field and its label must
    // turn disabled.
    Choose(this->editor, "cboSource", "Kavro Input");
    labelsEnabled(false);
    // Setting the source back to its first entry must enable every field and label again.
    Find<QComboBox>(this->editor, "cboSource")->setCurrentIndex(0);
    labelsEnabled(true);
}

}  // namespace
}  // namespace qvs::app
