/*
 * Modal dialog that lists a gateway's tags and lets several be picked at once. SetTags fills one
 * row per tag in the given order, so a row number is the tag's index in that vector. Picked
 * returns the selected rows in ascending order, and ShowState keeps OK off while nothing is
 * selected.
 */
#include "watch/pick_tags_dialog.h"

#include "common/app_texts.h"
#include "latin1_text.h"
#include "watch/watch_texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvs::app {

TfrmPickTags::TfrmPickTags(QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmPickTags");
    setWindowTitle(QString::fromUtf8(::qvs::app::texts::watch_window::kPickTagsTitle));
    setModal(true);

    m_grpTags = new QGroupBox;
    m_grpTags->setObjectName("grpTags");
    m_lstTags = new QListWidget;
    m_lstTags->setObjectName("lstTags");
    m_lstTags->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* groupLayout = new QVBoxLayout(m_grpTags);
    groupLayout->addWidget(m_lstTags);

    // OK is the default button, so Enter accepts; Cancel never becomes the default, even when it
    // has focus.
    m_btnOk = new QPushButton(texts::kOk);
    m_btnOk->setObjectName("btnOk");
    m_btnOk->setDefault(true);
    auto* cancel = new QPushButton(texts::kCancel);
    cancel->setObjectName("btnCancel");
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grpTags);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lstTags, &QListWidget::itemSelectionChanged, this, &TfrmPickTags::ShowState);
    connect(m_lstTags, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(360, 420);
}

void TfrmPickTags::SetTags(const QString& gateway, const std::vector<monitor::TTagConfigInfo>& tags)
{
    // The gateway's name comes from outside: the group's title shows it as it is.
    m_grpTags->setTitle(QString::fromUtf8(::qvs::app::texts::watch_window::kPickTagsGroup).replace("%s", gateway));
    m_lstTags->clear();
    for (const auto& tag : tags)
        m_lstTags->addItem(Latin1Text(tag.Name) + "  (" + monitor::KindLabel(tag.Kind) + ")");
    ShowState();
}

std::vector<int> TfrmPickTags::Picked() const
{
    std::vector<int> picked;
    // selectedItems does not come in row order, so the rows are sorted before they are returned.
    for (const QListWidgetItem* item : m_lstTags->selectedItems())
        picked.push_back(m_lstTags->row(item));
    std::sort(picked.begin(), picked.end());
    return picked;
}

void TfrmPickTags::ShowState()
{
    m_btnOk->setEnabled(!m_lstTags->selectedItems().isEmpty());
}

}  // namespace qvs::app
