/*
 * Builds a picker that lists InternalTags() by name and type. Each row keeps its description under
 * Qt::UserRole of column 0. Selecting a row shows that description and enables OK. OK copies the
 * row's name into m_selectedTag and accepts. The list is built once in the constructor, so both
 * the selection and m_selectedTag carry over between runs.
 */
#include "config/internal_tags_dialog.h"

#include "common/button_row.h"
#include "internal_tags.h"
#include "tag_editor_texts.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvs::app {

TfrmInternalTags::TfrmInternalTags(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInternalTags"));
    setWindowTitle(QString::fromUtf8(config_texts::kSelectInternalTag));

    auto* listGroup = new QGroupBox(QString::fromUtf8(config_texts::kAvailableInternalTags), this);
    m_list = new QTreeWidget(listGroup);
    m_list->setObjectName(QStringLiteral("lstInternalTags"));
    m_list->setHeaderLabels({QString::fromUtf8(config_texts::kInternalTagName),
                             QString::fromUtf8(config_texts::kInternalTagType)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The type column stretches to fill the width left after the 160-pixel name column.
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 160);
    for (const TInternalTag& tag : InternalTags()) {
        auto* item = new QTreeWidgetItem(m_list, {QString::fromUtf8(tag.Name), QString::fromUtf8(tag.Type)});
        // Keeping the description on the item lets SelectionChanged show it without searching the
        // tag table.
        item->setData(0, Qt::UserRole, QString::fromUtf8(tag.Description));
    }
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(m_list);

    auto* descriptionGroup = new QGroupBox(QString::fromUtf8(config_texts::kDescription), this);
    m_description = new QLabel(descriptionGroup);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* descriptionLayout = new QVBoxLayout(descriptionGroup);
    descriptionLayout->addWidget(m_description);

    const widgets::OkCancelButtons buttons = widgets::OkCancel(this);
    m_ok = buttons.Ok;
    // OK stays disabled until a row is selected.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &TfrmInternalTags::OkClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listGroup);
    layout->addWidget(descriptionGroup);
    layout->addWidget(buttons.Box);
    resize(380, 320);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TfrmInternalTags::SelectionChanged);
}

void TfrmInternalTags::SelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // An empty selection disables OK and clears the description.
    m_ok->setEnabled(!selected.isEmpty());
    m_description->setText(selected.isEmpty() ? QString()
                                              : selected.first()->data(0, Qt::UserRole).toString());
}

void TfrmInternalTags::OkClicked()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // If nothing is selected, OK neither changes m_selectedTag nor closes the dialog.
    if (selected.isEmpty()) return;
    // The name is taken from column 0 exactly as it is shown.
    m_selectedTag = selected.first()->text(0);
    accept();
}

}  // namespace qvs::app
