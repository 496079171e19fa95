/*
 * Tests the site sub-commands of qvsctl (new, ls, add, extract, rm, check, put and help) on
 * package files in a scratch folder, running each command in this process through RunSite. The
 * fixture writes and reads files byte for byte and builds a two-file package for most tests. Every
 * refusal is checked both by its exit code and by the package bytes staying as they were before
 * the command.
 */
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_site.h"
#include "comma_locale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

namespace qvs::cli {
namespace {

// Hands RunSiteCommand to RunCli under the name "site", so the command runs inside the test
// process and its exit code, stdout and stderr come back in the CliRun.
CliRun RunSite(const QStringList& args) { return RunCli(RunSiteCommand, "site", args); }

class SiteCommand : public testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Writes in binary so the bytes land unchanged, and returns the path for use as a command
    // argument.
    QString Write(const QString& name, const std::string& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is used.
        std::ofstream(Path(name).toStdString(), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const QString& path)
    {
        std::ifstream file(path.toStdString(), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a missing file compares
        // unequal to any content.
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // A package holding index.htm (11 bytes) and logo.gif (300 bytes).
    QString Package()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        const QString site = Path("site.kwp");
        EXPECT_EQ(RunSite({"new", site}).code, kExitOk);
        // The files are written into the scratch folder and stay there, so later tests can name
        // logo.gif again by its path.
        const CliRun added = RunSite({"add", site, Write("index.htm", "<html>hi</html>"), Write("logo.gif", std::string(300, 'g'))});
        EXPECT_EQ(added.code, kExitOk) << added.err.toStdString();
        return site;
    }

    // A fresh temporary folder for each test, removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(SiteCommand, NewWritesTheEmptyHeaderAndKeepsAnExistingFile)
{
    const CliRun made = RunSite({"new", Path("a.kwp")});
    EXPECT_EQ(made.code, kExitOk) << made.err.toStdString();
    // The same 8 bytes come back after removing every file, so they are what an empty package is.
    EXPECT_EQ(Read(Path("a.kwp")), std::string("\x01\x00\x00\x00\x22\x00\x00\x00", 8));
    EXPECT_EQ(RunSite({"check", Path("a.kwp")}).code, kExitOk) << "the empty package is a package";

    const QString other = Write("b.kwp", "mine");
    // Without --force the existing file is left alone and the command exits with kExitRefused.
    const CliRun refused = RunSite({"new", other});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_EQ(refused.err, other + " already exists; add --force to replace it.\n");
    EXPECT_EQ(Read(other), "mine");
    EXPECT_EQ(RunSite({"new", other, "--force"}).code, kExitOk);
    EXPECT_EQ(Read(other).size(), 8u);
}

TEST_F(SiteCommand, LsShowsFilesAndCapacity)
{
    const QString site = Package();
    const CliRun text = RunSite({"ls", site});
    EXPECT_EQ(text.code, kExitOk);
    // Each size is the data alone (15 and 300 bytes). The 383 bytes are 315 of data plus 68 of
    // layout; 383 / 1572864 is 0.0243%, printed as 0.02%, and 1572864 - 383 leaves 1572481.
    EXPECT_EQ(text.out, "index.htm              15\n"
                        "logo.gif              300\n"
                        "Total files in Site: 2 file(s)\n"
                        "Required Size: 383 bytes (0.02%)\n"
                        "Bytes Left: 1572481 bytes\n"
                        "Maximum Site Size: 1572864 bytes\n");

    {
        // The braces end the locale object before the JSON run below.
        const test::CommaNumericLocale comma;
        ASSERT_TRUE(comma.Active()) << comma.Error().toStdString();
        EXPECT_TRUE(RunSite({"ls", site}).out.contains("Required Size: 383 bytes (0.02%)\n"))
            << "a point, whatever the locale";
    }

    const CliRun json = RunSite({"ls", site, "--json"});
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(object["Count"].toInt(), 2);
    EXPECT_EQ(object["Size"].toInt(), 383);
    EXPECT_EQ(object["FreeSpace"].toInt(), 1572864 - 383);
    EXPECT_EQ(object["Files"].toArray()[1].toObject()["Name"].toString(), "logo.gif");
    EXPECT_EQ(object["Files"].toArray()[1].toObject()["Size"].toInt(), 300);
}

// Names are printed as they are, whatever placeholders of a format they hold.
TEST_F(SiteCommand, LsPrintsNamesHoldingPercentSignsAsTheyAre)
{
    const QString site = Path("pct.kwp");
    ASSERT_EQ(RunSite({"new", site}).code, kExitOk);
    // The names hold %1 and %2, which a formatting step that fills placeholders would replace.
    ASSERT_EQ(RunSite({"add", site, Write("a%1.htm", "12"), Write("%2%1", "3")}).code, kExitOk);
    const CliRun text = RunSite({"ls", site});
    EXPECT_EQ(text.code, kExitOk);
    EXPECT_TRUE(text.out.startsWith("a%1.htm                 2\n"
                                    "%2%1                    1\n"))
        << text.out.toStdString();
}

TEST_F(SiteCommand, AddIsAllOrNothingWithTheDocumentsMessages)
{
    const QString site = Package();
    const std::string before = Read(site);
    // Only the middle file clashes with the package; the first and third are new, yet none of the
    // three is added.
    const CliRun duplicate = RunSite({"add", site, Write("new.htm", "n"), Path("logo.gif"), Write("new2.htm", "m")});
    EXPECT_EQ(duplicate.code, kExitRefused);
    EXPECT_EQ(duplicate.err, "The File \"logo.gif\" already exists in the Kavro Web Site.\n\nNo files have been Added.\n");
    EXPECT_EQ(Read(site), before);

    // The name has 17 characters, one more than the longest the add accepts.
    const CliRun longName = RunSite({"add", site, Write("seventeen-chars.h", "x")});
    EXPECT_EQ(longName.code, kExitRefused);
    EXPECT_TRUE(longName.err.startsWith("The Name of the File \"seventeen-chars.h\" is to Large")) << longName.err.toStdString();

    // new.htm exists on disk from the run above, and gone.htm does not; the whole add is refused
    // and the message names the missing file.
    const CliRun missing = RunSite({"add", site, Path("new.htm"), Path("gone.htm")});
    EXPECT_EQ(missing.code, kExitRefused);
    EXPECT_TRUE(missing.err.contains("gone.htm")) << missing.err.toStdString();
    EXPECT_EQ(Read(site), before);
}

TEST_F(SiteCommand, ExtractWritesTheFileAndRefusesToReplaceUnasked)
{
    const QString site = Package();
    const CliRun extracted = RunSite({"extract", site, "logo.gif", "-o", Path("out.gif")});
    EXPECT_EQ(extracted.code, kExitOk) << extracted.err.toStdString();
    EXPECT_EQ(Read(Path("out.gif")), std::string(300, 'g'));

    EXPECT_EQ(RunSite({"extract", site, "index.htm", "-o", Path("out.gif")}).code, kExitRefused);
    EXPECT_EQ(Read(Path("out.gif")), std::string(300, 'g'));
    EXPECT_EQ(RunSite({"extract", site, "index.htm", "-o", Path("out.gif"), "--force"}).code, kExitOk);
    EXPECT_EQ(Read(Path("out.gif")), "<html>hi</html>");

    // Names are matched with their case, so LOGO.GIF does not find logo.gif.
    const CliRun unknown = RunSite({"extract", site, "LOGO.GIF", "-o", Path("x")});
    EXPECT_EQ(unknown.code, kExitRefused);
    EXPECT_EQ(unknown.err, "There is no file \"LOGO.GIF\" in " + site + ".\n");
}

TEST_F(SiteCommand, RmRemovesAllNamedOrNone)
{
    const QString site = Package();
    const std::string before = Read(site);
    // One unknown name among the given ones removes none of them.
    EXPECT_EQ(RunSite({"rm", site, "index.htm", "nope"}).code, kExitRefused);
    EXPECT_EQ(Read(site), before);
    EXPECT_EQ(RunSite({"rm", site, "index.htm", "logo.gif"}).code, kExitOk);
    EXPECT_EQ(Read(site), std::string("\x01\x00\x00\x00\x22\x00\x00\x00", 8));
}

TEST_F(SiteCommand, CheckGivesTheReason)
{
    const CliRun sound = RunSite({"check", Package()});
    EXPECT_EQ(sound.code, kExitOk);
    EXPECT_EQ(sound.out, Path("site.kwp") + " is a sound Kavro Web Site: 2 file(s), 383 bytes.\n");

    // A header that passes recognition over an entry whose size runs past the end.
    std::string bad("\x01\x00\x01\x00\x28\x00\x00\x00", 8);
    // The entry's stated data size is larger than the bytes left after it, so check has to report
    // the overrun.
    bad += std::string("a.htm") + std::string(15, '\0') + std::string("\x09\x00\x00\x00\x00\x00", 6) +
           std::string("\x02\x00\x00\x00", 4) + "ab";
    const CliRun damaged = RunSite({"check", Write("bad.kwp", bad)});
    EXPECT_EQ(damaged.code, kExitRefused);
    EXPECT_EQ(damaged.err, "The Kavro Web Site \"" + Path("bad.kwp") +
                               "\" is damaged: the data of \"a.htm\" (9 bytes) runs past the end of the package.\n");
}

// Every sub-command that reads a package, a put included, refuses what the main window would
// not open, and changes nothing.
TEST_F(SiteCommand, EverySubcommandRefusesNonPackages)
{
    const std::string version2("\x02\x00\x00\x00\x08\x00\x00\x00", 8);
    const std::string cut("\x01\x00\x02\x00\x0a\x00\x00\x00\x00\x00", 10);
    const QString text = Write("conf.kvr", "[GENERAL]\r\nFILETYPE=MB\r\n");
    const QString other = Write("v2.kwp", version2);
    const QString damaged = Write("cut.kwp", cut);
    const QString added = Write("x.htm", "x");
    // A text file, two malformed packages and a path that does not exist, each tried with every
    // reading sub-command.
    for (const QString& file : {text, other, damaged, Path("missing.kwp")}) {
        for (const QStringList& args : {QStringList{"ls", file}, QStringList{"add", file, added},
                                        QStringList{"extract", file, "a", "-o", Path("o")},
                                        QStringList{"rm", file, "a"}, QStringList{"check", file}}) {
            const CliRun run = RunSite(args);
            EXPECT_EQ(run.code, kExitRefused) << args.join(' ').toStdString();
            EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
        }
        // A put reads the package its own way (without the copies) and refuses with the same
        // words, before any gateway is asked.
        const CliRun put = RunSite({"put", file, "--to", "127.0.0.1:9", "--password", "x"});
        EXPECT_EQ(put.code, kExitRefused);
        EXPECT_EQ(put.err, RunSite({"check", file}).err);
    }
    EXPECT_EQ(Read(text), "[GENERAL]\r\nFILETYPE=MB\r\n");
    EXPECT_EQ(Read(other), version2);
    EXPECT_EQ(Read(damaged), cut);
    // No extract wrote its output, and no command created the missing package.
    EXPECT_FALSE(QFile::exists(Path("o")));
    EXPECT_FALSE(QFile::exists(Path("missing.kwp")));
    EXPECT_EQ(RunSite({"check", damaged}).err,
              "The Kavro Web Site \"" + damaged + "\" is damaged: the 2 entries of its file list do not fit in its 10 bytes.\n");
    // Only the first line of the message is compared.
    EXPECT_EQ(RunSite({"check", text}).err.section('\n', 0, 0),
              "The File \"" + text + "\" is not recognized as a valid file");
}

TEST_F(SiteCommand, UsageErrors)
{
    // No sub-command, an unknown one, and add or extract without their file arguments are usage
    // errors.
    EXPECT_EQ(RunSite({}).code, kExitUsage);
    EXPECT_EQ(RunSite({"frobnicate"}).code, kExitUsage);
    EXPECT_EQ(RunSite({"add", Path("a.kwp")}).code, kExitUsage);
    EXPECT_EQ(RunSite({"extract", Path("a.kwp")}).code, kExitUsage);
    const CliRun help = RunSite({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    // The help must show the synopsis of every entry in SiteSubcommands(), so a new sub-command
    // has to appear in it.
    for (const SiteSubcommand& command : SiteSubcommands())
        EXPECT_TRUE(help.out.contains(QString("qvsctl site ") + command.Synopsis)) << command.Name;
}

}  // namespace
}  // namespace qvs::cli
