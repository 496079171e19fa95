#pragma once

#include "tag_csv.h"

#include <QString>
#include <QTextStream>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvs::cli {

// A plan of the commands that serve many gateways (fleet, watch): a CSV file whose first record
// names the columns, in any order and case, with blanks around the names allowed.
class TPlanCsv {
public:
    bool Has(const char* column) const { return m_columns.count(column) != 0; }
    // The record's field of that column without blanks around it; empty when the column or the
    // field is missing.
    std::string Field(const TCsvRecord& record, const char* column) const;
    // True when every field of the record is blank.
    static bool Blank(const TCsvRecord& record);

    // The records after the header.
    std::vector<TCsvRecord> Rows;

private:
    friend std::optional<TPlanCsv> ReadPlanCsv(const QString& path, QTextStream& err);
    std::map<std::string, size_t> m_columns;
};

// Nothing, with the reason on err ("cannot read PATH", "PATH: empty plan", "PATH: Line N: ..."),
// for a file that cannot be read as CSV.
std::optional<TPlanCsv> ReadPlanCsv(const QString& path, QTextStream& err);

}  // namespace qvs::cli
