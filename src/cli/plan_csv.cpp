/*
 * Reads a CSV plan. The first record names the columns and every later record is a row. A row's
 * fields are then looked up by column name.
 */
#include "plan_csv.h"

#include <QFile>

namespace qvs::cli {

std::string TPlanCsv::Field(const TCsvRecord& record, const char* column) const
{
    const auto found = m_columns.find(column);
    // A column the header lacks, or a row shorter than the header, gives an empty string, just
    // like an empty cell. Values that are found are trimmed.
    if (found == m_columns.end() || found->second >= record.Fields.size())
        return {};
    return QString::fromStdString(record.Fields[found->second]).trimmed().toStdString();
}

bool TPlanCsv::Blank(const TCsvRecord& record)
{
    // A record with no fields at all also counts as blank.
    for (const std::string& field : record.Fields)
        if (!QString::fromStdString(field).trimmed().isEmpty())
            return false;
    return true;
}

std::optional<TPlanCsv> ReadPlanCsv(const QString& path, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << path << "\n";
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    TCsvText csv = ReadCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A parse error, or a file with no record at all, fails with a message. A file with only a
    // header line succeeds with no rows.
    if (!csv.Error.empty() || csv.Records.empty()) {
        err << path << ": "
            << (csv.Error.empty() ? "empty plan" : QString::fromStdString(RefusalLine({csv.ErrorLine, csv.Error})))
            << "\n";
        return std::nullopt;
    }
    TPlanCsv plan;
    for (std::size_t i = 0; i < csv.Records[0].Fields.size(); ++i)
        plan.m_columns[QString::fromStdString(csv.Records[0].Fields[i]).trimmed().toLower().toStdString()] = i;
    plan.Rows.assign(std::make_move_iterator(csv.Records.begin() + 1), std::make_move_iterator(csv.Records.end()));
    return plan;
}

}  // namespace qvs::cli
