/*
 * Builds a notice on the dialog it is given: the icon, the close button and every layout are
 * created as the dialog's children, and the caller's lines stack in one column to the right of the
 * icon.
 */
#include "common/notice_layout.h"

#include "common/app_texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvs::app {

void LayOutNotice(QDialog& dialog, QStyle::StandardPixmap icon, std::initializer_list<QWidget*> lines)
{
    auto* picture = new QLabel(&dialog);
    picture->setPixmap(dialog.style()->standardIcon(icon).pixmap(32, 32));
    auto* close = new QPushButton(texts::kClose, &dialog);
    close->setObjectName("btnClose");
    close->setDefault(true);
    // The only button accepts, so a notice closed with it returns QDialog::Accepted from
    // RunDialog.
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* column = new QVBoxLayout;
    for (QWidget* line : lines)
        column->addWidget(line);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    // Stretch 1 gives the text column all the spare width, while the icon keeps its 32-pixel size
    // at the top.
    top->addLayout(column, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addLayout(buttons);
    dialog.setFixedWidth(420);
}

}  // namespace qvs::app
