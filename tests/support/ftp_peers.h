#pragma once

#include "loopback_ports.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace qvs::test {

// A daemon of Debian's on a free loopback port for as long as the object lives: started, ready
// once its port accepts a connection (bounded), always stopped.
class LoopbackDaemon {
public:
    ~LoopbackDaemon() { Stop(); }

    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    QString Error() const { return m_error; }

    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

protected:
    LoopbackDaemon() : m_port(FreeLoopbackPort()) {}

    void Start(const QString& program, const QStringList& arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            m_error = program + ": " + m_process.errorString();
            return;
        }
        for (int attempt = 0; attempt < 500 && m_process.state() == QProcess::Running; ++attempt) {
            if (AcceptsOnLoopback(m_port)) {
                m_ready = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_error = program + " did not accept connections on port " + QString::number(m_port);
    }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port;
    bool m_ready = false;
    QString m_error;
};

// Debian's vsftpd in active mode with one virtual user: its password is checked by
// pam_userdb from a database in the temporary folder, which a private mount namespace puts in
// place of /etc/pam.d/vsftpd for this server alone. Files land in Root(). Needs root, as tests
// run.
class VsftpdProcess : public LoopbackDaemon {
public:
    VsftpdProcess(const std::string& user, const std::string& password)
    {
        ::mkdir(Path("root").c_str(), 0755);
        ::mkdir(Path("empty").c_str(), 0755);
        QProcess load;
        load.start("db_load", {"-T", "-t", "hash", QString::fromStdString(Path("users.db"))});
        load.waitForStarted(5000);
        load.write(QByteArray::fromStdString(user + "\n" + password + "\n"));
        load.closeWriteChannel();
        if (!load.waitForFinished(10000) || load.exitCode() != 0) {
            m_error = "db_load failed: " + load.readAllStandardError();
            return;
        }
        std::ofstream(Path("pam.conf")) << "auth required pam_userdb.so db=" << Path("users") << " crypt=none\n"
                                        << "account required pam_permit.so\n";
        std::ofstream(Path("vsftpd.conf"))
            << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << m_port << "\n"
            << "background=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
            << "guest_enable=YES\nguest_username=root\nvirtual_use_local_privs=YES\n"
            << "local_root=" << Root() << "\nsecure_chroot_dir=" << Path("empty") << "\n"
            << "pam_service_name=vsftpd\ncheck_shell=NO\nuserlist_enable=NO\nseccomp_sandbox=NO\n"
            << "port_enable=YES\nconnect_from_port_20=NO\npasv_enable=NO\nasync_abor_enable=YES\n"
            << "delay_failed_login=0\nxferlog_enable=NO\nmax_clients=8\n";
        Start("unshare", {"-m", "--propagation", "private", "sh", "-c",
                          QString::fromStdString("mount --bind " + Path("pam.conf")
                                                 + " /etc/pam.d/vsftpd && exec vsftpd " + Path("vsftpd.conf"))});
    }

    std::string Root() const { return Path("root"); }
};

// Debian's ftp-proxy: a client logs on as "user@host:port" and is passed on to that server.
class FtpProxyProcess : public LoopbackDaemon {
public:
    FtpProxyProcess()
    {
        std::ofstream(Path("ftp-proxy.conf"))
            << "[-Global-]\nServerType standalone\nListen 127.0.0.1\nPort " << m_port << "\n"
            << "AllowMagicUser yes\nUser root\nGroup root\nMaxClients 8\n"
            << "LogDestination " << Path("ftp-proxy.log") << "\nPidFile " << Path("ftp-proxy.pid") << "\n";
        Start("ftp-proxy", {"-d", "-n", "-f", QString::fromStdString(Path("ftp-proxy.conf"))});
    }

    std::string Log() const
    {
        std::ifstream in(Path("ftp-proxy.log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace qvs::test
