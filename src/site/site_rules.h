#pragma once

#include "kavro_site.h"
#include "number_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The web-site document's rules as plain functions of the package: the checks before files are
// added, and the site-information texts. Shared by the document window and qvsctl.
namespace qvs {

// Longest name of a file added to a package, extension included.
inline constexpr std::size_t kMaxSiteNameLength = 16;
// What each file costs in a package besides its own bytes: its entry and its block's size word.
inline constexpr std::int64_t kSiteFileOverhead = 30;

// A file about to be added: the name it will be stored under and its size.
struct TSiteFileToAdd {
    std::string Name;
    std::uintmax_t Size = 0;
};

enum class SiteAddCheck {
    NameTooLong,
    NameNotSingleByte,  // a character outside Latin-1
    AlreadyInSite,
    NoRoom,
    FileError,  // a picked file could not be read
};

// The first check a set of files fails, with the message to show (a warning, except FileError).
struct TSiteAddRefusal {
    SiteAddCheck Check;
    std::string Message;
};

// The checks of adding, in their order, each over all the files before the next: every name at
// most 16 characters; no name already in the package (nor twice among the files); room for all
// of them (their sizes plus 30 bytes each; exactly the free space fits). Names are counted in
// characters; one holding a character outside Latin-1 is refused with the name checks.
std::optional<TSiteAddRefusal> CheckFilesToAdd(const TKavroSite& site, const std::vector<TSiteFileToAdd>& files);

// Adds the disk files in the given order, all or none: the checks above on their names and
// current sizes, then every file read before the first is added.
std::optional<TSiteAddRefusal> AddFilesToSite(TKavroSite& site, const std::vector<std::string>& paths);

// The texts of the "Site Information" group.
struct TSiteInformation {
    std::string MaximumSiteSize;  // "1572864 bytes"
    std::string RequiredSize;     // "138 bytes (0.01%)"
    std::string BytesLeft;        // "1572726 bytes"
    std::string TotalFiles;       // "1 file(s)"
    int Percent = 0;              // the bar, 0 to 100
    std::string Note;             // what is odd about a damaged package; empty when it is sound
};

TSiteInformation SiteInformation(const TKavroSite& site, char separator = SystemDecimalSeparator());

// The share of the package's current length taken by the file at `index`, as "47.00%".
std::string FileShareText(const TKavroSite& site, int index, char separator = SystemDecimalSeparator());

}  // namespace qvs
