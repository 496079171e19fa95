#include "common/button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qvs::app::widgets {

QHBoxLayout* ButtonRow(std::initializer_list<std::initializer_list<QPushButton*>> groups, int gap)
{
    auto* row = new QHBoxLayout;
    bool first = true;
    for (const auto& group : groups) {
        if (!first)
            row->addSpacing(gap);
        first = false;
        for (QPushButton* button : group)
            row->addWidget(button);
    }
    row->addStretch();
    return row;
}

}  // namespace qvs::app::widgets
