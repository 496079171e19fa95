/*
 * Checks and carries out the adding of files to a package, and builds the texts of its site
 * information. CheckFilesToAdd runs three passes in a fixed order (names, duplicates, room) and
 * returns the first refusal. AddFilesToSite calls it twice: first with zero sizes, so name and
 * duplicate refusals come before the disk is touched, then with the real sizes. It then reads
 * every file before any is appended through AddData. SiteInformation and FileShareText turn
 * Size(), FreeSpace() and Count() into display strings, with percentages written by Percent using
 * the caller's decimal separator.
 */
#include "site_rules.h"

#include "site_texts.h"
#include "text_format.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <filesystem>
#include <set>

namespace qvs {

namespace {

// "%.2f" with the given separator; to_chars, unlike printf, ignores the process locale.
std::string Percent(double value, char separator)
{
    char text[64];
    // Fixed format with precision 2 rounds to two decimals: a 138-byte package gives a share of
    // 0.00877, written as "0.01", and 47.0 is written as "47.00".
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string shown(text, written.ptr);
    // Fixed format has no punctuation other than the point, so only it is replaced: with ',' as
    // the separator, "47.00" becomes "47,00".
    for (char& c : shown)
        if (c == '.') c = separator;
    return shown;
}

// Bytes(1572864) gives "1572864 bytes".
std::string Bytes(std::int64_t value) { return std::to_string(value) + site_texts::kBytesSuffix; }

}  // namespace

std::optional<TSiteAddRefusal> CheckFilesToAdd(const TKavroSite& site, const std::vector<TSiteFileToAdd>& files)
{
    // Both name checks run on one file before the next file is looked at. The length is counted in
    // UTF-8 characters, not bytes, so a 16-letter name with accented letters still passes.
    for (const TSiteFileToAdd& file : files) {
        if (SiteNameLength(file.Name) > kMaxSiteNameLength)
            return TSiteAddRefusal{SiteAddCheck::NameTooLong, FormatText(site_texts::kNameTooLarge, file.Name)};
        // On failure `outside` receives the first character that cannot be stored, and it is shown
        // beside the name.
        if (std::string outside; !SiteStoredName(file.Name, &outside))
            return TSiteAddRefusal{SiteAddCheck::NameNotSingleByte,
                                   FormatText(site_texts::kNameNotSingleByte, {file.Name, outside})};
    }

    // Catches a name given twice among the files. insert reports false for a name it already
    // holds, and the comparison is exact, as in Contains.
    std::set<std::string> picked;
    for (const TSiteFileToAdd& file : files)
        if (site.Contains(file.Name) || !picked.insert(file.Name).second)
            return TSiteAddRefusal{SiteAddCheck::AlreadyInSite, FormatText(site_texts::kFileAlreadyInSite, file.Name)};

    const std::int64_t freeSpace = site.FreeSpace();
    std::uintmax_t need = 0;
    // A package already over the limit has negative free space and refuses any addition, even an
    // empty list of files.
    bool tooMuch = freeSpace < 0;
    for (const TSiteFileToAdd& file : files) {
        // Sizes beyond the package limit can never fit; stop adding before the sum could wrap.
        if (file.Size > static_cast<std::uintmax_t>(TKavroSite::MaxSiteSize)) tooMuch = true;
        if (tooMuch) break;
        // Example: files of 100 and 200 bytes need 100 + 30 + 200 + 30 = 360 bytes.
        need += file.Size + kSiteFileOverhead;
    }
    // freeSpace is not negative when this cast is reached, because a negative value already set
    // tooMuch.
    if (tooMuch || need > static_cast<std::uintmax_t>(freeSpace))
        return TSiteAddRefusal{SiteAddCheck::NoRoom, FormatText(site_texts::kNoRoomInSite, std::to_string(freeSpace))};
    return std::nullopt;
}

std::optional<TSiteAddRefusal> AddFilesToSite(TKavroSite& site, const std::vector<std::string>& paths)
{
    std::vector<TSiteFileToAdd> files;
    // The sizes start at zero so that name and duplicate refusals come without any file access. A
    // NoRoom from this pass is ignored because the room check is repeated below with the real
    // sizes.
    for (const std::string& path : paths) files.push_back({SiteFileName(path), 0});
    if (auto refusal = CheckFilesToAdd(site, files); refusal && refusal->Check != SiteAddCheck::NoRoom)
        return refusal;

    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code error;
        // The error_code form does not throw; a missing or unreadable file ends the add with the
        // platform's message.
        files[i].Size = std::filesystem::file_size(paths[i], error);
        if (error)
            return TSiteAddRefusal{SiteAddCheck::FileError,
                                   FormatText(site_texts::kCannotOpenFile, {paths[i], error.message()})};
    }
    // The name checks pass again here; what this pass adds is the room check on the real sizes.
    if (auto refusal = CheckFilesToAdd(site, files)) return refusal;

    // Read everything first, so that a file failing to read adds nothing; a file that grew since
    // its size was taken is held to the room left.
    std::vector<std::string> contents;
    // Free space is not negative here, because the check above passed.
    std::uintmax_t room = static_cast<std::uintmax_t>(site.FreeSpace());
    for (const std::string& path : paths) {
        // Reading is held to the room still left, so a file that grew past it reports TooLarge and
        // is refused as NoRoom.
        const FileReadResult read = ReadFileBytes(path, room);
        if (read.Status == FileReadStatus::TooLarge)
            return TSiteAddRefusal{SiteAddCheck::NoRoom, FormatText(site_texts::kNoRoomInSite, std::to_string(site.FreeSpace()))};
        // Every other read failure is reported with the not-a-regular-file text.
        if (read.Status != FileReadStatus::Ok)
            return TSiteAddRefusal{SiteAddCheck::FileError,
                                   FormatText(site_texts::kCannotOpenFile, {path, site_texts::kNotRegularFile})};
        // min keeps room from wrapping below zero: with 100 bytes left and an 80-byte file, 80 +
        // 30 = 110, so room becomes 0.
        room -= std::min<std::uintmax_t>(room, read.Bytes.size() + kSiteFileOverhead);
        contents.push_back(std::move(read.Bytes));
    }
    // Names and contents are paired by index, and files are appended in the order given; a refusal
    // from AddData is passed on as a FileError.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (const TSiteResult added = site.AddData(files[i].Name, contents[i]); !added)
            return TSiteAddRefusal{SiteAddCheck::FileError, added.Error};
    return std::nullopt;
}

TSiteInformation SiteInformation(const TKavroSite& site, char separator)
{
    // This is the share of the maximum size, not of the current length: 138 bytes gives 0.00877
    // percent.
    const double share = static_cast<double>(site.Size()) * 100.0 / static_cast<double>(TKavroSite::MaxSiteSize);
    TSiteInformation info;
    info.MaximumSiteSize = Bytes(TKavroSite::MaxSiteSize);
    info.RequiredSize = Bytes(site.Size()) + " (" + Percent(share, separator) + "%)";
    info.BytesLeft = Bytes(site.FreeSpace());
    info.TotalFiles = std::to_string(site.Count()) + site_texts::kFilesSuffix;
    // Half-way values go to the even neighbour, as the original's rounding did.
    info.Percent = static_cast<int>(std::nearbyint(std::min(share, 100.0)));
    if (site.IsDamaged()) info.Note = FormatText(site_texts::kSiteOddNote, site.Damage());
    return info;
}

std::string FileShareText(const TKavroSite& site, int index, char separator)
{
    // An index out of range, or a length of zero that would divide by zero, gives an empty text.
    if (index < 0 || index >= site.Count() || site.Size() <= 0) return {};
    // This is the share of the current length: a 47-byte file in a 100-byte package gives
    // "47.00%".
    const double share = static_cast<double>(site.Entry(index).FileSize) * 100.0 / static_cast<double>(site.Size());
    return Percent(share, separator) + "%";
}

}  // namespace qvs
