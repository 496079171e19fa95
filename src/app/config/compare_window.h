#pragma once

#include "config/comparison_view.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qvs::app {

// The comparison window: settings, recipients and tags of two configurations side by side, each
// changed row marked (its cells coloured and its "Change" cell saying how), the count line on
// top, and a button that opens the right-hand configuration (the gateway's) as a document.
class TfrmCompare : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompare(QWidget* parent = nullptr);

    // Shows the comparison; `leftCaption` and `rightCaption` head the two value columns.
    // `openRight`, when given, is what the open button does (the button shows only then).
    void SetComparison(const TComparisonView& view, const QString& leftCaption, const QString& rightCaption,
                       std::function<void()> openRight);

    // The background of a marked cell.
    static QColor MarkColour(RowMark mark);

private:
    void Fill(QTreeWidget* tree, const std::vector<TComparisonRow>& rows);

    QLabel* m_lblSummary;
    QTreeWidget* m_tvSettings;
    QTreeWidget* m_tvRecipients;
    QTreeWidget* m_tvTags;
    QPushButton* m_btnOpenGateway;
    QPushButton* m_btnClose;
    std::function<void()> m_openRight;
};

}  // namespace qvs::app
