#pragma once

#include "auth_data.h"
#include "desktop_state.h"
#include "ini_store.h"
#include "proxy_options.h"

#include <string>

namespace qvs {

// The application's settings in qvs.ini, sections "PROXYHTTP", "PROXYFTP" and "DESKTOP". Every
// read opens the file and reads all its values; every write reads the file, changes its values
// and writes the whole file back at once (atomically, readable by its owner only, as it holds
// credentials). Nothing is cached, so a change is seen by the next read anywhere.
class QVSOptions {
public:
    using WriteResult = IniSaveResult;

    explicit QVSOptions(std::string fileName) : m_fileName(std::move(fileName)) {}

    // The qvs.ini of this executable: in the user's configuration folder for an installed
    // program (one under a system prefix); for any other, in its folder when that folder (or
    // the file) can be written, otherwise in the user's configuration folder.
    static std::string DefaultFileName(const std::string& executableFolder,
                                       const std::string& userConfigFolder);
    // True for /usr, /opt and every folder below them (/usr/local/bin, /opt/qvs/bin).
    static bool IsUnderSystemPrefix(const std::string& folder);
    static std::string ApplicationFileName();  // for the running program
    // The user's configuration folder, the same for qvs and qvsctl: ~/.config/qvs.
    static std::string UserConfigFolder();

    const std::string& FileName() const { return m_fileName; }
    // Writes of the file go through this writer (tests make it fail); empty for the normal one.
    void SetFileWriter(IniWriteFunction writer) { m_writer = std::move(writer); }

    // What SinchronizeOptions hands the remote HTTP client.
    HttpProxyOptions HttpProxy() const;

    // Every setting from one reading of the file.
    ProxyOptions Read() const;
    // The same from the file's text already loaded (what Read does once it has the file).
    static ProxyOptions ReadFrom(const IniStore& store);
    // Every setting in one write of the file, in the order the options dialog stores them;
    // credentials that cannot be stored are refused before anything is written.
    WriteResult Write(const ProxyOptions& settings);

    // The main window as the user left it, section "DESKTOP".
    DesktopState ReadDesktop() const;
    WriteResult WriteDesktop(const DesktopState& state);
    // The history window's safety net (read the gateway's configuration before each send), in
    // "DESKTOP" too but written on its own, so the main window's desktop writes leave it alone.
    bool ReadKeepBeforeSend() const;
    WriteResult WriteKeepBeforeSend(bool on);

private:
    IniStore Load() const;
    template <typename Change>
    WriteResult Write(Change change) const;
    // The AUTHDATA value of the credentials, or why they cannot be stored.
    static WriteResult EncodeCredentials(const Credentials& credentials, std::string& encoded);

    std::string m_fileName;
    IniWriteFunction m_writer;
};

}  // namespace qvs
