// The address control driven with real key and mouse events: the widget passes them to its rules
// and shows the result.
#include "common/edit_ip_addr.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using qvs::app::TEditIPAddr;

// A dialog holding a field before the control, the control and a default button.
class AddressForm {
public:
    AddressForm()
    {
        before = new QLineEdit(&dialog);
        before->setObjectName("before");
        edit = new TEditIPAddr(&dialog);
        edit->setObjectName("txtIPAddress");
        ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(ok);
        dialog.show();
        dialog.activateWindow();
        active = QTest::qWaitForWindowActive(&dialog);
    }

    QStringList Boxes() const
    {
        QStringList boxes;
        for (int i = 0; i < 4; ++i)
            boxes << edit->Box(i)->text();
        return boxes;
    }

    // The box with the focus, the cursor in it and the selected text.
    struct Caret {
        int box = -1;
        int cursor = -1;
        QString selected;
    };
    Caret Where() const
    {
        for (int i = 0; i < 4; ++i)
            if (dialog.focusWidget() == edit->Box(i))
                return {i, edit->Box(i)->cursorPosition(), edit->Box(i)->selectedText()};
        return {};
    }

    // Keys go where a user's keys go: to the widget with the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(dialog.focusWidget(), key, modifiers);
    }
    void Keys(const QString& text)
    {
        for (QChar c : text) {
            if (c == '.')
                Key(Qt::Key_Period);
            else if (c == ' ')
                Key(Qt::Key_Space);
            else if (c.isDigit())
                Key(static_cast<Qt::Key>(Qt::Key_0 + c.digitValue()));
            else
                Key(static_cast<Qt::Key>(c.toUpper().unicode()));
        }
    }

    QDialog dialog;
    QLineEdit* before;
    TEditIPAddr* edit;
    QPushButton* ok;
    bool active = false;
};

TEST(EditIPAddrWidget, TypingAddressesAsAUserDoes)
{
    const struct {
        const char* name;
        const char* keys;
        QStringList boxes;
        const char* text;
    } cases[] = {
        {"auto-advance and dots", "192.168.1.20", {"192", "168", "1", "20"}, "192.168.1.20"},
        {"short pieces ended by dots", "10.0.0.1", {"10", "0", "0", "1"}, "10.0.0.1"},
        {"space moves on like the dot", "10 77 0 11", {"10", "77", "0", "11"}, "10.77.0.11"},
        {"above 255 becomes 255", "300.1.2.3", {"255", "1", "2", "3"}, "255.1.2.3"},
        {"letters are swallowed", "1a0.b2.3c.4", {"10", "2", "3", "4"}, "10.2.3.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddressForm form;
        form.edit->setFocus();
        form.Keys(c.keys);
        EXPECT_EQ(form.Boxes(), c.boxes);
        EXPECT_EQ(form.edit->Text(), c.text);
    }
}

TEST(EditIPAddrWidget, ValueAbove255IsSelected)
{
    AddressForm form;
    form.edit->setFocus();
    form.Keys("26");
    form.Key(Qt::Key_0);
    EXPECT_EQ(form.Boxes()[0], "255");
    EXPECT_EQ(form.Where().box, 0);
    EXPECT_EQ(form.Where().selected, "255");
    form.Key(Qt::Key_7);  // replaces the selection
    EXPECT_EQ(form.Boxes()[0], "7");
}

TEST(EditIPAddrWidget, ArrowsAndBackspaceCrossTheBoxes)
{
    AddressForm form;
    if (!form.active)
        GTEST_SKIP() << "the platform gives the test window no focus";
    ASSERT_FALSE(form.edit->SetText("192.168.1.20"));
    form.edit->setFocus();
    // Focus selects the first box; Right leaves the selection at its end, then crosses over.
    EXPECT_EQ(form.Where().selected, "192");
    form.Key(Qt::Key_Right);
    EXPECT_EQ(form.Where().box, 0);
    EXPECT_EQ(form.Where().cursor, 3);
    form.Key(Qt::Key_Right);
    EXPECT_EQ(form.Where().box, 1);
    EXPECT_EQ(form.Where().cursor, 0);
    form.Key(Qt::Key_Left);
    EXPECT_EQ(form.Where().box, 0);
    EXPECT_EQ(form.Where().cursor, 3);
    form.Key(Qt::Key_Right);
    form.Key(Qt::Key_Backspace);  // at the start of box 2: deletes the last digit of box 1
    EXPECT_EQ(form.Boxes(), (QStringList{"19", "168", "1", "20"}));
    EXPECT_EQ(form.Where().box, 0);
    EXPECT_EQ(form.Where().cursor, 2);
    form.Key(Qt::Key_Home);  // any other key is swallowed
    EXPECT_EQ(form.Where().cursor, 2);
    form.Key(Qt::Key_Left);
    form.Key(Qt::Key_Delete);
    EXPECT_EQ(form.Boxes(), (QStringList{"1", "168", "1", "20"}));
}

TEST(EditIPAddrWidget, KeypadKeysActLikeTheMainOnesAndModifiersAreSwallowed)
{
    AddressForm form;
    form.edit->setFocus();
    for (Qt::Key key : {Qt::Key_1, Qt::Key_0})
        form.Key(key, Qt::KeypadModifier);
    form.Key(Qt::Key_Comma, Qt::KeypadModifier);  // a keypad decimal point that reads as a comma
    form.Key(Qt::Key_5, Qt::KeypadModifier);
    form.Key(Qt::Key_Period, Qt::KeypadModifier);
    form.Key(Qt::Key_6, Qt::ShiftModifier);
    form.Key(Qt::Key_7, Qt::ControlModifier);
    form.Key(Qt::Key_8, Qt::AltModifier);
    form.Key(Qt::Key_Comma);  // the main comma is not a dot
    form.Key(Qt::Key_9);
    EXPECT_EQ(form.Boxes(), (QStringList{"10", "5", "9", ""}));
}

TEST(EditIPAddrWidget, FocusAndClicks)
{
    AddressForm form;
    if (!form.active)
        GTEST_SKIP() << "the platform gives the test window no focus";
    ASSERT_FALSE(form.edit->SetText("10.77.0.11"));
    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);  // entering from the keyboard selects the first box
    EXPECT_EQ(form.Where().box, 0);
    EXPECT_EQ(form.Where().selected, "10");
    QTest::keyClick(form.dialog.focusWidget(), Qt::Key_Tab);  // and Tab leaves it
    EXPECT_EQ(form.dialog.focusWidget(), form.ok);

    auto* secondDot = form.edit->findChild<QLabel*>("Dot2");
    QTest::mouseClick(secondDot, Qt::LeftButton);  // the end of the box before the dot
    EXPECT_EQ(form.Where().box, 1);
    EXPECT_EQ(form.Where().cursor, 2);
    QTest::mouseClick(form.edit, Qt::LeftButton, {}, QPoint(form.edit->width() - 3, form.edit->height() / 2));
    EXPECT_EQ(form.Where().box, 3);  // elsewhere: the end of the last box
    EXPECT_EQ(form.Where().cursor, 2);

    // Return reaches the dialog's default button.
    form.Key(Qt::Key_Return);
    EXPECT_EQ(form.dialog.result(), QDialog::Accepted);
}

TEST(EditIPAddrWidget, TextRulesThroughTheWidget)
{
    AddressForm form;
    EXPECT_EQ(form.edit->SetText("1.2.3"), "IPAddress must include 4 pieces of length 1..3. IPAddressString[1.2.3]");
    EXPECT_EQ(form.edit->SetText("01.2.3.4"), "Leading zero not allowed. IPAddressString[01.2.3.4]");
    EXPECT_EQ(form.edit->SetText("1.2.3.256"), "Triplets must be of range 0..255  IPAddressString[1.2.3.256]");
    EXPECT_EQ(form.edit->Text(), "");
    EXPECT_EQ(form.edit->IsValid().FormatError,
              "IPAddress must include 4 pieces of length 1..3. IPAddressString[]");
    form.edit->Box(0)->setText("192");
    form.edit->Box(2)->setText("007");
    form.edit->Box(3)->setText("1");
    // Reading the text takes the boxes as they are and shows what was read.
    EXPECT_EQ(form.edit->Text(), "192.0.7.1");
    EXPECT_EQ(form.Boxes(), (QStringList{"192", "0", "7", "1"}));
    EXPECT_TRUE(form.edit->property("Text").isValid());
}

}  // namespace
