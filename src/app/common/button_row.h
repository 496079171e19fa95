#pragma once

#include <initializer_list>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;

namespace qvs::app::widgets {

// A row of buttons in groups, left to right: a gap of `gap` pixels between two groups and the
// room left over after the last, so the buttons keep their own widths.
QHBoxLayout* ButtonRow(std::initializer_list<std::initializer_list<QPushButton*>> groups, int gap);

// A dialog's OK and Cancel in the platform's order: `btnOk`, the default button, whose click is
// the dialog's to handle, and `btnCancel`, which rejects the dialog.
struct OkCancelButtons {
    QDialogButtonBox* Box;
    QPushButton* Ok;
};
OkCancelButtons OkCancel(QDialog* dialog);

}  // namespace qvs::app::widgets
