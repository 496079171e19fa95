#pragma once

#include "kavro_config.h"

#include <optional>
#include <string>
#include <vector>

// Two whole configurations compared by meaning — a document and what a gateway holds, two kvr
// files, a history entry and a document: the serial and e-mail settings field by field, the
// recipients as lists of addresses, the tags matched by name, then the rest by position. One
// comparison serves `qvsctl kvr diff` and the comparison window.
namespace qvs {

// One difference. Part is "settings", "recipients" or "tags"; Tag names the tag (its name in A,
// or in B for a tag only B has); Field is the record's field path ("Email.Server",
// "WriteMin.AsFloat"), empty for a recipient or a whole tag; A and B the values as JSON texts,
// empty where that side has none.
struct TConfigDifference {
    std::string Part;
    std::string Tag;
    std::string Field;
    std::string A;
    std::string B;

    bool operator==(const TConfigDifference&) const = default;
};

// One field side by side; A or B empty where that side has no such field.
struct TComparedField {
    std::string Field;
    std::string A;
    std::string B;
    bool Differs = false;

    bool operator==(const TComparedField&) const = default;
};

enum class TagMatch {
    Equal,
    Changed,  // matched, with fields that differ (a move alone is no change)
    OnlyInA,  // removed: A has it, B has not
    OnlyInB,  // added: B has it, A has not
};

// A pair of matched tags, or a tag of one side alone.
struct TComparedTag {
    std::optional<int> IndexA;  // position in A's tag list
    std::optional<int> IndexB;
    std::string NameA;
    std::string NameB;
    TagMatch Match = TagMatch::Equal;
    bool Moved = false;                  // matched by name at another position
    std::vector<TComparedField> Fields;  // every field of the tag, in the record's order
};

struct TConfigComparison {
    std::vector<TConfigDifference> Differences;  // what `kvr diff` lists, in its order
    std::vector<TComparedField> Serial;          // the serial settings (flavour included)
    std::vector<TComparedField> Email;           // the e-mail settings but the recipients
    std::vector<std::string> RecipientsA;
    std::vector<std::string> RecipientsB;
    std::vector<TComparedTag> Tags;  // in A's order, then the tags only B has
    int TagsChanged = 0;
    int TagsAdded = 0;    // only in B
    int TagsRemoved = 0;  // only in A
    bool SerialEqual = true;
    bool EmailEqual = true;  // the recipients included

    bool Equal() const { return Differences.empty(); }
};

// Both records are compared as a document holds them (DocumentRecordOf): a record read from a
// gateway and one of a kvr file of the same configuration are equal.
TConfigComparison CompareConfigs(const TKavroConfig& a, const TKavroConfig& b);

// The differences alone (CompareConfigs(a, b).Differences).
std::vector<TConfigDifference> DiffConfigs(const TKavroConfig& a, const TKavroConfig& b);

// "3 tags changed, 1 added, 0 removed; serial port equal; e-mail differs", or, for equal
// configurations, "The configurations are equal."
std::string ComparisonSummary(const TConfigComparison& comparison);

// One line of the short report ("BaudRate: 2 -> 4", "tag \"T4\" only in B").
std::string DifferenceLine(const TConfigDifference& difference);

}  // namespace qvs
