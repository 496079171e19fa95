/*
 * Checks that TKavroSite keeps damaged package bytes exactly as given and states why they are
 * damaged. A table of hand-built packages, each with the reason SiteDamage must give and the names
 * a damaged load still lists, runs through ExpectHeldAsDamaged, which also expects Remove and
 * AddData to be refused with the bytes unchanged. A second test loads a damaged file through
 * Create. A sweep puts every prefix and every one-byte change of a sound three-file package
 * through size and recognition checks.
 */
#include "kavro_site.h"
#include "site_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace qvs {
namespace {

using namespace site_test;

// The bytes in a heap block of exactly their size, so that the sanitizer sees any read past them.
class ExactBuffer {
public:
    // For empty input, new char[0] is valid and yields a zero-length view.
    explicit ExactBuffer(const std::string& bytes) : m_size(bytes.size()), m_data(new char[bytes.size()])
    {
        std::copy(bytes.begin(), bytes.end(), m_data.get());
    }
    std::string_view View() const { return {m_data.get(), m_size}; }

private:
    std::size_t m_size;
    std::unique_ptr<char[]> m_data;
};

// Every operation of a damaged package: it lists the files that lie inside its bytes, gives its
// bytes back unchanged and refuses changes.
void ExpectHeldAsDamaged(const std::string& bytes, const std::string& reason, const std::vector<std::string>& listed)
{
    const ExactBuffer buffer(bytes);
    // The free function and the member Damage() must give the same reason.
    EXPECT_EQ(SiteDamage(buffer.View()), reason);
    TKavroSite site;
    site.LoadFromStream(buffer.View());
    ASSERT_TRUE(site.IsDamaged());
    EXPECT_EQ(site.Damage(), reason);
    std::vector<std::string> names;
    for (const TSiteSubHeader& entry : site.Entries()) {
        names.push_back(entry.FileName);
        // Each listed file's data must be present at its stated size, which shows that it lies
        // inside the bytes.
        const auto data = site.FileData(entry.FileName);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->size(), entry.FileSize);
    }
    EXPECT_EQ(names, listed);
    EXPECT_EQ(site.Count(), static_cast<int>(listed.size()));
    // Size counts the whole package, header and unlisted bytes included.
    EXPECT_EQ(site.Size(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(site.Bytes(), bytes);
    const std::string refused = "The Kavro Web Site is damaged and cannot be changed: " + reason + ".";
    // When nothing is listed, "a.htm" is removed anyway, so the refusal must not depend on the
    // name existing.
    const TSiteResult removed = site.Remove(listed.empty() ? "a.htm" : listed.front());
    EXPECT_FALSE(removed);
    EXPECT_EQ(removed.Error, refused);
    EXPECT_EQ(site.Bytes(), bytes);
    const TSiteResult added = site.AddData("n.htm", "x");
    EXPECT_FALSE(added);
    EXPECT_EQ(added.Error, refused);
    EXPECT_EQ(site.Bytes(), bytes);
}

struct DamageCase {
    const char* What;
    std::string Bytes;
    std::string Reason;
    std::vector<std::string> Listed = {};
};

// Makes gtest print the case's What text in failure messages instead of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.What; }


// The total is the 8-byte header plus the body. For example, one 26-byte entry plus Block("z") (5
// bytes) gives 39.
std::string WithTotal(std::uint16_t count, const std::string& body)
{
    return Header(1, count, static_cast<std::uint32_t>(8 + body.size())) + body;
}

// All 20 name bytes are overwritten with 'x', so no zero byte is left to end the name.
std::string Unterminated()
{
    std::string entry = EntryBytes("a.htm", 1);
    std::fill(entry.begin(), entry.begin() + 20, 'x');
    return WithTotal(1, entry + Block("z"));
}

// A reason can join several findings with "; ". Worked sizes: "total too large" holds 8 + 26 + 7 =
// 41 bytes while its header says 42. A count of 0xffff, read as a signed 16-bit value, is -1.
// "second entry cut" holds 8 + 26 + 20 = 54 bytes. "total off and the second block cut" holds 8 +
// 52 + 7 + 6 = 73 bytes; only "a.htm" has its data in full.
const DamageCase kDamage[] = {
    {"nothing", "", "it holds 0 bytes, fewer than its 8-byte header"},
    {"seven bytes", Header(1, 0, 34).substr(0, 7), "it holds 7 bytes, fewer than its 8-byte header"},
    {"one byte", "\x01", "it holds 1 bytes, fewer than its 8-byte header"},
    {"version 2", Header(2, 0, 34), "its format version is 2, not 1"},
    {"version 0", Header(0, 0, 34), "its format version is 0, not 1"},
    {"negative count", Header(1, 0xffff, 8), "its file count -1 is negative"},
    {"lowest count", Header(1, 0x8000, 8), "its file count -32768 is negative"},
    {"empty with another length", Header(1, 0, 99), "its header gives a length of 99 bytes but it holds 8"},
    {"empty with data", Header(1, 0, 34) + "abc", "it lists no file but 3 bytes follow its header"},
    {"empty with another length and data", Header(1, 0, 99) + "abc",
     "its header gives a length of 99 bytes but it holds 11; it lists no file but 3 bytes follow its header"},
    {"total too large", Header(1, 1, 42) + EntryBytes("a.htm", 3) + Block("abc"),
     "its header gives a length of 42 bytes but it holds 41", {"a.htm"}},
    {"total too small", Header(1, 1, 40) + EntryBytes("a.htm", 3) + Block("abc"),
     "its header gives a length of 40 bytes but it holds 41", {"a.htm"}},
    {"total off and the second block cut",
     Header(1, 2, 70) + EntryBytes("a.htm", 3) + EntryBytes("b.htm", 9) + Block("abc") + Block("xy"),
     "its header gives a length of 70 bytes but it holds 73; "
     "the data of \"b.htm\" (9 bytes) runs past the end of the package", {"a.htm"}},
    {"count larger than the entries", WithTotal(32767, EntryBytes("a.htm", 3) + Block("abc")),
     "the 32767 entries of its file list do not fit in its 41 bytes"},
    {"second entry cut", WithTotal(2, EntryBytes("a.htm", 0) + EntryBytes("b", 0).substr(0, 20)),
     "the 2 entries of its file list do not fit in its 54 bytes"},
    {"name without its zero byte", Unterminated(), "the name of file 1 has no terminating zero byte"},
    {"empty name", WithTotal(1, EntryBytes("", 1) + Block("z")), "file 1 has no name"},
    {"size past the end", WithTotal(1, EntryBytes("a.htm", 4) + Block("abc")),
     "the data of \"a.htm\" (4 bytes) runs past the end of the package"},
    {"largest size", WithTotal(1, EntryBytes("a.htm", 0xffffffffu) + Block("abc")),
     "the data of \"a.htm\" (4294967295 bytes) runs past the end of the package"},
    {"no size word", WithTotal(1, EntryBytes("a.htm", 0) + std::string(3, '\0')),
     "the data of \"a.htm\" (0 bytes) runs past the end of the package"},
    {"second size past the end", WithTotal(2, EntryBytes("a", 1) + EntryBytes("b.gif", 2) + Block("x") + Block("y")),
     "the data of \"b.gif\" (2 bytes) runs past the end of the package", {"a"}},
    {"bytes after the last block", WithTotal(1, EntryBytes("a.htm", 1) + Block("x") + "tail"),
     "4 bytes follow the data of its last file", {"a.htm"}},
};

class DamagedPackages : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPackages, AreHeldButNeverReadPastTheirEnd)
{
    ExpectHeldAsDamaged(GetParam().Bytes, GetParam().Reason, GetParam().Listed);
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_'.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPackages, testing::ValuesIn(kDamage), [](const auto& info) {
    std::string name = info.param.What;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(DamagedPackageFile, CreateHoldsItAndSaysWhy)
{
    TempFolder folder;
    // a.htm claims 9 bytes, but its block holds only 3.
    const std::string path = folder.Write("bad.kwp", WithTotal(1, EntryBytes("a.htm", 9) + Block("abc")));
    EXPECT_TRUE(IsSiteFile(path)) << "the header alone looks right";
    TKavroSite site;
    ASSERT_TRUE(site.Create(path));
    EXPECT_TRUE(site.IsDamaged());
    EXPECT_EQ(site.Damage(), "the data of \"a.htm\" (9 bytes) runs past the end of the package");
    EXPECT_TRUE(site.Extract("a.htm", folder.File("out"))) << "a file it does not show is no error";
    EXPECT_FALSE(std::filesystem::exists(folder.File("out")));
}

// Every cut and every single-byte change of a sound package is either still a sound package,
// whose files then lie inside it, or damaged; never a read outside the bytes.
TEST(DamagedPackageSweep, EveryCutAndByteChange)
{
    // The sound package comes from the code under test; the empty t.txt covers an entry of size
    // zero.
    TKavroSite sound;
    ASSERT_TRUE(sound.AddData("index.htm", Data(40, 'i')));
    ASSERT_TRUE(sound.AddData("a.gif", Data(9, 'g')));
    ASSERT_TRUE(sound.AddData("t.txt", ""));
    const std::string bytes = sound.Bytes();

    auto check = [](const std::string& variant) {
        const ExactBuffer buffer(variant);
        TKavroSite site;
        site.LoadFromStream(buffer.View());
        EXPECT_EQ(site.Bytes(), variant);
        // A variant is damaged when it is not recognised at all, or when it is recognised but has
        // a damage reason.
        EXPECT_EQ(site.IsDamaged(), !IsSiteBytes(variant) || SiteDamage(variant).has_value());
        EXPECT_EQ(site.IsRecognised(), IsSiteBytes(variant));
        // A damaged package lists what lies inside it, whole.
        std::uint64_t sum = 0;
        std::set<std::string> seen;
        for (const TSiteSubHeader& entry : site.Entries()) {
            sum += entry.FileSize;
            const auto data = site.FileData(entry.FileName);
            ASSERT_TRUE(data);
            // A changed byte in a name can make two entries share a name, so the size is compared
            // only for the first entry of each name.
            if (seen.insert(entry.FileName).second) {
                EXPECT_EQ(data->size(), entry.FileSize);
            }
        }
        if (site.Count() > 0) {
            // Each file takes 30 bytes of the package: a 26-byte entry plus a 4-byte size word.
            // The sound package is therefore 8 + 3*30 + (40 + 9 + 0) = 147 bytes.
            EXPECT_LE(8 + 30 * static_cast<std::uint64_t>(site.Count()) + sum, variant.size());
        }
        if (site.IsDamaged()) return;
        EXPECT_TRUE(IsSiteBytes(variant)) << "a sound package is one the main window opens";
        EXPECT_EQ(8 + 30 * static_cast<std::uint64_t>(site.Count()) + sum, variant.size());
    };
    // Covers every strict prefix, from the empty string up to one byte short of the whole package.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) check(bytes.substr(0, cut));
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const char value : {'\0', '\x01', '\x7f', '\xff'}) {
            std::string changed = bytes;
            changed[at] = value;
            check(changed);
        }
}

}  // namespace
}  // namespace qvs
