/*
 * Turns a configuration comparison into the rows of the comparison window: settings from the
 * serial and e-mail fields, recipients matched by address, and one row per tag with its differing
 * fields as details. Values arrive as JSON texts and are shown with string quotes removed. An
 * empty side means that side lacks the item, which marks the row Added or Removed.
 */
#include "config/comparison_view.h"


#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace qvs::app {

namespace {

// A field's value as the comparison gives it (a JSON text), as a person reads it: a string
// without its quotes.
QString ValueText(const std::string& json)
{
    if (json.size() >= 2 && json.front() == '"' && json.back() == '"') {
        // The text is wrapped in brackets and parsed as a one-element array. Example: the quoted
        // JSON string "a\"b" becomes a"b; a text that fails to parse as a string is returned as
        // given, quotes included.
        const QJsonArray parsed = QJsonDocument::fromJson("[" + QByteArray::fromStdString(json) + "]").array();
        if (!parsed.isEmpty() && parsed.first().isString())
            return parsed.first().toString();
    }
    return QString::fromStdString(json);
}

TComparisonRow FieldRow(const TComparedField& field)
{
    TComparisonRow row{QString::fromStdString(field.Field), ValueText(field.A), ValueText(field.B), RowMark::Equal, {}};
    if (field.Differs)
        row.Mark = field.A.empty() ? RowMark::Added : field.B.empty() ? RowMark::Removed : RowMark::Changed;
    return row;
}

// A tag side as one line: its fields' values in the record's order.
QString TagLine(const TComparedTag& tag, bool a)
{
    // No index means the tag is absent on that side, which leaves the cell empty.
    if (!(a ? tag.IndexA : tag.IndexB))
        return {};
    QStringList values;
    for (const TComparedField& field : tag.Fields)
        if (const std::string& value = a ? field.A : field.B; !value.empty())
            values << ValueText(value);
    // The index is shown one-based and empty values are skipped; for example, index 0 with values
    // X and 3 gives "#1: X, 3".
    return QString("#%1: ").arg(*(a ? tag.IndexA : tag.IndexB) + 1) + values.join(", ");
}

void AddRecipients(const TConfigComparison& comparison, std::vector<TComparisonRow>& rows)
{
    const auto& a = comparison.RecipientsA;
    const auto& b = comparison.RecipientsB;
    const auto has = [](const std::vector<std::string>& list, const std::string& address) {
        return std::find(list.begin(), list.end(), address) != list.end();
    };
    std::vector<std::string> sortedA = a, sortedB = b;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    // Sorted copies are compared, so the same addresses in any order count as equal; both lists
    // then have the same length. Example: A=[x,y] and B=[y,x] give two Changed rows.
    if (sortedA == sortedB) {
        // The same addresses, perhaps in another order: slot by slot.
        for (size_t i = 0; i < a.size(); ++i)
            rows.push_back({QString::number(i + 1), QString::fromStdString(a[i]), QString::fromStdString(b[i]),
                            a[i] == b[i] ? RowMark::Equal : RowMark::Changed, {}});
        return;
    }
    // Otherwise A's addresses keep their slot numbers and are Equal if B has them anywhere,
    // Removed if not; B's new addresses follow without a number, as Added. Example: A=[x,y] and
    // B=[y,z] give x Removed, y Equal, z Added.
    int slot = 0;
    for (const std::string& address : a)
        rows.push_back({QString::number(++slot), QString::fromStdString(address), has(b, address) ? QString::fromStdString(address) : QString(),
                        has(b, address) ? RowMark::Equal : RowMark::Removed, {}});
    for (const std::string& address : b)
        if (!has(a, address))
            rows.push_back({QString(), QString(), QString::fromStdString(address), RowMark::Added, {}});
}

}  // namespace

TComparisonView ComparisonView(const TConfigComparison& comparison)
{
    TComparisonView view;
    view.Equal = comparison.Equal();
    view.Summary = QString::fromStdString(ComparisonSummary(comparison));
    for (const auto* part : {&comparison.Serial, &comparison.Email})
        for (const TComparedField& field : *part)
            view.Settings.push_back(FieldRow(field));
    AddRecipients(comparison, view.Recipients);
    for (const TComparedTag& tag : comparison.Tags) {
        TComparisonRow row;
        // The name comes from A when the tag has an index there, otherwise from B.
        row.Name = QString::fromStdString(tag.IndexA ? tag.NameA : tag.NameB);
        row.Left = TagLine(tag, true);
        row.Right = TagLine(tag, false);
        switch (tag.Match) {
        case TagMatch::Equal: row.Mark = tag.Moved ? RowMark::Moved : RowMark::Equal; break;
        case TagMatch::Changed: row.Mark = RowMark::Changed; break;
        case TagMatch::OnlyInA: row.Mark = RowMark::Removed; break;
        case TagMatch::OnlyInB: row.Mark = RowMark::Added; break;
        }
        // Only changed tags get details, and only their differing fields.
        if (tag.Match == TagMatch::Changed)
            for (const TComparedField& field : tag.Fields)
                if (field.Differs)
                    row.Details.push_back(FieldRow(field));
        view.Tags.push_back(std::move(row));
    }
    return view;
}

}  // namespace qvs::app
