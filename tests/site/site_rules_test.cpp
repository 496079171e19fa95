/*
 * Checks the rules for adding files to a Kavro site package: the order in which the add checks
 * run, the refusal message of each one, all-or-nothing adding from disk, and the texts of the site
 * information panel. Each CheckFilesToAdd case starts from a package whose free space is set
 * exactly by one filler entry named "fill.bin". The sizes follow one scheme: an empty package
 * takes 8 bytes and each file takes 30 bytes plus its data.
 */
#include "site_rules.h"
#include "site_bytes.h"

#include <gtest/gtest.h>

namespace qvs {
namespace {

using namespace site_test;

// A package whose free space is exactly `freeSpace`.
TKavroSite WithFreeSpace(std::int64_t freeSpace)
{
    TKavroSite site;
    // The filler takes the rest of the free space plus the 8 package bytes and its own 30-byte
    // header. For freeSpace 1000 that is 1572864 - 1000 - 8 - 30 = 1571826 bytes.
    EXPECT_TRUE(site.AddData("fill.bin", std::string(static_cast<std::size_t>(TKavroSite::MaxSiteSize - freeSpace - 8 - 30), 'f')));
    EXPECT_EQ(site.FreeSpace(), freeSpace);
    return site;
}

// One row of the parameterised table. Refused names the first check that should fail, with nullopt
// meaning the files are accepted, and Message is the exact text expected for it.
struct AddCase {
    const char* What;
    std::vector<TSiteFileToAdd> Files;
    std::int64_t FreeSpace;
    std::optional<SiteAddCheck> Refused;
    std::string Message;
};

// Lets gtest print a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.What; }


const std::string kTooLong =
    "The Name of the File \"seventeen-chars.h\" is to Large for Kavro Web Server.\r\n"
    "The filename must be shorter than 17 characters including its extension,\r\n\r\nNo files have been Added.";
const std::string kNoRoom1000 =
    "There is no room enough in Kavro Web Site file for the File(s) you selected.\r\n"
    "The total size of the selected File(s) must be less than 1000 bytes at this moment.\r\n\r\n"
    "No files have been Added.\r\n\r\nNote: Each file needs 30 bytes plus the file size in Kavro Web Site.";

std::string Exists(const std::string& name)
{
    return "The File \"" + name + "\" already exists in the Kavro Web Site.\r\n\r\nNo files have been Added.";
}

// Row by row: name length is checked before existence and existence before room, and the name
// comparison is case-sensitive, since FILL.BIN is accepted. Room needs 30 + size per file, so 970
// fits in 1000 exactly and 971 does not; two files need 470+30+470+30 = 1000. In the last row,
// adding the sizes in uintmax_t would wrap round to 9, so the expected refusal means the room
// check must not wrap.
const AddCase kAddCases[] = {
    {"sixteen characters", {{"sixteen-chars.ht", 1}}, 1000, std::nullopt, ""},
    {"seventeen characters", {{"ok.htm", 1}, {"seventeen-chars.h", 1}}, 1000, SiteAddCheck::NameTooLong, kTooLong},
    {"sixteen characters, one accented", {{"sixteen-ch\xc3\xa4rs.ht", 1}}, 1000, std::nullopt, ""},
    {"seventeen characters, one accented", {{"seventeen-ch\xc3\xa4rs.h", 1}}, 1000, SiteAddCheck::NameTooLong,
     "The Name of the File \"seventeen-ch\xc3\xa4rs.h\" is to Large for Kavro Web Server.\r\n"
     "The filename must be shorter than 17 characters including its extension,\r\n\r\nNo files have been Added."},
    {"a character outside Latin-1", {{"ok.htm", 1}, {"\xe2\x82\xacuro.htm", 1}}, 1000,
     SiteAddCheck::NameNotSingleByte,
     "The Name of the File \"\xe2\x82\xacuro.htm\" holds the character \"\xe2\x82\xac\", which Kavro Web Server "
     "cannot store.\r\nFile names may hold only single-byte (Latin-1) characters,\r\n\r\nNo files have been Added."},
    {"second of three exists", {{"new1.htm", 1}, {"fill.bin", 1}, {"new2.htm", 1}}, 1000, SiteAddCheck::AlreadyInSite,
     Exists("fill.bin")},
    {"same name twice", {{"a.htm", 1}, {"a.htm", 1}}, 1000, SiteAddCheck::AlreadyInSite, Exists("a.htm")},
    {"other letter case", {{"FILL.BIN", 1}}, 1000, std::nullopt, ""},
    {"names before existence", {{"fill.bin", 1}, {"seventeen-chars.h", 1}}, 1000, SiteAddCheck::NameTooLong, kTooLong},
    {"existence before room", {{"big.bin", 5000}, {"fill.bin", 1}}, 1000, SiteAddCheck::AlreadyInSite, Exists("fill.bin")},
    {"exactly the free space", {{"a.bin", 970}}, 1000, std::nullopt, ""},
    {"one byte more", {{"a.bin", 971}}, 1000, SiteAddCheck::NoRoom, kNoRoom1000},
    {"30 bytes per file", {{"a.bin", 470}, {"b.bin", 471}}, 1000, SiteAddCheck::NoRoom, kNoRoom1000},
    {"two files exactly", {{"a.bin", 470}, {"b.bin", 470}}, 1000, std::nullopt, ""},
    {"a size beyond any package", {{"a.bin", ~std::uintmax_t{0} - 10}, {"b.bin", 20}}, 1000, SiteAddCheck::NoRoom, kNoRoom1000},
};

class AddChecks : public testing::TestWithParam<AddCase> {};

TEST_P(AddChecks, FirstFailingCheckWithItsMessage)
{
    const TKavroSite site = WithFreeSpace(GetParam().FreeSpace);
    const auto refusal = CheckFilesToAdd(site, GetParam().Files);
    // Prints the refusal message when a refusal was not expected, so the failure shows which check
    // fired.
    ASSERT_EQ(refusal.has_value(), GetParam().Refused.has_value()) << (refusal ? refusal->Message : "");
    if (!refusal) return;
    EXPECT_EQ(refusal->Check, *GetParam().Refused);
    EXPECT_EQ(refusal->Message, GetParam().Message);
}

// gtest parameter names may hold only letters, digits and underscores, so every other character of
// the description becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, AddChecks, testing::ValuesIn(kAddCases), [](const auto& info) {
    std::string name = info.param.What;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(AddFiles, AllInTheOrderGiven)
{
    TempFolder folder;
    const std::string b = folder.Write("b.htm", "bb"), a = folder.Write("a.gif", "a");
    TKavroSite site;
    // A refusal converts to true, so EXPECT_FALSE means the add succeeded.
    EXPECT_FALSE(AddFilesToSite(site, {b, a}));
    ASSERT_EQ(site.Count(), 2);
    EXPECT_EQ(site.Entry(0).FileName, "b.htm");
    EXPECT_EQ(site.Entry(1).FileName, "a.gif");
}

TEST(AddFiles, NoneWhenOneCannotBeRead)
{
    TempFolder folder;
    const std::string a = folder.Write("a.htm", "a");
    TKavroSite site;
    // Adding is all or nothing: one unreadable path leaves the package empty, even though a.htm
    // could be read.
    const auto refusal = AddFilesToSite(site, {a, folder.File("gone.htm")});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Check, SiteAddCheck::FileError);
    EXPECT_NE(refusal->Message.find(folder.File("gone.htm")), std::string::npos) << refusal->Message;
    EXPECT_EQ(site.Count(), 0);

    // A path ending in "/" names a folder, which is also refused without adding a.htm.
    const auto folderRefusal = AddFilesToSite(site, {a, folder.Path().string() + "/"});
    ASSERT_TRUE(folderRefusal);
    EXPECT_EQ(site.Count(), 0);
}

TEST(AddFiles, TheSpaceCheckUsesTheSizesOnDisk)
{
    TempFolder folder;
    TKavroSite site = WithFreeSpace(1000);
    // The on-disk size is checked against the 1000 free bytes: 971 + 30 is refused, while 970 + 30
    // then fills the package to exactly 0.
    const auto refusal = AddFilesToSite(site, {folder.Write("a.bin", std::string(971, 'a'))});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message, kNoRoom1000);
    EXPECT_FALSE(AddFilesToSite(site, {folder.Write("b.bin", std::string(970, 'b'))}));
    EXPECT_EQ(site.FreeSpace(), 0);
}

TEST(SiteInformationTexts, EmptyNewPackage)
{
    // For an empty package the 8-byte header is the whole required size: 8 / 1572864 rounds to
    // 0.00%, leaving 1572856 bytes.
    const TSiteInformation info = SiteInformation(TKavroSite(), '.');
    EXPECT_EQ(info.MaximumSiteSize, "1572864 bytes");
    EXPECT_EQ(info.RequiredSize, "8 bytes (0.00%)");
    EXPECT_EQ(info.BytesLeft, "1572856 bytes");
    EXPECT_EQ(info.TotalFiles, "0 file(s)");
    EXPECT_EQ(info.Percent, 0);
}

TEST(SiteInformationTexts, ShareOfTheCurrentLength)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("a.htm", std::string(470, 'a')));
    // The second file gets 1000 - 8 - 30 - 470 - 30 = 462 bytes, so the package is exactly 1000
    // bytes and a.htm's 470 bytes are 47.00% of it.
    ASSERT_TRUE(site.AddData("b.htm", std::string(1000 - 8 - 30 - 470 - 30, 'b')));
    ASSERT_EQ(site.Size(), 1000);
    EXPECT_EQ(FileShareText(site, 0, '.'), "47.00%");
    EXPECT_EQ(FileShareText(site, 0, ','), "47,00%");
    // Index 2 is past the two entries, and an index out of range gives an empty text.
    EXPECT_EQ(FileShareText(site, 2, '.'), "");
    // 1000 / 1572864 is about 0.064%, shown with two decimals and the given separator.
    EXPECT_EQ(SiteInformation(site, ',').RequiredSize, "1000 bytes (0,06%)");
    EXPECT_EQ(SiteInformation(site, '.').TotalFiles, "2 file(s)");
}

TEST(SiteInformationTexts, TheBarRoundsToTheNearestPercent)
{
    // 1565864 / 1572864 is about 99.555%: the text keeps two decimals, while the bar rounds up to
    // 100.
    const TKavroSite nearlyFull = WithFreeSpace(7000);  // 99.55%
    EXPECT_EQ(SiteInformation(nearlyFull, '.').Percent, 100);
    EXPECT_EQ(SiteInformation(nearlyFull, '.').RequiredSize, "1565864 bytes (99.55%)");
    // A required size of 524288 is one third of 1572864, so 33.33% rounds down to 33.
    const TKavroSite third = WithFreeSpace(TKavroSite::MaxSiteSize - 524288);  // 33.33%
    EXPECT_EQ(SiteInformation(third, '.').Percent, 33);
}

}  // namespace
}  // namespace qvs
