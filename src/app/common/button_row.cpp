#include "common/button_row.h"

#include <QDialog>
#include <QDialogButtonBox>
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

OkCancelButtons OkCancel(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {box, ok};
}

}  // namespace qvs::app::widgets
