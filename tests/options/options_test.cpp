/*
 * These tests cover the proxy options file and the helpers around it. Credentials are packed into
 * an AUTHDATA packet and encoded byte by byte to hex. QVSOptions reads and writes the proxy
 * sections, a desktop section and a keep-before-send flag in one CRLF INI file, reading from disk
 * on every call. The tests also cover the file's mode, refused values, and the old file surviving
 * a killed writer or a full disk. They check which folder is chosen by default, each test in its
 * own TempFolder.
 */
#include "auth_data.h"
#include "qvs_options.h"
#include "save_faults.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvs {
namespace {

class TempFolder {
public:
    // mkdtemp fills in the XXXXXX of the pattern buffer in place; if it fails, the path stays
    // empty.
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvs-options-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code error;
        // Ownership rights are restored before removal, because a test chmods its folder to 0555
        // and entries could not be removed from it otherwise. Errors are ignored through the
        // error_code overloads.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(m_path, error);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file reads as an empty string, because the stream never opens.
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the test reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(AuthData, EncodesEachByteAsItsComplement)
{
    // Each byte becomes 0x100 minus its value in two upper-case hex digits. 'a' (0x61) gives 0x9F,
    // 0x01 gives FF, 0xFF gives 01 and 0x80 stays 80.
    EXPECT_EQ(EncodeAuthData("abc"), "9F9E9D");
    EXPECT_EQ(DecodeAuthData("9F9E9D"), "abc");
    EXPECT_EQ(EncodeAuthData(std::string("\x01\xff\x80", 3)), "FF0180");
    EXPECT_EQ(EncodeAuthData(""), "");
    std::string all;
    // Byte values 1 through 255 all round-trip, and the output is twice the input's length.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(EncodeAuthData(all).size(), all.size() * 2);
    EXPECT_EQ(DecodeAuthData(EncodeAuthData(all)), all);
}

TEST(AuthData, UndecodableValuesGiveEmptyCredentials)
{
    // These are an odd length, lower-case hex, a non-hex digit, a leading space, and non-hex
    // pairs. Each fails to decode and gives empty credentials.
    for (const char* stored : {"9F9E9", "9f9e9d", "9F9E9G", " 9F9E9D", "ZZ", "9F-E"}) {
        EXPECT_FALSE(DecodeAuthData(stored)) << stored;
        const Credentials c = ReadAuthData(stored);
        EXPECT_EQ(c.User, "");
        EXPECT_EQ(c.Password, "");
    }
    // Decodable but no packet: also empty.
    EXPECT_EQ(ReadAuthData(EncodeAuthData("USERNAME=x")).User, "");
}

TEST(AuthData, CredentialsWithPacketCharactersRoundTrip)
{
    // Commas, parentheses, an equals sign and non-ASCII bytes in a user or password survive being
    // packed into the packet and encoded.
    for (const Credentials& c : {Credentials{"tech", "s3cret"}, Credentials{"a,b(c)d", "pq);r="},
                                 Credentials{"", "only-password"}, Credentials{"\xe9t\xe9", ""}}) {
        const Credentials back = ReadAuthData(EncodeAuthData(AuthDataPacket(c)));
        EXPECT_EQ(back.User, c.User);
        EXPECT_EQ(back.Password, c.Password);
    }
}

// Members are built in declaration order: the folder first, then the file path inside it, then the
// options on that path.
class Options : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_file = m_folder.File("qvs.ini");
    QVSOptions m_options{m_file};
};

TEST_F(Options, NoFileReadsTheDefaults)
{
    const ProxyOptions read = m_options.Read();
    EXPECT_FALSE(read.Http.Enabled || read.Http.BasicAuth || read.Ftp.Enabled || read.Ftp.FirewallLogon);
    EXPECT_EQ(read.Http.Server + read.Http.User + read.Http.Password, "");
    EXPECT_EQ(read.Ftp.Server + read.Ftp.User + read.Ftp.Password, "");
    EXPECT_EQ(read.Http.Port, 0);
    EXPECT_EQ(read.Ftp.Port, 0);
    // The FTP method defaults to 1, not 0.
    EXPECT_EQ(read.Ftp.Method, 1);
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "reading creates nothing";
}

// The desktop has a section of its own: the proxy sections stay exactly as they were.
TEST_F(Options, DesktopRoundTripLeavesTheProxySectionsAlone)
{
    WriteBytes(m_file, "[PROXYHTTP]\r\nENABLED=1\r\nSERVER=proxy.lan\r\n\r\n[PROXYFTP]\r\nMETHOD=3\r\n");
    const std::string before = ReadBytes(m_file);
    DesktopState state;
    state.Geometry = "AdnQywADAAA=";
    state.Folder = "/home/tech/plant";
    // Eight files are added and then 5 again. The list keeps six, newest first, and 5 moves to the
    // front without a second copy, so 1 and 2 drop out.
    for (int i = 1; i <= 8; ++i)
        state.AddRecentFile("/home/tech/plant/" + std::to_string(i) + ".kvr");
    state.AddRecentFile("/home/tech/plant/5.kvr");  // again: first, and listed once
    state.SearchAtStartup = true;
    ASSERT_TRUE(m_options.WriteDesktop(state));
    // The existing bytes stay as the file's prefix, and the desktop section is added after them.
    EXPECT_EQ(ReadBytes(m_file).substr(0, before.size()), before);

    const DesktopState read = m_options.ReadDesktop();
    EXPECT_EQ(read.Geometry, state.Geometry);
    EXPECT_EQ(read.Folder, state.Folder);
    EXPECT_TRUE(read.SearchAtStartup);
    EXPECT_FALSE(DesktopState().SearchAtStartup);  // off unless the user asks
    EXPECT_EQ(read.RecentFiles, (std::vector<std::string>{"/home/tech/plant/5.kvr", "/home/tech/plant/8.kvr",
                                                           "/home/tech/plant/7.kvr", "/home/tech/plant/6.kvr",
                                                           "/home/tech/plant/4.kvr", "/home/tech/plant/3.kvr"}));
    EXPECT_EQ(m_options.Read().Http.Server, "proxy.lan");
    EXPECT_EQ(m_options.Read().Ftp.Method, 3);
}

// The history window's safety net is off until turned on, and the main window's desktop writes,
// which know nothing of it, leave it as the history window stored it.
TEST_F(Options, KeepBeforeSendSurvivesDesktopWrites)
{
    EXPECT_FALSE(m_options.ReadKeepBeforeSend());
    ASSERT_TRUE(m_options.WriteKeepBeforeSend(true));
    DesktopState state;
    state.Folder = "/home/tech/plant";
    ASSERT_TRUE(m_options.WriteDesktop(state));
    EXPECT_TRUE(m_options.ReadKeepBeforeSend());
    EXPECT_EQ(m_options.ReadDesktop().Folder, state.Folder);
    ASSERT_TRUE(m_options.WriteKeepBeforeSend(false));
    EXPECT_FALSE(m_options.ReadKeepBeforeSend());
    EXPECT_EQ(m_options.ReadDesktop().Folder, state.Folder);
}

TEST_F(Options, WritingInTheDialogsOrderGivesThisFile)
{
    ProxyOptions settings;
    settings.Http = {true, "proxy.example.com", 3128, true, "ab", "c"};
    settings.Ftp.Method = 4;
    ASSERT_TRUE(m_options.Write(settings));
    const std::string authData = EncodeAuthData("AUTHDATA(USERNAME=ab,PASSWORD=c,);");
    const std::string emptyAuthData = EncodeAuthData("AUTHDATA(USERNAME=,PASSWORD=,);");
    // Both sections are always written in full, HTTP before FTP, each followed by a blank line.
    // The FTP section gets an encoded packet even when its user and password are empty.
    EXPECT_EQ(ReadBytes(m_file), "[PROXYHTTP]\r\nENABLED=1\r\nSERVER=proxy.example.com\r\nPORT=3128\r\n"
                                 "AUTH=1\r\nAUTHDATA=" + authData + "\r\n\r\n"
                                 "[PROXYFTP]\r\nENABLED=0\r\nSERVER=\r\nPORT=0\r\nMETHOD=4\r\nAUTH=0\r\n"
                                 "AUTHDATA=" + emptyAuthData + "\r\n\r\n");
    const HttpProxyOptions http = m_options.HttpProxy();
    EXPECT_TRUE(http.Enabled);
    EXPECT_EQ(http.Server, "proxy.example.com");
    EXPECT_EQ(http.Port, 3128);
    EXPECT_TRUE(http.BasicAuth);
    EXPECT_EQ(http.User, "ab");
    EXPECT_EQ(http.Password, "c");
}

TEST_F(Options, EachSectionKeepsItsOwnCredentials)
{
    ProxyOptions settings;
    settings.Ftp.User = "fw-user";
    settings.Ftp.Password = "pw";
    ASSERT_TRUE(m_options.Write(settings));
    const ProxyOptions read = m_options.Read();
    EXPECT_EQ(read.Ftp.User, "fw-user");
    EXPECT_EQ(read.Ftp.Password, "pw");
    EXPECT_EQ(read.Http.User, "");
    EXPECT_EQ(read.Http.Password, "");
}

TEST_F(Options, NothingIsCached)
{
    // Two instances on one file see each other's writes at once.
    QVSOptions other(m_file);
    ProxyOptions settings;
    settings.Http.Server = "one";
    ASSERT_TRUE(m_options.Write(settings));
    EXPECT_EQ(other.Read().Http.Server, "one");
    settings.Http.Server = "two";
    ASSERT_TRUE(other.Write(settings));
    EXPECT_EQ(m_options.Read().Http.Server, "two");
}

TEST_F(Options, BadValuesReadAsDefaults)
{
    // Here "yes" reads as off, "80x" as port 0, AUTH=2 as on, lower-case hex as no user and an
    // empty method as 1. The lower-case section name is still found.
    WriteBytes(m_file, "[proxyhttp]\nENABLED=yes\nPORT=80x\nAUTH=2\nAUTHDATA=9f9e9d\n[PROXYFTP]\nMETHOD=\n");
    const ProxyOptions read = m_options.Read();
    EXPECT_FALSE(read.Http.Enabled);
    EXPECT_EQ(read.Http.Port, 0);
    EXPECT_TRUE(read.Http.BasicAuth);
    EXPECT_EQ(read.Http.User, "");
    EXPECT_EQ(read.Ftp.Method, 1);
}

TEST_F(Options, OtherSectionsAndEntriesStay)
{
    WriteBytes(m_file, "[LAB]\r\nNOTE=keep me\r\n[PROXYHTTP]\r\nEXTRA=1\r\nSERVER=old\r\n");
    ProxyOptions settings;
    settings.Http.Server = "new";
    ASSERT_TRUE(m_options.Write(settings));
    const std::string text = ReadBytes(m_file);
    // The unknown section and entry stay where they were. A blank line now separates the sections,
    // and the new SERVER replaces the old one in place.
    EXPECT_EQ(text.rfind("[LAB]\r\nNOTE=keep me\r\n\r\n[PROXYHTTP]\r\nEXTRA=1\r\nSERVER=new\r\n", 0), 0u) << text;
}

TEST_F(Options, FileIsForItsOwnerOnly)
{
    WriteBytes(m_file, "[PROXYHTTP]\r\n");
    ::chmod(m_file.c_str(), 0644);
    ProxyOptions settings;
    settings.Http.Password = "secret";
    ASSERT_TRUE(m_options.Write(settings));
    struct stat info {};
    ASSERT_EQ(::stat(m_file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The subfolder does not exist yet; Write creates it, and the new file is 0600 as well.
    const std::string fresh = m_folder.File("sub/qvs.ini");
    ASSERT_TRUE(QVSOptions(fresh).Write(settings));
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Options, AnUnreadableFileIsNeverOverwritten)
{
    // The path cannot be read as a file, so the write fails, its error names the path, and the
    // folder stays.
    std::filesystem::create_directory(m_file);  // a folder where the file should be
    ProxyOptions settings;
    settings.Http.Server = "x";
    const QVSOptions::WriteResult result = m_options.Write(settings);
    EXPECT_FALSE(result);
    EXPECT_NE(result.Error.find(m_file), std::string::npos) << result.Error;
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
    EXPECT_EQ(m_options.Read().Http.Server, "");
}

// The settings on disk before the killed or failing write.
ProxyOptions OldSettings()
{
    ProxyOptions settings;
    settings.Http.Server = "old-proxy";
    return settings;
}

// Settings different from the file's in every entry, so a part of them would show.
ProxyOptions NewSettings()
{
    ProxyOptions settings;
    settings.Http = {true, std::string(300, 'h'), 8080, true, "tech", "secret"};
    settings.Ftp.Enabled = true;
    settings.Ftp.Server = std::string(300, 'f');
    settings.Ftp.Port = 2121;
    settings.Ftp.User = "ftpuser";
    return settings;
}

TEST_F(Options, AWriteKilledMidwayOrBeforeTheRenameLeavesTheOldFile)
{
    ASSERT_TRUE(m_options.Write(OldSettings()));
    const std::string old = ReadBytes(m_file);
    // The writer is killed after 0 bytes, after 200 bytes (inside the new content), and after 1
    // MiB, more than the whole file, which is a kill before the rename. In every case the file
    // must stay byte for byte as it was.
    for (const std::size_t killAfter : {std::size_t{0}, std::size_t{200}, std::size_t{1} << 20}) {
        const int status = test::RunInChild([&] {
            // The killing writer is installed only inside the child, so the last Write after the
            // loop uses the normal writer.
            m_options.SetFileWriter(test::KillingWriter(killAfter));
            m_options.Write(NewSettings());
            return 3;
        });
        ASSERT_TRUE(test::KilledBySigkill(status)) << status;
        EXPECT_EQ(ReadBytes(m_file), old) << "killed after " << killAfter << " bytes";
    }
    ASSERT_TRUE(m_options.Write(NewSettings()));
    EXPECT_EQ(m_options.Read().Ftp.Server, std::string(300, 'f'));
}

TEST_F(Options, AFullDiskKeepsTheOldFile)
{
    // The disk is 16 KiB. Each non-zero return names the step that failed, and a missing right to
    // mount skips the test.
    const int code = test::RunOnSmallDisk(m_folder.Path(), 16 * 1024, [&] {
        if (!m_options.Write(OldSettings())) return 10;
        const std::string old = ReadBytes(m_file);
        if (!test::FillDisk(m_folder.Path())) return 11;
        const QVSOptions::WriteResult result = m_options.Write(NewSettings());
        if (result || result.Error.find(m_file) == std::string::npos) return 12;
        if (ReadBytes(m_file) != old) return 13;
        if (m_options.Read().Http.Server != "old-proxy") return 14;
        return 0;
    });
    if (WIFEXITED(code) && WEXITSTATUS(code) == test::kNoMountRights)
        GTEST_SKIP() << "no rights to mount a small file system here";
    ASSERT_TRUE(WIFEXITED(code)) << code;
    EXPECT_EQ(WEXITSTATUS(code), 0);
}

TEST_F(Options, CredentialsBeyondTheStoredLimitAreRefused)
{
    ProxyOptions settings;
    settings.Http.User = "tech";
    ASSERT_TRUE(m_options.Write(settings));
    settings.Http.Password = std::string(1000, 'p');
    // A 1000-byte password is refused and the stored file keeps user "tech" with no password; 900
    // bytes still fit.
    EXPECT_FALSE(m_options.Write(settings));
    EXPECT_EQ(m_options.Read().Http.User, "tech");
    EXPECT_EQ(m_options.Read().Http.Password, "");
    settings.Http.Password = std::string(900, 'p');
    EXPECT_TRUE(m_options.Write(settings));
}

TEST_F(Options, ASlashWouldNotSurviveSoItIsRefused)
{
    ProxyOptions settings;
    settings.Http.User = "tech";
    settings.Http.Password = "old";
    ASSERT_TRUE(m_options.Write(settings));
    // A "/" in any user or password field of either section is refused with this fixed text, and
    // the stored values stay.
    settings.Http.Password = "new/pw";
    const QVSOptions::WriteResult result = m_options.Write(settings);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, "The proxy user name and password cannot contain the character \"/\".");
    EXPECT_EQ(m_options.Read().Http.Password, "old");
    settings.Http.Password = "old";
    settings.Ftp.User = "dom/user";
    EXPECT_FALSE(m_options.Write(settings));
}

TEST(OptionsLocation, BesideTheExecutableWhenItsFolderIsWritable)
{
    TempFolder exe;
    TempFolder user;
    EXPECT_EQ(QVSOptions::DefaultFileName(exe.Path(), user.Path()), exe.File("qvs.ini"));
    // A folder that does not exist counts as not writable, so the user folder is used.
    EXPECT_EQ(QVSOptions::DefaultFileName(exe.Path() + "/missing", user.Path()), user.File("qvs.ini"));
}

TEST(OptionsLocation, InTheUserFolderWhenTheExecutablesFolderIsReadOnly)
{
    // Root ignores the 0555 mode, so the fallback could not be observed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to any folder, so a read-only folder cannot be shown here";
    TempFolder exe;
    TempFolder user;
    ::chmod(exe.Path().c_str(), 0555);
    EXPECT_EQ(QVSOptions::DefaultFileName(exe.Path(), user.Path()), user.File("qvs.ini"));
}

TEST(OptionsLocation, AnInstalledProgramAlwaysUsesTheUserFolder)
{
    TempFolder user;
    // Root may write to these folders; the package's folders must stay untouched all the same.
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/opt/qvs/bin", "/usr/bin/../bin"})
        EXPECT_EQ(QVSOptions::DefaultFileName(folder, user.Path()), user.File("qvs.ini")) << folder;
}

TEST(OptionsLocation, QvsAndQvsctlShareTheUserFolder)
{
    const QString name = QCoreApplication::applicationName();
    // The name is changed and then restored, so the other tests in this process see their usual
    // application name.
    QCoreApplication::setApplicationName("Kavro Configuration Manager");
    const std::string fromQvs = QVSOptions::UserConfigFolder();
    QCoreApplication::setApplicationName("qvsctl");
    const std::string fromQvsctl = QVSOptions::UserConfigFolder();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(fromQvs, fromQvsctl);
    EXPECT_EQ(QFileInfo(QString::fromStdString(fromQvs)).fileName().toStdString(), "qvs");
}

TEST(OptionsLocation, SystemPrefixesAreWholeFolderNames)
{
    // A prefix matches only whole folder names after ".." is resolved: "/usrbuild" and
    // "/usr/../home/tech" do not match. A system name deeper in the path, as in
    // "/var/tmp/usr/bin", does not count, and neither does the empty path.
    const struct {
        const char* folder;
        bool system;
    } cases[] = {
        {"/usr", true},           {"/usr/", true},           {"/usr/local/bin", true},
        {"/opt", true},           {"/opt/qvs/bin", true},    {"/usr/bin/../lib", true},
        {"/usrbuild/bin", false}, {"/optional/bin", false},  {"/home/tech/qvs/build", false},
        {"/usr/../home/tech", false}, {"/var/tmp/usr/bin", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVSOptions::IsUnderSystemPrefix(c.folder), c.system) << c.folder;
}

}  // namespace
}  // namespace qvs
