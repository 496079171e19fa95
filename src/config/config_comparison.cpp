/*
 * Compares two configurations field by field. Each one is first turned into its document form,
 * written as JSON and parsed back, then flattened into dotted paths. Settings are split into
 * serial and email fields, recipients are compared by address and not by slot, and tags are
 * matched by name and then by position. Every difference goes into one flat list alongside the
 * side-by-side views, and ComparisonSummary and DifferenceLine turn those into text.
 */
#include "config_comparison.h"

#include "config_flavours.h"
#include "config_texts.h"
#include "kvr_record_format.h"
#include "text_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace qvs {

namespace {

using Leaves = std::map<std::string, QJsonValue>;

QJsonObject RecordObject(const TKavroConfig& config)
{
    const std::string json = std::visit([](const auto& record) { return RecordJson(record); }, config);
    // If the JSON does not parse, Qt gives an empty object, and the record then takes part with no
    // fields.
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

std::vector<std::string> PathsOf(const TKavroConfig& config)
{
    return std::visit([](const auto& record) { return RecordFieldPaths(record); }, config);
}

std::string ValueText(const QJsonValue& value)
{
    // A string is wrapped in a one-element array to get JSON escaping, and then the brackets are
    // cut off. So abc becomes "abc" with its quotes.
    if (value.isString()) return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString();
    if (value.isBool()) return value.toBool() ? "true" : "false";
    // Numbers keep 9 significant digits: 3.5 gives "3.5", and 1234567891 gives "1.23456789e+09".
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 9).toStdString();
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

// Leaf fields of an object as "Outer.Inner" paths.
void Flatten(const QJsonObject& object, const QString& prefix, Leaves& leaves, const QStringList& skipped = {})
{
    // Only the top level honours skipped, because the recursive call passes none. Example:
    // {"Email":{"Port":25}} gives the leaf "Email.Port". Arrays are not objects, so an array stays
    // one leaf.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (skipped.contains(it.key())) continue;
        const QString path = prefix.isEmpty() ? it.key() : prefix + "." + it.key();
        if (it.value().isObject()) Flatten(it.value().toObject(), path, leaves);
        else leaves[path.toStdString()] = it.value();
    }
}

// The keys of both sides in the record's order: `order` first (A's paths, then B's), then any
// left (none, unless the record's writer and its JSON disagree).
std::vector<std::string> OrderedKeys(const std::vector<std::string>& order, const Leaves& left, const Leaves& right)
{
    std::vector<std::string> keys;
    std::set<std::string> seen;
    const auto add = [&](const std::string& key) {
        // A key is kept only if one side has it, and only the first time it is seen, so the list
        // of A's paths then B's paths gives no duplicates.
        if ((left.count(key) || right.count(key)) && seen.insert(key).second) keys.push_back(key);
    };
    for (const std::string& key : order) add(key);
    for (const auto& [key, value] : left) add(key);
    for (const auto& [key, value] : right) add(key);
    return keys;
}

// The fields of two objects side by side, and the differences among them.
std::vector<TComparedField> CompareLeaves(const Leaves& left, const Leaves& right, const std::vector<std::string>& order,
                                          const std::string& part, const std::string& tag,
                                          std::vector<TConfigDifference>& out)
{
    std::vector<TComparedField> fields;
    for (const std::string& path : OrderedKeys(order, left, right)) {
        const auto l = left.find(path), r = right.find(path);
        TComparedField field{path, l == left.end() ? std::string() : ValueText(l->second),
                             r == right.end() ? std::string() : ValueText(r->second), false};
        // A field missing on one side always differs, even if the side that has it is empty.
        field.Differs = l == left.end() || r == right.end() || l->second != r->second;
        // Differences are appended in the order of the keys, after whatever out already holds.
        if (field.Differs) out.push_back({part, tag, path, field.A, field.B});
        fields.push_back(std::move(field));
    }
    return fields;
}

// The addresses in slot order. A record read from a gateway keeps each address in its slot and
// counts the filled ones; a document's record packs them: the filled slots are what both mean.
std::vector<std::string> RecipientsOf(const QJsonObject& record)
{
    std::vector<std::string> addresses;
    // Empty slots are dropped, so ["a","","b"] from a gateway and ["a","b"] from a document
    // compare equal.
    for (const QJsonValue& address : record["Email"].toObject()["Recipients"].toArray())
        if (!address.toString().isEmpty()) addresses.push_back(address.toString().toStdString());
    return addresses;
}

void CompareRecipients(const std::vector<std::string>& left, const std::vector<std::string>& right,
                       std::vector<TConfigDifference>& out)
{
    if (left == right) return;
    auto has = [](const std::vector<std::string>& list, const std::string& address) {
        return std::find(list.begin(), list.end(), address) != list.end();
    };
    bool added = false;
    for (const std::string& address : left)
        if (!has(right, address)) out.push_back({"recipients", {}, {}, address, {}}), added = true;
    for (const std::string& address : right)
        if (!has(left, address)) out.push_back({"recipients", {}, {}, {}, address}), added = true;
    // Nothing is missing on either side, but the lists differ. This means another order, or an
    // address repeated on one side, as with ["a","a"] against ["a"].
    if (!added) {  // the same addresses in another order
        std::string l, r;
        for (const auto& address : left) l += (l.empty() ? "" : ", ") + address;
        for (const auto& address : right) r += (r.empty() ? "" : ", ") + address;
        // Both whole lists are joined with ", ", for example "x, y" against "y, x", under the
        // field "Order".
        out.push_back({"recipients", {}, "Order", l, r});
    }
}

// A tag's field paths in the record's order ("Name", "WriteMin.AsFloat"), from the "Tags.N."
// paths of both records.
std::vector<std::string> TagFieldOrder(const std::vector<std::string>& paths)
{
    std::vector<std::string> order;
    std::set<std::string> seen;
    for (const std::string& path : paths) {
        // "Tags.3.Name" gives "Name", and "Tags.12.WriteMin.AsFloat" gives "WriteMin.AsFloat": the
        // search for the second dot starts after "Tags.".
        if (!path.starts_with("Tags.")) continue;
        const std::size_t dot = path.find('.', 5);
        // A path with no field after the index, such as "Tags.3", is skipped.
        if (dot == std::string::npos) continue;
        const std::string field = path.substr(dot + 1);
        if (seen.insert(field).second) order.push_back(field);
    }
    return order;
}

void CompareTags(const QJsonObject& a, const QJsonObject& b, const std::vector<std::string>& order,
                 TConfigComparison& comparison)
{
    const QJsonArray left = a["Tags"].toArray(), right = b["Tags"].toArray();
    auto name = [](const QJsonValue& tag) { return tag.toObject()["Name"].toString().toStdString(); };
    auto leaves = [](const QJsonValue& tag) {
        Leaves flat;
        Flatten(tag.toObject(), {}, flat);
        return flat;
    };
    // match[i] is the index in B of A's tag i. Through taken, each tag of B is paired at most
    // once.
    std::vector<std::optional<qsizetype>> match(static_cast<std::size_t>(left.size()));
    std::vector<bool> taken(static_cast<std::size_t>(right.size()), false);
    // By name first...
    for (qsizetype i = 0; i < left.size(); ++i)
        for (qsizetype j = 0; j < right.size(); ++j)
            if (!taken[static_cast<std::size_t>(j)] && name(left[i]) == name(right[j])) {
                // The first free tag of B with the same name wins, so repeated names pair up in
                // order: A's X, X with B's X, X gives 0→0 and 1→1.
                match[static_cast<std::size_t>(i)] = j;
                taken[static_cast<std::size_t>(j)] = true;
                break;
            }
    // ...then the rest by position.
    for (qsizetype i = 0; i < left.size(); ++i)
        if (!match[static_cast<std::size_t>(i)] && i < right.size() && !taken[static_cast<std::size_t>(i)]) {
            // The fallback by position is used only if B's tag at the same index is still free.
            // Example: A [P, Q] and B [P, R] pair Q with R, which then shows as changed.
            match[static_cast<std::size_t>(i)] = i;
            taken[static_cast<std::size_t>(i)] = true;
        }
    std::vector<TConfigDifference>& out = comparison.Differences;
    const Leaves none;
    for (qsizetype i = 0; i < left.size(); ++i) {
        TComparedTag tag;
        tag.IndexA = static_cast<int>(i);
        tag.NameA = name(left[i]);
        const auto j = match[static_cast<std::size_t>(i)];
        if (!j) {
            // The whole tag JSON is the difference. The field view is built against nothing for
            // display, and its own field differences are thrown away so they are not listed twice.
            out.push_back({"tags", tag.NameA, {}, ValueText(left[i]), {}});
            std::vector<TConfigDifference> ignored;
            tag.Fields = CompareLeaves(leaves(left[i]), none, order, "tags", tag.NameA, ignored);
            tag.Match = TagMatch::OnlyInA;
            ++comparison.TagsRemoved;
            comparison.Tags.push_back(std::move(tag));
            continue;
        }
        tag.IndexB = static_cast<int>(*j);
        tag.NameB = name(right[*j]);
        tag.Moved = *j != i;
        // A tag paired at another index reports a "Position" difference, for example 1 -> 3,
        // besides any field changes.
        if (tag.Moved) out.push_back({"tags", tag.NameA, "Position", std::to_string(i), std::to_string(*j)});
        tag.Fields = CompareLeaves(leaves(left[i]), leaves(right[*j]), order, "tags", tag.NameA, out);
        const bool changed = std::any_of(tag.Fields.begin(), tag.Fields.end(), [](const auto& f) { return f.Differs; });
        tag.Match = changed ? TagMatch::Changed : TagMatch::Equal;
        comparison.TagsChanged += changed ? 1 : 0;
        comparison.Tags.push_back(std::move(tag));
    }
    // Tags of B that are still untaken after both passes exist only in B.
    for (qsizetype j = 0; j < right.size(); ++j) {
        if (taken[static_cast<std::size_t>(j)]) continue;
        TComparedTag tag;
        tag.IndexB = static_cast<int>(j);
        tag.NameB = name(right[j]);
        out.push_back({"tags", tag.NameB, {}, {}, ValueText(right[j])});
        std::vector<TConfigDifference> ignored;
        tag.Fields = CompareLeaves(none, leaves(right[j]), order, "tags", tag.NameB, ignored);
        tag.Match = TagMatch::OnlyInB;
        ++comparison.TagsAdded;
        comparison.Tags.push_back(std::move(tag));
    }
}

bool IsEmailPath(const std::string& path) { return path.starts_with("Email."); }
bool IsRecipientPath(const std::string& path)
{
    return path.starts_with("Email.Recipients") || path == "Email.RecipientCount";
}

}  // namespace

TConfigComparison CompareConfigs(const TKavroConfig& a, const TKavroConfig& b)
{
    TConfigComparison comparison;
    // Like with like: a gateway's record carries fields no kvr file holds.
    const std::unique_ptr<TKavroConfig> heldA = std::make_unique<TKavroConfig>(DocumentRecordOf(a));
    const std::unique_ptr<TKavroConfig> heldB = std::make_unique<TKavroConfig>(DocumentRecordOf(b));
    const QJsonObject left = RecordObject(*heldA), right = RecordObject(*heldB);
    // The order is A's paths followed by B's; OrderedKeys removes the repeats.
    std::vector<std::string> order = PathsOf(*heldA);
    const std::vector<std::string> orderB = PathsOf(*heldB);
    order.insert(order.end(), orderB.begin(), orderB.end());

    Leaves settingsA, settingsB;
    // The tags and their count are left out here, because CompareTags handles them; a different
    // count shows up as tags added or removed.
    Flatten(left, {}, settingsA, {"Tags", "TagCount"});
    Flatten(right, {}, settingsB, {"Tags", "TagCount"});
    // Recipients by their addresses, not by slot.
    std::erase_if(settingsA, [](const auto& leaf) { return IsRecipientPath(leaf.first); });
    std::erase_if(settingsB, [](const auto& leaf) { return IsRecipientPath(leaf.first); });
    // A settings field goes to Email if its path starts with "Email.", and to Serial otherwise.
    for (TComparedField& field : CompareLeaves(settingsA, settingsB, order, "settings", {}, comparison.Differences))
        (IsEmailPath(field.Field) ? comparison.Email : comparison.Serial).push_back(std::move(field));

    comparison.RecipientsA = RecipientsOf(left);
    comparison.RecipientsB = RecipientsOf(right);
    CompareRecipients(comparison.RecipientsA, comparison.RecipientsB, comparison.Differences);
    // Tag fields are ordered from the paths of both records, with the tag index left out.
    CompareTags(left, right, TagFieldOrder(order), comparison);

    const auto differs = [](const TComparedField& f) { return f.Differs; };
    comparison.SerialEqual = std::none_of(comparison.Serial.begin(), comparison.Serial.end(), differs);
    // Email counts as equal only if the recipient lists also match, in the same order.
    comparison.EmailEqual = std::none_of(comparison.Email.begin(), comparison.Email.end(), differs) &&
                            comparison.RecipientsA == comparison.RecipientsB;
    return comparison;
}

std::vector<TConfigDifference> DiffConfigs(const TKavroConfig& a, const TKavroConfig& b)
{
    return CompareConfigs(a, b).Differences;
}

std::string ComparisonSummary(const TConfigComparison& c)
{
    if (c.Equal()) return config_texts::kConfigurationsEqual;
    const std::string changed = std::to_string(c.TagsChanged);
    // The singular text is used when exactly one tag changed.
    return FormatText(c.TagsChanged == 1 ? config_texts::kComparisonSummaryOneTag : config_texts::kComparisonSummary,
                      {changed, std::to_string(c.TagsAdded), std::to_string(c.TagsRemoved),
                       c.SerialEqual ? config_texts::kPartEqual : config_texts::kPartDiffers,
                       c.EmailEqual ? config_texts::kPartEqual : config_texts::kPartDiffers});
}

std::string DifferenceLine(const TConfigDifference& d)
{
    // A recipient difference with no field means the address is on one side only; an empty B means
    // it is in A.
    if (d.Part == "recipients" && d.Field.empty())
        return d.B.empty() ? "recipient " + d.A + " only in A" : "recipient " + d.B + " only in B";
    if (d.Part == "recipients") return "recipients in another order: " + d.A + " -> " + d.B;
    // A tag difference with no field means the whole tag is on one side only.
    if (d.Part == "tags" && d.Field.empty())
        return "tag \"" + d.Tag + "\" only in " + (d.B.empty() ? "A" : "B");
    const std::string where = d.Part == "tags" ? "tag \"" + d.Tag + "\" " : std::string();
    // An empty side is shown as "(none)", for example: tag "P" Position: 1 -> 3.
    return where + d.Field + ": " + (d.A.empty() ? "(none)" : d.A) + " -> " + (d.B.empty() ? "(none)" : d.B);
}

}  // namespace qvs
