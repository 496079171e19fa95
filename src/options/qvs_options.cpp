/*
 * Maps ProxyOptions and DesktopState onto the PROXYHTTP, PROXYFTP and DESKTOP sections of one
 * IniStore file. Each public read loads the whole file afresh through Load. Each public write goes
 * through the private Write template: it loads the file, lets a lambda change only its own keys,
 * makes a missing folder owner-only and saves with FileAccess::OwnerOnly, so keys other writers
 * own survive. Credentials are checked and encoded by EncodeCredentials before any file work
 * starts. DefaultFileName and its helpers pick which file all of this uses.
 */
#include "qvs_options.h"

#include "options_texts.h"
#include "text_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qvs {

namespace {

enum class ProxyKind { HTTP, FTP };

const char* Section(ProxyKind kind)
{
    return kind == ProxyKind::HTTP ? "PROXYHTTP" : "PROXYFTP";
}

constexpr const char* kEnabled = "ENABLED";
constexpr const char* kServer = "SERVER";
constexpr const char* kPort = "PORT";
constexpr const char* kAuth = "AUTH";
constexpr const char* kAuthData = "AUTHDATA";
constexpr const char* kMethod = "METHOD";
constexpr const char* kIniName = "qvs.ini";

// access() tests write permission for the process's real user, so a path that does not exist is
// reported as not writable.
bool Writable(const std::string& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

// Where an installed package puts its programs; /usr/local lies under /usr.
constexpr const char* kSystemPrefixes[] = {"/usr", "/opt"};

}  // namespace

// cleanPath first folds "." and ".." and trailing slashes, so "/opt/qvs/bin/" becomes
// "/opt/qvs/bin" and matches. Requiring the '/' after the prefix keeps "/usrdata" from counting as
// under "/usr".
bool QVSOptions::IsUnderSystemPrefix(const std::string& folder)
{
    const QString clean = QDir::cleanPath(QString::fromStdString(folder));
    for (const char* prefix : kSystemPrefixes) {
        const QString root = QString::fromLatin1(prefix);
        if (clean == root || clean.startsWith(root + '/'))
            return true;
    }
    return false;
}

// Example: an executable in /home/u/qvs whose folder is writable and holds no qvs.ini gets
// /home/u/qvs/qvs.ini. If that file exists but is read-only, or the folder is not writable, the
// user folder's file is used instead.
std::string QVSOptions::DefaultFileName(const std::string& executableFolder,
                                        const std::string& userConfigFolder)
{
    const std::string inUserFolder =
        QDir(QString::fromStdString(userConfigFolder)).filePath(kIniName).toStdString();
    // An installed program run as root could write there; the package's files stay untouched.
    if (IsUnderSystemPrefix(executableFolder))
        return inUserFolder;
    const std::string beside = QDir(QString::fromStdString(executableFolder))
                                   .filePath(kIniName)
                                   .toStdString();
    // A missing file only needs the folder to be writable, while an existing one must also be
    // writable itself.
    const bool exists = ::access(beside.c_str(), F_OK) == 0;
    // An atomic write puts a new file next to the old one, so the folder must be writable.
    if (Writable(executableFolder) && (!exists || Writable(beside)))
        return beside;
    return inUserFolder;
}

std::string QVSOptions::UserConfigFolder()
{
    // Not the application's own folder: qvs and qvsctl have different application names
    // and must read the same proxies.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("qvs")
        .toStdString();
}

std::string QVSOptions::ApplicationFileName()
{
    return DefaultFileName(QCoreApplication::applicationDirPath().toStdString(), UserConfigFolder());
}

IniStore QVSOptions::Load() const
{
    IniStore store;
    store.Load(m_fileName);  // a file that cannot be read reads as defaults
    return store;
}

template <typename Change>
QVSOptions::WriteResult QVSOptions::Write(Change change) const
{
    // Unlike Load, a file that exists but cannot be read refuses the write. This keeps defaults
    // from being saved over settings that were only unreadable.
    IniStore store;
    if (!store.Load(m_fileName))
        return {false, FormatText(options_texts::kOptionsUnreadable, m_fileName)};
    change(store);
    const QString folder = QFileInfo(QString::fromStdString(m_fileName)).absolutePath();
    // The mode is set only on a folder this call created, so the permissions of an existing folder
    // stay as they are.
    if (!QDir().exists(folder) && QDir().mkpath(folder))
        ::chmod(folder.toLocal8Bit().constData(), S_IRWXU);
    // A writer set through SetFileWriter replaces the normal save. Both paths receive the same
    // name and access mode.
    return m_writer ? store.SaveWith(m_fileName, FileAccess::OwnerOnly, m_writer)
                    : store.Save(m_fileName, FileAccess::OwnerOnly);
}

QVSOptions::WriteResult QVSOptions::EncodeCredentials(const Credentials& credentials, std::string& encoded)
{
    // A slash in either field is refused, because the stored packet has no escape for it.
    if (credentials.User.find('/') != std::string::npos
        || credentials.Password.find('/') != std::string::npos)
        return {false, options_texts::kCredentialsWithSlash};
    // The size limit is applied to the packet before encoding. encoded is left untouched whenever
    // the credentials are refused.
    const std::string packet = AuthDataPacket(credentials);
    if (packet.size() > kMaxAuthDataPacket)
        return {false, options_texts::kCredentialsTooLong};
    encoded = EncodeAuthData(packet);
    return {true, {}};
}

HttpProxyOptions QVSOptions::HttpProxy() const
{
    return Read().Http;  // one load for the whole set, so the client never sees half of a change
}

ProxyOptions QVSOptions::Read() const
{
    return ReadFrom(Load());
}

// Missing keys give a disabled proxy with an empty server and port 0, and FTP method 1. In the FTP
// section the AUTH key carries FirewallLogon, not BasicAuth.
ProxyOptions QVSOptions::ReadFrom(const IniStore& store)
{
    ProxyOptions settings;
    const char* http = Section(ProxyKind::HTTP);
    settings.Http.Enabled = store.ReadBool(http, kEnabled, false);
    settings.Http.Server = store.ReadString(http, kServer, "");
    settings.Http.Port = store.ReadInteger(http, kPort, 0);
    settings.Http.BasicAuth = store.ReadBool(http, kAuth, false);
    const Credentials httpCredentials = ReadAuthData(store.ReadString(http, kAuthData, ""));
    settings.Http.User = httpCredentials.User;
    settings.Http.Password = httpCredentials.Password;
    const char* ftp = Section(ProxyKind::FTP);
    settings.Ftp.Enabled = store.ReadBool(ftp, kEnabled, false);
    settings.Ftp.Server = store.ReadString(ftp, kServer, "");
    settings.Ftp.Port = store.ReadInteger(ftp, kPort, 0);
    settings.Ftp.Method = store.ReadInteger(ftp, kMethod, 1);
    settings.Ftp.FirewallLogon = store.ReadBool(ftp, kAuth, false);
    const Credentials ftpCredentials = ReadAuthData(store.ReadString(ftp, kAuthData, ""));
    settings.Ftp.User = ftpCredentials.User;
    settings.Ftp.Password = ftpCredentials.Password;
    return settings;
}

QVSOptions::WriteResult QVSOptions::Write(const ProxyOptions& settings)
{
    // Both credential pairs are encoded before anything is written. A refused FTP pair therefore
    // leaves the HTTP settings in the file unchanged as well.
    std::string httpAuthData, ftpAuthData;
    if (WriteResult refused = EncodeCredentials({settings.Http.User, settings.Http.Password}, httpAuthData); !refused)
        return refused;
    if (WriteResult refused = EncodeCredentials({settings.Ftp.User, settings.Ftp.Password}, ftpAuthData); !refused)
        return refused;
    return Write([&](IniStore& s) {
        const char* http = Section(ProxyKind::HTTP);
        s.WriteBool(http, kEnabled, settings.Http.Enabled);
        s.WriteString(http, kServer, settings.Http.Server);
        s.WriteInteger(http, kPort, settings.Http.Port);
        s.WriteBool(http, kAuth, settings.Http.BasicAuth);
        s.WriteString(http, kAuthData, httpAuthData);
        const char* ftp = Section(ProxyKind::FTP);
        s.WriteBool(ftp, kEnabled, settings.Ftp.Enabled);
        s.WriteString(ftp, kServer, settings.Ftp.Server);
        s.WriteInteger(ftp, kPort, settings.Ftp.Port);
        s.WriteInteger(ftp, kMethod, settings.Ftp.Method);
        s.WriteBool(ftp, kAuth, settings.Ftp.FirewallLogon);
        s.WriteString(ftp, kAuthData, ftpAuthData);
    });
}

namespace {

constexpr const char* kDesktop = "DESKTOP";

// Keys count from one: index 0 gives "RECENT1".
std::string RecentKey(size_t index)
{
    return "RECENT" + std::to_string(index + 1);
}

}  // namespace

DesktopState QVSOptions::ReadDesktop() const
{
    const IniStore store = Load();
    DesktopState state;
    state.Geometry = store.ReadString(kDesktop, "GEOMETRY", "");
    state.Splitter = store.ReadString(kDesktop, "SPLITTER", "");
    state.Folder = store.ReadString(kDesktop, "FOLDER", "");
    // Empty entries are skipped, so gaps in the file close up and the list keeps its order. At
    // most kRecentFiles entries are read.
    for (size_t i = 0; i < DesktopState::kRecentFiles; ++i)
        if (std::string path = store.ReadString(kDesktop, RecentKey(i), ""); !path.empty())
            state.RecentFiles.push_back(std::move(path));
    state.SearchAtStartup = store.ReadBool(kDesktop, "SEARCHATSTARTUP", false);
    return state;
}

QVSOptions::WriteResult QVSOptions::WriteDesktop(const DesktopState& state)
{
    return Write([&](IniStore& s) {
        s.WriteString(kDesktop, "GEOMETRY", state.Geometry);
        s.WriteString(kDesktop, "SPLITTER", state.Splitter);
        s.WriteString(kDesktop, "FOLDER", state.Folder);
        // All kRecentFiles keys are written, blank beyond the list's end. A shorter list therefore
        // clears entries left by a longer one.
        for (size_t i = 0; i < DesktopState::kRecentFiles; ++i)
            s.WriteString(kDesktop, RecentKey(i), i < state.RecentFiles.size() ? state.RecentFiles[i] : "");
        s.WriteBool(kDesktop, "SEARCHATSTARTUP", state.SearchAtStartup);
    });
}

bool QVSOptions::ReadKeepBeforeSend() const
{
    // A missing key, or an unreadable file, reads as off.
    return Load().ReadBool(kDesktop, "KEEPBEFORESEND", false);
}

QVSOptions::WriteResult QVSOptions::WriteKeepBeforeSend(bool on)
{
    return Write([&](IniStore& s) { s.WriteBool(kDesktop, "KEEPBEFORESEND", on); });
}

}  // namespace qvs
