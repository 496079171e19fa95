#pragma once

#include "config_comparison.h"

#include <QString>

#include <vector>

namespace qvs::app {

// How a row of the comparison window is marked.
enum class RowMark { Equal, Changed, Added, Removed, Moved };

// One row side by side: the left configuration's value, the right one's; a tag row has the
// tag's differing fields as its details.
struct TComparisonRow {
    QString Name;
    QString Left;
    QString Right;
    RowMark Mark = RowMark::Equal;
    std::vector<TComparisonRow> Details;
};

// What the comparison window shows of a comparison (texts as the comparison gives them, UTF-8) (left: A, the document or an entry; right: B,
// the gateway or an entry). A tag only B has is added, one only A has is removed.
struct TComparisonView {
    std::vector<TComparisonRow> Settings;
    std::vector<TComparisonRow> Recipients;
    std::vector<TComparisonRow> Tags;
    // The count line, or the one line that says the configurations are equal.
    QString Summary;
    bool Equal = true;
};

TComparisonView ComparisonView(const TConfigComparison& comparison);

}  // namespace qvs::app
