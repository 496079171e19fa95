#include "kvr_diff.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "config_flavours.h"
#include "config_texts.h"
#include "kvr_record_format.h"
#include "qprot_errors.h"
#include "text_format.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <optional>

namespace qvs::cli {

namespace {

QJsonObject RecordObject(const TKavroConfig& config)
{
    const std::string json = std::visit([](const auto& record) { return RecordJson(record); }, config);
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

std::string ValueText(const QJsonValue& value)
{
    if (value.isString()) return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString();
    if (value.isBool()) return value.toBool() ? "true" : "false";
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 9).toStdString();
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

// Leaf fields of an object as "Outer.Inner" paths.
void Flatten(const QJsonObject& object, const QString& prefix, std::map<std::string, QJsonValue>& leaves,
             const QStringList& skipped = {})
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (skipped.contains(it.key())) continue;
        const QString path = prefix.isEmpty() ? it.key() : prefix + "." + it.key();
        if (it.value().isObject()) Flatten(it.value().toObject(), path, leaves);
        else leaves[path.toStdString()] = it.value();
    }
}

// The fields that differ between two objects, in the record's field order of `a`.
void CompareObjects(const QJsonObject& a, const QJsonObject& b, const std::string& part, const std::string& tag,
                    std::vector<TConfigDifference>& out, const QStringList& skipped = {})
{
    std::map<std::string, QJsonValue> left, right;
    Flatten(a, {}, left, skipped);
    Flatten(b, {}, right, skipped);
    for (const auto& [path, value] : left) {
        const auto other = right.find(path);
        if (other == right.end()) out.push_back({part, tag, path, ValueText(value), {}});
        else if (other->second != value) out.push_back({part, tag, path, ValueText(value), ValueText(other->second)});
    }
    for (const auto& [path, value] : right)
        if (!left.count(path)) out.push_back({part, tag, path, {}, ValueText(value)});
}

std::vector<std::string> RecipientsOf(const QJsonObject& record)
{
    const QJsonObject email = record["Email"].toObject();
    const QJsonArray all = email["Recipients"].toArray();
    std::vector<std::string> addresses;
    const int count = email["RecipientCount"].toInt();
    for (int i = 0; i < count && i < all.size(); ++i) addresses.push_back(all[i].toString().toStdString());
    return addresses;
}

void CompareRecipients(const QJsonObject& a, const QJsonObject& b, std::vector<TConfigDifference>& out)
{
    const std::vector<std::string> left = RecipientsOf(a), right = RecipientsOf(b);
    if (left == right) return;
    auto has = [](const std::vector<std::string>& list, const std::string& address) {
        return std::find(list.begin(), list.end(), address) != list.end();
    };
    bool added = false;
    for (const std::string& address : left)
        if (!has(right, address)) out.push_back({"recipients", {}, {}, address, {}}), added = true;
    for (const std::string& address : right)
        if (!has(left, address)) out.push_back({"recipients", {}, {}, {}, address}), added = true;
    if (!added) {  // the same addresses in another order
        std::string l, r;
        for (const auto& address : left) l += (l.empty() ? "" : ", ") + address;
        for (const auto& address : right) r += (r.empty() ? "" : ", ") + address;
        out.push_back({"recipients", {}, "Order", l, r});
    }
}

void CompareTags(const QJsonObject& a, const QJsonObject& b, std::vector<TConfigDifference>& out)
{
    const QJsonArray left = a["Tags"].toArray(), right = b["Tags"].toArray();
    auto name = [](const QJsonValue& tag) { return tag.toObject()["Name"].toString().toStdString(); };
    std::vector<std::optional<qsizetype>> match(static_cast<std::size_t>(left.size()));
    std::vector<bool> taken(static_cast<std::size_t>(right.size()), false);
    // By name first...
    for (qsizetype i = 0; i < left.size(); ++i)
        for (qsizetype j = 0; j < right.size(); ++j)
            if (!taken[static_cast<std::size_t>(j)] && name(left[i]) == name(right[j])) {
                match[static_cast<std::size_t>(i)] = j;
                taken[static_cast<std::size_t>(j)] = true;
                break;
            }
    // ...then the rest by position.
    for (qsizetype i = 0; i < left.size(); ++i)
        if (!match[static_cast<std::size_t>(i)] && i < right.size() && !taken[static_cast<std::size_t>(i)]) {
            match[static_cast<std::size_t>(i)] = i;
            taken[static_cast<std::size_t>(i)] = true;
        }
    for (qsizetype i = 0; i < left.size(); ++i) {
        const auto j = match[static_cast<std::size_t>(i)];
        if (!j) {
            out.push_back({"tags", name(left[i]), {}, ValueText(left[i]), {}});
            continue;
        }
        if (*j != i) out.push_back({"tags", name(left[i]), "Position", std::to_string(i), std::to_string(*j)});
        CompareObjects(left[i].toObject(), right[*j].toObject(), "tags", name(left[i]), out);
    }
    for (qsizetype j = 0; j < right.size(); ++j)
        if (!taken[static_cast<std::size_t>(j)]) out.push_back({"tags", name(right[j]), {}, {}, ValueText(right[j])});
}

}  // namespace

std::vector<TConfigDifference> DiffConfigs(const TKavroConfig& a, const TKavroConfig& b)
{
    const QJsonObject left = RecordObject(a), right = RecordObject(b);
    std::vector<TConfigDifference> differences;
    CompareObjects(left, right, "settings", {}, differences, {"Tags", "TagCount"});
    // Recipients by their addresses, not by slot.
    std::erase_if(differences, [](const TConfigDifference& d) {
        return d.Field.rfind("Email.Recipients", 0) == 0 || d.Field == "Email.RecipientCount";
    });
    CompareRecipients(left, right, differences);
    CompareTags(left, right, differences);
    return differences;
}

std::string DifferenceLine(const TConfigDifference& d)
{
    if (d.Part == "recipients" && d.Field.empty())
        return d.B.empty() ? "recipient " + d.A + " only in A" : "recipient " + d.B + " only in B";
    if (d.Part == "recipients") return "recipients in another order: " + d.A + " -> " + d.B;
    if (d.Part == "tags" && d.Field.empty())
        return "tag \"" + d.Tag + "\" only in " + (d.B.empty() ? "A" : "B");
    const std::string where = d.Part == "tags" ? "tag \"" + d.Tag + "\" " : std::string();
    return where + d.Field + ": " + (d.A.empty() ? "(none)" : d.A) + " -> " + (d.B.empty() ? "(none)" : d.B);
}

int RunKvrDiff(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Compares two kvr files by meaning: serial and e-mail settings, recipients, and tags\n"
        "matched by name, then by position. Exit 0 when they are equal, 1 when they differ,\n"
        "2 when a file cannot be read.");
    parser.addHelpOption();
    parser.addOption({"json", "Print the differences as JSON."});
    AddDecimalSeparatorOption(parser);
    parser.addPositionalArgument("A.kvr", "the first file");
    parser.addPositionalArgument("B.kvr", "the second file");
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        err << "usage: qvsctl kvr diff A.kvr B.kvr [--json]\n";
        return kExitUsage;
    }
    const std::optional<char> decimal = DecimalSeparatorOption(parser, err);
    if (!decimal) return kExitUsage;
    const char separator = *decimal;
    std::vector<TKavroConfig> records;
    for (const QString& file : positional) {
        const std::string path = file.toStdString();
        const auto content = OpenConfigFile(path, separator);
        if (!content) {
            err << QString::fromStdString(FormatText(texts::kFileNotRecognized, path)) << "\n";
            return kExitUsage;
        }
        try {
            records.push_back(GetAllConfigOf(*content));
        } catch (const ConversionError& e) {
            err << file << ": " << e.what() << "\n";
            return kExitUsage;
        }
    }
    const std::vector<TConfigDifference> differences = DiffConfigs(records[0], records[1]);
    if (parser.isSet("json")) {
        QJsonArray list;
        for (const TConfigDifference& d : differences) {
            QJsonObject item{{"part", QString::fromStdString(d.Part)}};
            if (!d.Tag.empty()) item["tag"] = QString::fromStdString(d.Tag);
            if (!d.Field.empty()) item["field"] = QString::fromStdString(d.Field);
            if (!d.A.empty()) item["a"] = QString::fromStdString(d.A);
            if (!d.B.empty()) item["b"] = QString::fromStdString(d.B);
            list.append(item);
        }
        out << QJsonDocument(QJsonObject{{"equal", differences.empty()}, {"differences", list}}).toJson();
    } else {
        out << "A: " << positional[0] << "\nB: " << positional[1] << "\n";
        for (const TConfigDifference& d : differences) out << "  " << QString::fromStdString(DifferenceLine(d)) << "\n";
        out << (differences.empty() ? QString("The configurations are equal.\n")
                                    : QString("%1 differences.\n").arg(differences.size()));
    }
    return differences.empty() ? kExitOk : kExitRefused;
}

}  // namespace qvs::cli
