#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace qvs::app::widgets {

// A row of buttons in groups, left to right: a gap of `gap` pixels between two groups and the
// room left over after the last, so the buttons keep their own widths.
QHBoxLayout* ButtonRow(std::initializer_list<std::initializer_list<QPushButton*>> groups, int gap);

}  // namespace qvs::app::widgets
