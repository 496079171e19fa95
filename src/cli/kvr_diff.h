#pragma once

#include "kavro_config.h"

#include <QStringList>
#include <QTextStream>

#include <string>
#include <vector>

namespace qvs::cli {

// One difference between two configurations. Part is "settings", "recipients" or "tags"; Tag
// names the tag (its name in A, or in B for a tag only B has); Field is the record's field path
// ("Email.Server", "WriteMin.AsFloat"), empty for a recipient or a whole tag; A and B the values
// as JSON texts, empty where that side has none.
struct TConfigDifference {
    std::string Part;
    std::string Tag;
    std::string Field;
    std::string A;
    std::string B;

    bool operator==(const TConfigDifference&) const = default;
};

// The differences by meaning: the serial and e-mail settings field by field, the recipients as
// lists of addresses, the tags matched by name, then the rest by position; a tag matched by
// name at another position shows the position as its "Position" field.
std::vector<TConfigDifference> DiffConfigs(const TKavroConfig& a, const TKavroConfig& b);

// One line of the short report.
std::string DifferenceLine(const TConfigDifference& difference);

// qvsctl kvr diff A.kvr B.kvr [--json]: exit 0 equal, 1 different, 2 usage or a file that cannot
// be read.
int RunKvrDiff(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
