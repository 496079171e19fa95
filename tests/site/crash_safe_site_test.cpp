// A kwp save that is killed part way, or that meets a full disk, leaves the old package or the
// new one on disk, never a part of one.
#include "kavro_site.h"
#include "save_faults.h"
#include "site_bytes.h"

#include <gtest/gtest.h>

namespace qvs {
namespace {

using site_test::Data;
using site_test::ReadBytes;
using site_test::TempFolder;

// A package on disk and a larger one to be saved over it.
struct Packages {
    TempFolder Folder;
    std::string Path = Folder.File("site.kwp");
    std::string Old;
    TKavroSite Site;

    Packages()
    {
        TKavroSite old;
        old.AddData("index.htm", Data(300, 'o'));
        Old = old.Bytes();
        Folder.Write("site.kwp", Old);
        Site.Create(Path);
        Site.AddData("logo.gif", Data(20000, 'g'));
        Site.AddData("plant.htm", Data(3000, 'p'));
    }
};

TEST(KavroSiteKilled, MidwayOrBeforeTheRenameLeavesTheOldPackage)
{
    Packages packages;
    const std::string bytes = packages.Site.Bytes();
    for (const std::size_t killAfter : {std::size_t{0}, bytes.size() / 2, bytes.size()}) {
        const int status = test::RunInChild([&] {
            packages.Site.SaveToFile(test::KillingWriter(killAfter));
            return 3;  // the save ran to its end: the kill did not come
        });
        ASSERT_TRUE(test::KilledBySigkill(status)) << status;
        EXPECT_EQ(ReadBytes(packages.Path), packages.Old) << "killed after " << killAfter << " bytes";
        EXPECT_TRUE(IsSiteFile(packages.Path));
    }
    EXPECT_EQ(packages.Folder.EntryCount(), 2u) << "the last killed save left its temporary file";
    ASSERT_TRUE(packages.Site.SaveToFile());
    EXPECT_EQ(ReadBytes(packages.Path), bytes);
    EXPECT_EQ(packages.Folder.EntryCount(), 1u) << "the next save clears them away";
}

TEST(KavroSiteOnAFullDisk, TheSaveFailsAndTheOldPackageStays)
{
    Packages packages;
    const int code = test::RunOnSmallDisk(packages.Folder.Path().string(), 64 * 1024, [&] {
        packages.Folder.Write("site.kwp", packages.Old);
        if (!test::FillDisk(packages.Folder.Path().string())) return 10;
        const TSiteResult saved = packages.Site.SaveToFile();
        if (saved || saved.Error != "Cannot create file " + packages.Path) return 11;
        if (ReadBytes(packages.Path) != packages.Old) return 12;
        if (packages.Folder.EntryCount() != 2) return 13;  // the package and the filler
        return 0;
    });
    if (WIFEXITED(code) && WEXITSTATUS(code) == test::kNoMountRights)
        GTEST_SKIP() << "no rights to mount a small file system here";
    ASSERT_TRUE(WIFEXITED(code)) << code;
    EXPECT_EQ(WEXITSTATUS(code), 0);
}

}  // namespace
}  // namespace qvs
