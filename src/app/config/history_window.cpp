/*
 * Builds the modal history dialog for one gateway: a sortable six-column list of its entries,
 * Open, Compare and Compare with Kavro buttons, a Close button and a check box. SetEntries copies
 * the entries into m_entries and fills one row per entry. Each row stores its index into that
 * vector under Qt::UserRole of the time column, so SelectedEntry can map a sorted row back to its
 * entry. Selection changes run UpdateButtons, while button clicks, double-clicks and the check box
 * are passed on as the dialog's own signals. SetKeepBeforeSend sets the check box without emitting
 * KeepBeforeSendToggled.
 */
#include "config/history_window.h"

#include "common/widget_building.h"
#include "config/history_window_texts.h"
#include "latin1_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace t = texts::history_windows;
using widgets::Text;

namespace {

// Column indexes in display order; ColumnCount ends the list, so it equals the number of columns
// (6) and sizes both the header and the width table.
enum Column { ColTime, ColAction, ColModel, ColFirmware, ColHost, ColTags, ColumnCount };

// Sorts the tag count as a number, the other columns as text (the time's text sorts as time).
class EntryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget calls this while sorting. For example, tag counts "9" and "10" compare as 9 <
    // 10, whereas as text "10" would sort before "9".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item that is not yet in a tree compares by the time column.
        const int column = treeWidget() ? treeWidget()->sortColumn() : ColTime;
        if (column == ColTags)
            return text(ColTags).toInt() < other.text(ColTags).toInt();
        return text(column) < other.text(column);
    }
};

// Turns every 'T' into a space and drops one trailing 'Z'; any other text passes through
// unchanged.
QString TimeText(const std::string& time)
{
    // "2026-12-13T15:45:01.123Z" as "2026-12-13 15:45:01.123"
    QString text = QString::fromStdString(time);
    text.replace('T', ' ');
    if (text.endsWith('Z'))
        text.chop(1);
    return text;
}

}  // namespace

TfrmHistory::TfrmHistory(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmHistory");
    setModal(true);
    setSizeGripEnabled(true);

    m_lblEmpty = widgets::OutsideTextLabel("lblEmpty");
    m_lstEntries = widgets::Named(new QTreeWidget, "lstEntries");
    m_lstEntries->setColumnCount(ColumnCount);
    // The labels must stay in the same order as the Column enum, which the sorting and alignment
    // code index by.
    m_lstEntries->setHeaderLabels({Text(t::kColumnTime), Text(t::kColumnAction), Text(t::kColumnModel),
                                   Text(t::kColumnFirmware), Text(t::kColumnHost), Text(t::kColumnTags)});
    m_lstEntries->setRootIsDecorated(false);
    m_lstEntries->setUniformRowHeights(true);
    m_lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstEntries->setSortingEnabled(true);
    // The list starts sorted newest first.
    m_lstEntries->sortByColumn(ColTime, Qt::DescendingOrder);
    // One width per Column entry, so the array needs exactly ColumnCount values.
    const int widths[] = {190, 90, 110, 80, 120, 50};
    for (int column = 0; column < ColumnCount; ++column)
        m_lstEntries->setColumnWidth(column, widths[column]);

    m_btnOpen = widgets::Named(new QPushButton(Text(t::kOpen)), "btnOpen");
    m_btnCompare = widgets::Named(new QPushButton(Text(t::kCompare)), "btnCompare");
    m_btnCompareKavro = widgets::Named(new QPushButton(Text(t::kCompareWithKavro)), "btnCompareKavro");
    m_btnClose = widgets::Named(new QPushButton(Text(t::kClose)), "btnClose");
    // With auto-default off, a focused button does not become the default, so Enter does not press
    // Open or Compare by that route.
    for (QPushButton* button : {m_btnOpen, m_btnCompare, m_btnCompareKavro, m_btnClose})
        button->setAutoDefault(false);
    m_chkKeepBeforeSend = widgets::Named(new QCheckBox(Text(t::kKeepBeforeSend)), "chkKeepBeforeSend");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnOpen);
    buttons->addWidget(m_btnCompare);
    buttons->addWidget(m_btnCompareKavro);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the list all the extra height when the dialog is resized.
    layout->addWidget(m_lstEntries, 1);
    layout->addWidget(m_lblEmpty);
    layout->addLayout(buttons);
    layout->addWidget(m_chkKeepBeforeSend);

    connect(m_lstEntries, &QTreeWidget::itemSelectionChanged, this, &TfrmHistory::UpdateButtons);
    // The item and column arguments are dropped, so a double-click acts exactly like pressing Open
    // on the current selection.
    connect(m_lstEntries, &QTreeWidget::itemDoubleClicked, this, &TfrmHistory::OpenRequested);
    connect(m_btnOpen, &QPushButton::clicked, this, &TfrmHistory::OpenRequested);
    connect(m_btnCompare, &QPushButton::clicked, this, &TfrmHistory::CompareRequested);
    connect(m_btnCompareKavro, &QPushButton::clicked, this, &TfrmHistory::CompareWithKavroRequested);
    connect(m_chkKeepBeforeSend, &QCheckBox::toggled, this, &TfrmHistory::KeepBeforeSendToggled);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 420);
}

void TfrmHistory::SetEntries(const QString& gateway, const std::vector<history::THistoryEntry>& entries,
                             bool compareWithKavro, const QString& emptyText)
{
    setWindowTitle(QString(Text(t::kHistoryTitle)).arg(gateway));
    // Rows hold only indexes into this copy, so it must be replaced together with the rows.
    m_entries = entries;
    m_compareWithKavro = compareWithKavro;
    // Turning sorting off stops each addTopLevelItem from re-sorting the list; one sort is applied
    // once the loop ends.
    m_lstEntries->setSortingEnabled(false);
    m_lstEntries->clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const history::THistoryEntry& entry = entries[i];
        auto* item = new EntryItem(QStringList{TimeText(entry.Time), Text(entry.Action), Latin1Text(entry.Model),
                                               Latin1Text(entry.Firmware), Latin1Text(entry.Host),
                                               QString::number(entry.TagCount)});
        // The index survives any later sort, which is how SelectedEntry finds the right entry.
        item->setData(ColTime, Qt::UserRole, static_cast<int>(i));
        item->setTextAlignment(ColTags, Qt::AlignRight | Qt::AlignVCenter);
        m_lstEntries->addTopLevelItem(item);
    }
    m_lstEntries->setSortingEnabled(true);
    // Resets the order to newest first, even if the user had sorted by another header before.
    m_lstEntries->sortByColumn(ColTime, Qt::DescendingOrder);
    // Selects the newest row, which fires itemSelectionChanged; an empty list leaves nothing
    // selected.
    if (m_lstEntries->topLevelItemCount() > 0)
        m_lstEntries->setCurrentItem(m_lstEntries->topLevelItem(0));
    m_lblEmpty->setText(emptyText);
    m_lblEmpty->setVisible(entries.empty());
    // The hint is shown only while comparing with Kavro is unavailable; an empty QString removes
    // it.
    m_btnCompareKavro->setToolTip(compareWithKavro ? QString() : Text(t::kCompareKavroHint));
    // Called directly because the selection may not change (it can stay empty) while
    // m_compareWithKavro did.
    UpdateButtons();
}

void TfrmHistory::SetKeepBeforeSend(bool on)
{
    // Blocks toggled until the end of the scope, so setting the box from code does not emit
    // KeepBeforeSendToggled.
    const QSignalBlocker quiet(m_chkKeepBeforeSend);
    m_chkKeepBeforeSend->setChecked(on);
}

std::optional<history::THistoryEntry> TfrmHistory::SelectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = m_lstEntries->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int index = selected.first()->data(ColTime, Qt::UserRole).toInt();
    // Rejects any index outside m_entries and returns no entry.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return std::nullopt;
    return m_entries[static_cast<size_t>(index)];
}

void TfrmHistory::UpdateButtons()
{
    const bool selected = SelectedEntry().has_value();
    m_btnOpen->setEnabled(selected);
    m_btnCompare->setEnabled(selected);
    // Kavro comparison needs both a selected row and the flag passed to SetEntries.
    m_btnCompareKavro->setEnabled(selected && m_compareWithKavro);
}

}  // namespace qvs::app
