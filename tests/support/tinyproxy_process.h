/*
 * Runs tinyproxy as a child process on a free loopback port, requiring basic authentication, for
 * as long as the object lives. The constructor writes a config file into a temporary folder,
 * starts the proxy in the foreground and polls the port until it accepts a connection. Ready
 * reports whether that happened within the bounds, and the destructor stops the process.
 */
#pragma once

#include "loopback_ports.h"

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace qvs::test {

// Debian's tinyproxy on a free loopback port, with basic authentication, for as long as the
// object lives.
class TinyproxyProcess {
public:
    TinyproxyProcess(const std::string& user, const std::string& password)
    {
        m_port = FreeLoopbackPort();
        const std::string conf = m_dir.filePath("tinyproxy.conf").toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before tinyproxy reads the file.
        std::ofstream(conf) << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 20\n"
                            << "MaxClients 8\nAllow 127.0.0.1\nLogLevel Critical\n"
                            << "DisableViaHeader Yes\n"
                            << "BasicAuth " << user << " " << password << "\n";
        m_process.setProgram("tinyproxy");
        m_process.setArguments({"-d", "-c", QString::fromStdString(conf)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        // Ready when it accepts a connection; bounded.
        for (int attempt = 0; attempt < 500 && m_process.state() == QProcess::Running; ++attempt) {
            if (AcceptsOnLoopback(m_port)) {
                m_ready = true;
                break;
            }
            // At most 500 tries 10 ms apart, about five seconds, ending early if the process
            // exits.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    ~TinyproxyProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_ready = false;
};

}  // namespace qvs::test
