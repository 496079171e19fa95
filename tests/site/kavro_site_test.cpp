/*
 * Checks TKavroSite, which holds named files in one byte string, together with IsSiteFile and
 * IsSiteBytes, which tell packages apart from other content. The byte string is a header, then one
 * 26-byte entry per file, then each file's data as a block that starts with a 4-byte length. The
 * tests build the expected bytes with the Header, EntryBytes, Block and Le32 helpers and compare
 * whole byte strings, so they pin the layout as well as the counts. Packages are filled with
 * AddData or Add, read with LoadFromStream or Create, and written with SaveToFile or Extract; many
 * tests reload the bytes to show that a round trip gives the same bytes.
 */
#include "kavro_site.h"
#include "site_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace qvs {
namespace {

using namespace site_test;

// The eight bytes of a new, empty package. Tests compare against it after creating a package,
// saving it, removing its last file, or failing to load.
const std::string kEmpty("\x01\x00\x00\x00\x22\x00\x00\x00", 8);

TEST(KavroSite, NewPackageIsTheHeaderWithTotalSize34)
{
    TKavroSite site;
    EXPECT_EQ(site.Bytes(), kEmpty);
    EXPECT_EQ(site.Size(), 8);
    EXPECT_EQ(site.Count(), 0);
    // FreeSpace is 1572864 minus the package size, here minus the 8 header bytes.
    EXPECT_EQ(site.FreeSpace(), 1572864 - 8);
    EXPECT_FALSE(site.IsDamaged());
}

TEST(KavroSite, TheSavedEmptyPackageIsRecognisedAndReopens)
{
    TempFolder folder;
    TKavroSite site;
    ASSERT_TRUE(site.Create(folder.File("empty.kwp")));
    ASSERT_TRUE(site.SaveToFile());
    EXPECT_EQ(ReadBytes(folder.File("empty.kwp")), kEmpty);
    EXPECT_TRUE(IsSiteFile(folder.File("empty.kwp")));

    TKavroSite reopened;
    ASSERT_TRUE(reopened.Create(folder.File("empty.kwp")));
    EXPECT_FALSE(reopened.IsDamaged());
    EXPECT_EQ(reopened.Count(), 0);
    EXPECT_EQ(reopened.Bytes(), kEmpty);
}

TEST(KavroSite, AddingToTheEmptyPackageGives138Bytes)
{
    TKavroSite site;
    const std::string a = Data(100, 'a');
    ASSERT_TRUE(site.AddData("a.htm", a));
    // The size is 138 = 8 header bytes + 26 for the entry + a 4-byte length + the 100 data bytes.
    EXPECT_EQ(site.Bytes(), Header(1, 1, 138) + EntryBytes("a.htm", 100) + Block(a));
    EXPECT_EQ(site.Size(), 138);
    EXPECT_EQ(site.FreeSpace(), 1572864 - 138);
}

// Names are single-byte characters in the package and UTF-8 text in memory.
TEST(KavroSite, NamesAreStoredAsLatin1)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("caf\xc3\xa9-men\xc3\xbc-12.htm", "x"));  // café-menü-12.htm, 16 characters
    const std::string bytes = site.Bytes();
    // Each two-byte UTF-8 sequence becomes one Latin-1 byte, so the 16-character name takes 16
    // bytes and the total is 8 + 26 + 4 + 1 = 39. Loading turns the name back into UTF-8.
    EXPECT_EQ(bytes, Header(1, 1, 39) + EntryBytes("caf\xe9-men\xfc-12.htm", 1) + Block("x"));
    TKavroSite again;
    again.LoadFromStream(bytes);
    ASSERT_FALSE(again.IsDamaged()) << again.Damage();
    EXPECT_EQ(again.Entry(0).FileName, "caf\xc3\xa9-men\xc3\xbc-12.htm");
    EXPECT_EQ(again.FileData("caf\xc3\xa9-men\xc3\xbc-12.htm"), "x");
    EXPECT_EQ(again.Bytes(), bytes);

    const struct {
        const char* name;
        const char* error;
    } refused[] = {
        {"\xe2\x82\xacuro.htm", "\xe2\x82\xac"},  // the euro sign
        {"a\xff.htm", "\\xFF"},                   // no UTF-8
        {"a\xc3.htm", "\\xC3"},                   // a sequence cut short
    };
    // A refused name leaves the package unchanged. The message quotes the offending character, or
    // its byte in hex when the text is not valid UTF-8.
    for (const auto& r : refused) {
        const TSiteResult added = again.AddData(r.name, "y");
        EXPECT_FALSE(added) << r.name;
        EXPECT_EQ(added.Error, std::string("The Name of the File \"") + r.name + "\" holds the character \"" + r.error +
                                   "\", which Kavro Web Server cannot store.\r\nFile names may hold only single-byte "
                                   "(Latin-1) characters,\r\n\r\nNo files have been Added.");
    }
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(KavroSite, ASecondFileMovesTheFirstBlockFrom34To60)
{
    TKavroSite site;
    const std::string a = Data(100, 'a'), b = Data(10, 'b');
    ASSERT_TRUE(site.AddData("a.htm", a));
    // With one entry the first block starts at 8 + 26 = 34, with its length first.
    ASSERT_EQ(site.Bytes().substr(34, 4), Le32(100));
    ASSERT_TRUE(site.AddData("b.gif", b));
    const std::string bytes = site.Bytes();
    // The second entry pushes the blocks 26 bytes further, so the first length now sits at 60 and
    // its data at 64. The total is 8 + 2 × 26 + (4 + 100) + (4 + 10) = 178.
    EXPECT_EQ(bytes, Header(1, 2, 178) + EntryBytes("a.htm", 100) + EntryBytes("b.gif", 10) + Block(a) + Block(b));
    EXPECT_EQ(bytes.substr(60, 4), Le32(100));
    EXPECT_EQ(bytes.substr(64, 100), a);
    EXPECT_EQ(site.Entry(1).FileName, "b.gif");
    EXPECT_EQ(site.Entry(1).FileSize, 10u);
}

TEST(KavroSite, RemovingTheOnlyFileGivesBackTheEmptyHeader)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("a.htm", Data(100, 'a')));
    site.Remove("a.htm");
    EXPECT_EQ(site.Bytes(), kEmpty);
    EXPECT_EQ(site.Size(), 8);
}

TEST(KavroSite, RemovingTheFirstOfThreeKeepsTheOthersInOrder)
{
    TKavroSite site;
    const std::string a = Data(7, 'a'), b = Data(20, 'b'), c = Data(0, 'c');
    for (auto [name, data] : {std::pair{"a.htm", a}, {"b.htm", b}, {"c.txt", c}}) ASSERT_TRUE(site.AddData(name, data));
    const std::int64_t before = site.Size();
    site.Remove("a.htm");
    // Removing a file takes away its 26-byte entry and its block of 4 length bytes plus its data,
    // here 30 + 7 bytes.
    EXPECT_EQ(site.Size(), before - 30 - 7);
    EXPECT_EQ(site.Bytes(), Header(1, 2, static_cast<std::uint32_t>(before - 37)) + EntryBytes("b.htm", 20) +
                                EntryBytes("c.txt", 0) + Block(b) + Block(c));
    EXPECT_EQ(site.FileData("b.htm"), b);
    EXPECT_EQ(site.FileData("c.txt"), c);
}

TEST(KavroSite, RemovingTheMiddleFileKeepsTheLastFilesData)
{
    TKavroSite site;
    for (auto [name, data] : {std::pair{"a", Data(5, 'a')}, {"b", Data(9, 'b')}, {"c", Data(3, 'c')}})
        ASSERT_TRUE(site.AddData(name, data));
    site.Remove("b");
    EXPECT_EQ(site.FileData("c"), Data(3, 'c'));
    TKavroSite reread;
    // Reloading the result must find no damage and write the same bytes, so the blocks after the
    // removed one were moved down and still match their entries.
    reread.LoadFromStream(site.Bytes());
    EXPECT_FALSE(reread.IsDamaged()) << reread.Damage();
    EXPECT_EQ(reread.Bytes(), site.Bytes());
}

TEST(KavroSite, NamesCompareExactly)
{
    TKavroSite site;
    ASSERT_TRUE(site.AddData("Index.htm", "x"));
    EXPECT_TRUE(site.Contains("Index.htm"));
    EXPECT_FALSE(site.Contains("index.htm"));
    // Lookups are case-sensitive, so this removes nothing, and "index.htm" can then be added
    // beside "Index.htm".
    site.Remove("index.htm");
    EXPECT_EQ(site.Count(), 1) << "removing an unknown name does nothing";
    ASSERT_TRUE(site.AddData("index.htm", "y"));
    EXPECT_EQ(site.FileData("Index.htm"), "x");
    EXPECT_EQ(site.FileData("index.htm"), "y");
}

TEST(KavroSite, ALoadedPackageIsWrittenBackByteForByte)
{
    // Padding after a name's zero byte and a Reserved value are not this system's, but are kept.
    std::string first = EntryBytes("a.htm", 3);
    first[10] = 'Z';
    // The third argument of EntryBytes sets the entry's Reserved field, which is read back below
    // as Entry(1).Reserved.
    const std::string second = EntryBytes("b", 2, 0x1234);
    const std::string body = first + second + Block("abc") + Block("de");
    const std::string bytes = Header(1, 2, static_cast<std::uint32_t>(8 + body.size())) + body;
    TKavroSite site;
    site.LoadFromStream(bytes);
    ASSERT_FALSE(site.IsDamaged()) << site.Damage();
    EXPECT_EQ(site.Entry(0).FileName, "a.htm");
    EXPECT_EQ(site.Entry(1).Reserved, 0x1234);
    EXPECT_EQ(site.Bytes(), bytes);
    EXPECT_EQ(site.FileData("a.htm"), "abc");
}

TEST(KavroSite, AnEmptyPackageWithTotalSize8StaysAsItIsAndGrowsSoundly)
{
    // A header with no files whose total is the bare 8 header bytes is also accepted, and it is
    // written back exactly as it was.
    const std::string bytes = Header(1, 0, 8);
    ASSERT_TRUE(IsSiteBytes(bytes));
    TKavroSite site;
    site.LoadFromStream(bytes);
    ASSERT_FALSE(site.IsDamaged());
    EXPECT_EQ(site.Bytes(), bytes);
    // Adding a file recomputes the total from the real length: 8 + 26 + 4 + 2 = 40.
    ASSERT_TRUE(site.AddData("a", "xy"));
    EXPECT_EQ(site.Bytes(), Header(1, 1, 8 + 26 + 4 + 2) + EntryBytes("a", 2) + Block("xy"));
    EXPECT_TRUE(IsSiteBytes(site.Bytes())) << "TotalSize follows the length, not the old 8";
}

TEST(KavroSite, APackageAboveTheLimitIsHeldWithNegativeFreeSpace)
{
    TKavroSite site;
    // Adding is not refused above the limit. 8 + 26 + 4 + 1572864 bytes is 38 over the limit, and
    // reloading keeps the same negative free space.
    ASSERT_TRUE(site.AddData("big.bin", std::string(1572864, 'x')));
    EXPECT_EQ(site.FreeSpace(), -38);
    TKavroSite reread;
    reread.LoadFromStream(site.Bytes());
    EXPECT_FALSE(reread.IsDamaged());
    EXPECT_EQ(reread.FreeSpace(), -38);
}

TEST(KavroSite, AddStoresTheDiskFilesNameWithoutFolder)
{
    TempFolder folder;
    const std::string path = folder.Write("page.htm", "<html></html>");
    TKavroSite site;
    // Add reads the file from disk and stores only its last path component as the name.
    ASSERT_TRUE(site.Add(path));
    EXPECT_EQ(site.Entry(0).FileName, "page.htm");
    EXPECT_EQ(site.FileData("page.htm"), "<html></html>");

    // A missing file fails with its path in the message and adds nothing.
    const TSiteResult missing = site.Add(folder.File("none.htm"));
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Error.find(folder.File("none.htm")), std::string::npos) << missing.Error;
    EXPECT_EQ(site.Count(), 1);
}

TEST(KavroSite, AddRefusesWhatTheLayoutCannotHold)
{
    TKavroSite site;
    // A 19-byte name fits. A 20-byte name, an empty name, or a name with an embedded zero byte is
    // refused with a "does not fit" message, and the count stays at 1.
    EXPECT_TRUE(site.AddData(std::string(19, 'n'), "x")) << "19 bytes and the zero fill the name field";
    for (const std::string& name : {std::string(20, 'n'), std::string(), std::string("a\0b", 3)}) {
        const TSiteResult added = site.AddData(name, "x");
        EXPECT_FALSE(added) << name;
        EXPECT_NE(added.Error.find("does not fit"), std::string::npos) << added.Error;
    }
    EXPECT_EQ(site.Count(), 1);
}

TEST(KavroSite, CreateLoadsAnExistingFileAndBindsANewName)
{
    TempFolder folder;
    TKavroSite source;
    ASSERT_TRUE(source.AddData("a.txt", "hello"));
    const std::string path = folder.Write("s.kwp", source.Bytes());

    TKavroSite site;
    // Create on an existing package loads it and remembers the path. On a name that does not exist
    // it starts an empty package bound to that name, and on a folder it fails and leaves the
    // package empty.
    ASSERT_TRUE(site.Create(path));
    EXPECT_EQ(site.Count(), 1);
    EXPECT_EQ(site.FileName(), path);

    ASSERT_TRUE(site.Create(folder.File("new.kwp")));
    EXPECT_EQ(site.Bytes(), kEmpty);
    EXPECT_EQ(site.FileName(), folder.File("new.kwp"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.kwp"))) << "nothing is written before a save";

    const TSiteResult folderRead = site.Create(folder.Path().string());
    EXPECT_FALSE(folderRead);
    EXPECT_EQ(site.Bytes(), kEmpty);
}

TEST(KavroSite, ExtractWritesTheBytesAndReplacesAFile)
{
    TempFolder folder;
    TKavroSite site;
    ASSERT_TRUE(site.AddData("a.bin", std::string("\0\x01\xff", 3)));
    const std::string target = folder.Write("out.bin", "an older and longer content");
    ASSERT_TRUE(site.Extract("a.bin", target));
    EXPECT_EQ(ReadBytes(target), std::string("\0\x01\xff", 3));

    // Extracting an unknown name reports success and writes no file.
    ASSERT_TRUE(site.Extract("missing", folder.File("never")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("never")));

    // A target inside a missing folder fails.
    EXPECT_FALSE(site.Extract("a.bin", folder.File("no/such/folder/x")));
}

TEST(KavroSite, ASaveFailingHalfWayLeavesTheOldFileIntact)
{
    TempFolder folder;
    TKavroSite old;
    ASSERT_TRUE(old.AddData("old.htm", Data(50, 'o')));
    const std::string path = folder.Write("site.kwp", old.Bytes());

    TKavroSite site;
    ASSERT_TRUE(site.Create(folder.File("other.kwp")));
    ASSERT_TRUE(site.AddData("new.htm", Data(5000, 'n')));
    // The name is changed after Create, so the save replaces the package already written at path.
    site.SetFileName(path);  // Save As onto the existing file
    int calls = 0;
    // The callback replaces the write system call and returns the number of bytes written. Its
    // first call writes half the buffer, and every later call fails with -1.
    const TSiteResult saved = site.SaveToFile([&](int fd, const char* data, std::size_t size) -> long {
        if (++calls > 1) return -1;  // the disk fills up after the first half
        return static_cast<long>(::write(fd, data, size / 2));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Error, "Cannot create file " + path);
    // The failed save leaves the old package unchanged byte for byte, and the folder holds only
    // that file afterwards.
    EXPECT_EQ(ReadBytes(path), old.Bytes());
    EXPECT_EQ(folder.EntryCount(), 1u) << "the temporary file is removed";

    // Without a callback the save goes through and writes the package's bytes.
    ASSERT_TRUE(site.SaveToFile());
    EXPECT_EQ(ReadBytes(path), site.Bytes());
}

TEST(KavroSite, SavingIntoAMissingFolderFailsAndSaysWhere)
{
    TempFolder folder;
    TKavroSite site;
    site.SetFileName(folder.File("no/such/x.kwp"));
    // A save into a folder that does not exist reports the same message, with the full path.
    EXPECT_EQ(site.SaveToFile().Error, "Cannot create file " + folder.File("no/such/x.kwp"));
}

struct RecognitionCase {
    const char* What;
    std::string Bytes;
    bool Site;
};

// When gtest shows a failing parameter, this prints only the case's description instead of the raw
// bytes.
void PrintTo(const RecognitionCase& c, std::ostream* os) { *os << c.What; }


class SiteRecognition : public testing::TestWithParam<RecognitionCase> {};

TEST_P(SiteRecognition, OnDiskAndInMemoryAlike)
{
    TempFolder folder;
    const std::string path = folder.Write("f.kwp", GetParam().Bytes);
    EXPECT_EQ(IsSiteFile(path), GetParam().Site);
    EXPECT_EQ(IsSiteBytes(GetParam().Bytes), GetParam().Site);
    TKavroSite loaded;
    loaded.LoadFromStream(GetParam().Bytes);
    EXPECT_EQ(loaded.IsRecognised(), GetParam().Site) << "from the header, without the package's bytes";
}

// A one-file package whose header total, 8 + 26 + 4 + 3 = 41, equals its length. The cases below
// reuse everything after its 8-byte header.
std::string OneFile()
{
    return Header(1, 1, 8 + 26 + 4 + 3) + EntryBytes("a", 3) + Block("abc");
}

// Only matching headers pass. Version 2 and totals of 40 or 42 against 41 bytes are refused, as
// are fewer than eight bytes, a header claiming a file without its entry, the empty header with
// one byte more, and plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteRecognition,
    testing::Values(RecognitionCase{"empty as written", kEmpty, true},
                    RecognitionCase{"empty with TotalSize 8", Header(1, 0, 8), true},
                    RecognitionCase{"one file", OneFile(), true},
                    RecognitionCase{"version 2", Header(2, 1, 41) + OneFile().substr(8), false},
                    RecognitionCase{"TotalSize one more", Header(1, 1, 42) + OneFile().substr(8), false},
                    RecognitionCase{"TotalSize one less", Header(1, 1, 40) + OneFile().substr(8), false},
                    RecognitionCase{"seven bytes", kEmpty.substr(0, 7), false},
                    RecognitionCase{"nothing", "", false},
                    RecognitionCase{"TotalSize 34 with a file count", Header(1, 1, 34), false},
                    RecognitionCase{"TotalSize 34 and a byte more", kEmpty + "x", false},
                    RecognitionCase{"a text file", "[GENERAL]\r\nFILETYPE=MB\r\n", false}),
    [](const auto& info) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // of the description becomes '_'.
        std::string name = info.param.What;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SiteRecognitionFiles, MissingFilesAndFoldersAreNoPackages)
{
    TempFolder folder;
    // Both a missing path and a folder read as not being a package.
    EXPECT_FALSE(IsSiteFile(folder.File("none.kwp")));
    EXPECT_FALSE(IsSiteFile(folder.Path().string()));
}

}  // namespace
}  // namespace qvs
