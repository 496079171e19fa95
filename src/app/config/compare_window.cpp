/*
 * Builds a modal dialog with three trees (settings, recipients, tags) that show a comparison view
 * in four columns: name, left value, right value and change. SetComparison heads the value
 * columns, refills every tree from the view, and shows the open button only when a callback is
 * given; that button closes the dialog before calling it. Each row's cells are coloured by its
 * mark, and tag rows carry their differing fields as expanded children.
 */
#include "config/compare_window.h"

#include "common/widget_building.h"
#include "config/history_window_texts.h"

#include <QBrush>
#include <QFont>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace t = texts::history_windows;
using widgets::Text;

namespace {

// ColumnCount is the number of columns and the bound of RowItem's tooltip loop.
enum Column { ColName, ColLeft, ColRight, ColChange, ColumnCount };

QString MarkText(RowMark mark)
{
    switch (mark) {
    case RowMark::Changed: return Text(t::kChanged);
    case RowMark::Added: return Text(t::kAdded);
    case RowMark::Removed: return Text(t::kRemoved);
    case RowMark::Moved: return Text(t::kMoved);
    case RowMark::Equal: break;
    }
    // Equal rows get an empty Change cell.
    return {};
}

QTreeWidget* SideBySide(const char* name, const char* firstColumn)
{
    auto* tree = widgets::Named(new QTreeWidget, name);
    tree->setColumnCount(ColumnCount);
    // The trees are flat lists by default; the tags tree turns decoration back on because its rows
    // have detail children.
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderLabels({Text(firstColumn), QString(), QString(), Text(t::kChange)});
    // Only the two value columns stretch; the name and change columns keep the fixed widths set
    // below.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(ColLeft, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(ColRight, QHeaderView::Stretch);
    tree->setColumnWidth(ColName, 170);
    tree->setColumnWidth(ColChange, 80);
    return tree;
}

QWidget* Group(const char* title, QTreeWidget* tree)
{
    auto* group = new QGroupBox(Text(title));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tree);
    return group;
}

void MarkItem(QTreeWidgetItem* item, RowMark mark)
{
    if (mark == RowMark::Equal || mark == RowMark::Moved)
        return;  // a move alone changes nothing the gateway does
    const QBrush brush(TfrmCompare::MarkColour(mark));
    // The cells that differ: both values of a change, the side that has it of an addition or removal.
    if (mark != RowMark::Added)
        item->setBackground(ColLeft, brush);
    if (mark != RowMark::Removed)
        item->setBackground(ColRight, brush);
    item->setBackground(ColChange, brush);
    QFont bold = item->font(ColChange);
    bold.setBold(true);
    item->setFont(ColChange, bold);
}

QTreeWidgetItem* RowItem(const TComparisonRow& row)
{
    auto* item = new QTreeWidgetItem({row.Name, row.Left, row.Right, MarkText(row.Mark)});
    // The mark is also kept as an int under Qt::UserRole in the Change column, where
    // data(ColChange, Qt::UserRole) returns it.
    item->setData(ColChange, Qt::UserRole, static_cast<int>(row.Mark));
    for (int column = ColName; column < ColumnCount; ++column)
        item->setToolTip(column, widgets::PlainToolTip(item->text(column)));
    MarkItem(item, row.Mark);
    for (const TComparisonRow& detail : row.Details)
        item->addChild(RowItem(detail));
    return item;
}

}  // namespace

TfrmCompare::TfrmCompare(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCompare");
    setWindowTitle(Text(t::kCompareTitle));
    setModal(true);
    setSizeGripEnabled(true);

    m_lblSummary = widgets::OutsideTextLabel("lblSummary");
    m_lblSummary->setWordWrap(true);
    QFont summaryFont = m_lblSummary->font();
    summaryFont.setBold(true);
    m_lblSummary->setFont(summaryFont);

    m_tvSettings = SideBySide("tvSettings", t::kField);
    m_tvRecipients = SideBySide("tvRecipients", t::kField);
    m_tvTags = SideBySide("tvTags", t::kTag);
    m_tvTags->setRootIsDecorated(true);

    auto* parts = new QSplitter(Qt::Vertical);
    parts->setObjectName("splParts");
    parts->setChildrenCollapsible(false);
    parts->addWidget(Group(t::kSettings, m_tvSettings));
    parts->addWidget(Group(t::kRecipients, m_tvRecipients));
    parts->addWidget(Group(t::kTags, m_tvTags));
    // The settings and tags groups get three times the recipients group's share of height; the
    // non-collapsible setting keeps any group from being dragged down to nothing.
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 1);
    parts->setStretchFactor(2, 3);

    m_btnOpenGateway = widgets::Named(new QPushButton(Text(t::kOpenGateway)), "btnOpenGateway");
    // Not auto-default, so Enter presses Close, the default button.
    m_btnOpenGateway->setAutoDefault(false);
    m_btnClose = widgets::Named(new QPushButton(Text(t::kClose)), "btnClose");
    m_btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnOpenGateway);
    buttons->addStretch();
    buttons->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSummary);
    layout->addWidget(parts, 1);
    layout->addLayout(buttons);

    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnOpenGateway, &QPushButton::clicked, this, [this] {
        // The document opens behind this window; closing it shows the document.
        const auto open = m_openRight;
        accept();
        if (open)
            open();
    });
    resize(820, 640);
}

QColor TfrmCompare::MarkColour(RowMark mark)
{
    switch (mark) {
    case RowMark::Changed: return QColor(0xff, 0xe9, 0x9a);  // yellow
    case RowMark::Added: return QColor(0xc8, 0xf0, 0xc0);    // green
    case RowMark::Removed: return QColor(0xf6, 0xc4, 0xc4);  // red
    case RowMark::Equal:
    case RowMark::Moved: break;
    }
    // Equal and Moved return an invalid colour; MarkItem never asks for those.
    return {};
}

void TfrmCompare::Fill(QTreeWidget* tree, const std::vector<TComparisonRow>& rows)
{
    // Cleared first so that a later SetComparison replaces the rows instead of appending to them.
    tree->clear();
    for (const TComparisonRow& row : rows)
        tree->addTopLevelItem(RowItem(row));
    // Expanded so that tag details show without a click.
    tree->expandAll();
}

void TfrmCompare::SetComparison(const TComparisonView& view, const QString& leftCaption, const QString& rightCaption,
                                std::function<void()> openRight)
{
    m_lblSummary->setText(view.Summary);
    for (QTreeWidget* tree : {m_tvSettings, m_tvRecipients, m_tvTags}) {
        tree->headerItem()->setText(ColLeft, leftCaption);
        tree->headerItem()->setText(ColRight, rightCaption);
    }
    Fill(m_tvSettings, view.Settings);
    Fill(m_tvRecipients, view.Recipients);
    Fill(m_tvTags, view.Tags);
    m_openRight = std::move(openRight);
    // An empty std::function hides the button.
    m_btnOpenGateway->setVisible(static_cast<bool>(m_openRight));
}

}  // namespace qvs::app
