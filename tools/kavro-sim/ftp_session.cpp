/*
 * Runs one FTP control connection for a simulated gateway. Each line from the client is cleaned,
 * journalled and checked against the control-connection faults, then dispatched as a command, and
 * the reply goes back on the same socket. A transfer is set up by PORT/EPRT (active) or PASV/EPSV
 * (passive), started by LIST, NLST, RETR or STOR, and runs on a separate data socket whose
 * progress is held in m_transfer, m_data, m_payload and m_moved. Pump sends and ReadStored
 * receives, driven either by socket signals or, under a rate fault, by the m_pace timer.
 * FinishTransfer and DropData are the two ways the data side is torn down, and an uploaded package
 * replaces the gateway's site only when the upload completes.
 */
#include "ftp_session.h"

#include "plant_model.h"

#include <QDateTime>
#include <QLocale>

namespace qvs::sim {

namespace {

// This is the only file name that is listed, sized, served or accepted for upload.
const QByteArray kSiteName = "userpage.kwp";
// This is the pace timer's tick. Under a rate fault each tick moves Number*100/1000 bytes, and at
// least 1; for example, rate=50 gives 5 bytes per tick, or 50 bytes a second.
constexpr int kPaceMs = 100;

// Telnet IAC sequences (sent ahead of ABOR) and other control bytes are dropped.
QByteArray Printable(const QByteArray& line)
{
    QByteArray clean;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes 0x20 to 0x7e are kept, so tabs and every byte above 0x7e are removed as well.
        if (byte >= 0x20 && byte < 0x7f)
            clean += c;
    }
    return clean;
}

}  // namespace

FtpSession::FtpSession(SimServices services, Gateway& gateway, QTcpSocket* control, QObject* parent)
    : QObject(parent), m_services(services), m_gateway(gateway), m_control(control)
{
    // The session owns the control socket from here on, so deleting the session deletes the socket
    // too.
    control->setParent(this);
    connect(control, &QTcpSocket::readyRead, this, &FtpSession::ReadControl);
    // On disconnect, the data side is torn down first and the session then deletes itself, which
    // also lowers the server's session count.
    connect(control, &QTcpSocket::disconnected, this, [this] {
        DropData();
        deleteLater();
    });
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    // The idle timeout never fires during a transfer: it restarts itself while m_transfer is set,
    // and ReadControl restarts it on any input.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_transfer != Transfer::None) {
            m_idle.start();
            return;
        }
        Reply("421 Timeout, closing control connection.");
        if (m_control)
            m_control->disconnectFromHost();
    });
    m_idle.start();
    m_dataWait.setSingleShot(true);
    // StartTransfer arms this timer. If no data socket has been attached when it expires, the
    // transfer is cancelled with a 425 reply.
    connect(&m_dataWait, &QTimer::timeout, this, [this] {
        if (m_transfer != Transfer::None && !m_data) {
            m_transfer = Transfer::None;
            DropData();
            Reply("425 Can't open data connection.");
        }
    });
    m_pace.setInterval(kPaceMs);
    // This timer runs only under a rate fault. Each tick moves one slice, reading for STOR and
    // writing for every other transfer.
    connect(&m_pace, &QTimer::timeout, this, [this] {
        if (m_transfer == Transfer::Store)
            ReadStored();
        else
            Pump();
    });
    Reply("220 Kavro FTP server ready.");
}

void FtpSession::Reply(const QByteArray& line)
{
    // Replies are dropped silently once the control socket is gone or no longer connected, so
    // callers may reply after an abort.
    if (m_control && m_control->state() == QAbstractSocket::ConnectedState)
        m_control->write(line + "\r\n");
}

void FtpSession::Record(const QByteArray& line)
{
    Journal::Entry entry;
    entry.Transport = "ftp";
    entry.Gateway = QString::fromStdString(m_gateway.Mac);
    // The journal entry carries the control connection's peer and local address and port, and the
    // line as it was after cleaning.
    entry.Peer = m_control->peerAddress().toString() + ":" + QString::number(m_control->peerPort());
    entry.Endpoint = m_control->localAddress().toString() + ":" + QString::number(m_control->localPort());
    entry.Body = line;
    m_services.journal.Record(entry);
}

void FtpSession::ReadControl()
{
    if (!m_control)
        return;
    // Input builds up until a newline arrives, so one read may hold several commands or only part
    // of one.
    m_buffer += m_control->readAll();
    m_idle.start();
    int end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(end);
        // The line and its newline are removed before handling, so an early return leaves the
        // later lines buffered.
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        line = Printable(line);
        // Over-long lines are rejected without ending the session. The length is checked after the
        // control bytes have been removed.
        if (line.size() > kMaxLine) {
            Reply("500 Command line too long.");
            continue;
        }
        if (line.isEmpty())
            continue;
        // Every non-empty line is journalled, including lines sent before log-on and unknown
        // commands.
        Record(line);
        const int space = line.indexOf(' ');
        // For example, "retr userpage.kwp" gives the verb RETR and the argument userpage.kwp; only
        // the verb is upper-cased.
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1).trimmed();
        // The control connection's faults act instead of the command.
        const auto fault = m_services.faults.Match(FaultService::Ftp, m_gateway.Mac, verb.toStdString(),
                                                   {FaultAction::Close, FaultAction::Garbage});
        // A Close fault aborts the control socket without any reply and drops whatever else the
        // client had sent.
        if (fault && fault->Action == FaultAction::Close) {
            DropData();
            m_control->abort();
            return;
        }
        if (fault) {
            // A Garbage fault writes a fixed line that is not an FTP reply, and the command itself
            // is skipped.
            m_control->write("\x01\xfe<junk> no reply here\r\n");
            continue;
        }
        Command(verb, argument);
        if (!m_control)
            return;
    }
    // When more than eight lines' worth of bytes arrive with no newline, the session ends, which
    // bounds the buffer.
    if (m_buffer.size() > 8 * kMaxLine) {
        Reply("500 Command line too long.");
        m_buffer.clear();
        m_control->disconnectFromHost();
    }
}

bool FtpSession::IsSiteFile(const QByteArray& argument) const
{
    // The match is exact and case-sensitive, so "USERPAGE.KWP" or "./userpage.kwp" do not name the
    // site file.
    return argument == kSiteName || argument == "/" + kSiteName;
}

QByteArray FtpSession::ListLine() const
{
    // A Unix-style line whose size begins at the 38th character.
    QByteArray line = "-rw-r--r--   1 admin    admin";
    // Padding to 37 characters puts the size at column 38; for example, a 1234-byte site gives
    // "...admin" padded with spaces and then "1234".
    line = line.leftJustified(37, ' ');
    line += QByteArray::number(m_gateway.Site.size());
    // The C locale keeps the month abbreviation in English whatever the system locale is.
    line += " " + QLocale::c().toString(QDateTime::currentDateTime(), "MMM dd hh:mm").toLatin1();
    return line + " " + kSiteName + "\r\n";
}

bool FtpSession::SetActive(const QHostAddress& address, quint16 port)
{
    // Data connections go back to the client only, never to a third host.
    if (!m_control || address != m_control->peerAddress() || port == 0)
        return false;
    // Accepting an active address discards any earlier passive listener or data socket, so only
    // the last PORT, EPRT, PASV or EPSV counts.
    DropData();
    m_active = qMakePair(address, port);
    return true;
}

void FtpSession::OpenPassive(bool extended)
{
    DropData();
    m_passive = new QTcpServer(this);
    // The listener binds to the address the client reached, on a port the system chooses.
    if (!m_passive->listen(m_control->localAddress(), 0)) {
        Reply("425 Can't open passive connection.");
        DropData();
        return;
    }
    const quint16 port = m_passive->serverPort();
    if (extended) {
        Reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
        return;
    }
    const quint32 ip = m_control->localAddress().toIPv4Address();
    QByteArray numbers;
    for (int shift = 24; shift >= 0; shift -= 8)
        numbers += QByteArray::number((ip >> shift) & 0xff) + ",";
    numbers += QByteArray::number(port >> 8) + "," + QByteArray::number(port & 0xff);
    Reply("227 Entering Passive Mode (" + numbers + ").");
}

void FtpSession::Command(const QByteArray& verb, const QByteArray& argument)
{
    // QUIT, USER, PASS, SYST, FEAT, NOOP and ABOR are handled before the log-on check. Every
    // command after them needs a log-on and no running transfer.
    if (verb == "QUIT") {
        Reply("221 Goodbye.");
        DropData();
        m_control->disconnectFromHost();
        return;
    }
    if (verb == "USER") {
        m_user = argument;
        // A new USER always resets the log-on, even when it repeats the name already in use.
        m_loggedIn = false;
        return Reply("331 Password required for " + argument + ".");
    }
    if (verb == "PASS") {
        if (m_user.isEmpty())
            return Reply("503 Login with USER first.");
        // A refuse fault on "login" fails this PASS even with the right password. It is asked only
        // once a USER has been given.
        const auto fault = m_services.faults.Match(FaultService::Ftp, m_gateway.Mac, "login", {FaultAction::Refuse});
        // The user name is case-sensitive and must be exactly admin.
        m_loggedIn = !fault && m_user == "admin" && argument.toStdString() == m_gateway.AdminPassword;
        return Reply(m_loggedIn ? "230 User logged in." : "530 Login incorrect.");
    }
    if (verb == "SYST")
        return Reply("215 UNIX Type: L8");
    if (verb == "FEAT")
        return Reply("211-Features:\r\n PASV\r\n EPSV\r\n SIZE\r\n211 End");
    if (verb == "NOOP")
        return Reply("200 NOOP command successful.");
    if (verb == "ABOR") {
        if (m_transfer == Transfer::None)
            return Reply("226 No transfer to abort.");
        // ABOR during a transfer sends two replies, 426 and then 226.
        m_transfer = Transfer::None;
        DropData();
        Reply("426 Transfer aborted.");
        return Reply("226 ABOR command successful.");
    }
    if (!m_loggedIn)
        return Reply("530 Please login with USER and PASS.");
    if (m_transfer != Transfer::None)
        return Reply("425 Transfer in progress, send ABOR first.");

    if (verb == "PWD" || verb == "XPWD")
        return Reply("257 \"/\" is the current directory.");
    if (verb == "CWD" || verb == "XCWD")
        return argument == "/" || argument == "." || argument.isEmpty() ? Reply("250 CWD command successful.")
                                                                        : Reply("550 No such directory.");
    if (verb == "CDUP")
        return Reply("250 CDUP command successful.");
    if (verb == "TYPE") {
        const QByteArray type = argument.toUpper();
        // Image and ASCII types are accepted but change nothing, and every transfer moves its
        // bytes unchanged.
        if (type == "I" || type == "L 8" || type == "A" || type == "A N")
            return Reply("200 Type set to " + type.left(1) + ".");
        return Reply("504 Type not supported.");
    }
    if (verb == "MODE")
        return argument.toUpper() == "S" ? Reply("200 Mode set to S.") : Reply("504 Mode not supported.");
    if (verb == "STRU")
        return argument.toUpper() == "F" ? Reply("200 Structure set to F.") : Reply("504 Structure not supported.");
    if (verb == "PORT") {
        const QList<QByteArray> parts = argument.split(',');
        bool ok = parts.size() == 6;
        quint32 ip = 0;
        quint32 port = 0;
        for (int i = 0; ok && i < 6; ++i) {
            const uint value = parts[i].trimmed().toUInt(&ok);
            ok = ok && value <= 255;
            if (i < 4) ip = (ip << 8) | value;
            else port = (port << 8) | value;
        }
        if (!ok || !SetActive(QHostAddress(ip), quint16(port)))
            return Reply("500 Illegal PORT command.");
        return Reply("200 PORT command successful.");
    }
    if (verb == "EPRT") {
        const QList<QByteArray> parts = argument.split(argument.isEmpty() ? '|' : argument[0]);
        bool ok = parts.size() == 5 && parts[1] == "1";
        const quint16 port = ok ? quint16(parts[3].toUInt(&ok)) : 0;
        if (!ok || !SetActive(QHostAddress(QString::fromLatin1(parts[2])), port))
            return Reply("500 Illegal EPRT command.");
        return Reply("200 EPRT command successful.");
    }
    if (verb == "PASV")
        return OpenPassive(false);
    if (verb == "EPSV")
        return OpenPassive(true);
    if (verb == "SIZE") {
        // SIZE also fails while the gateway has no package.
        if (!IsSiteFile(argument) || m_gateway.Site.isEmpty())
            return Reply("550 " + argument + ": No such file.");
        return Reply("213 " + QByteArray::number(m_gateway.Site.size()));
    }
    if (verb == "MDTM")
        return Reply("550 " + argument + ": not available.");
    // With no package the listing is empty, but the transfer still runs. LIST and NLST share the
    // fault target LIST.
    if (verb == "LIST")
        return StartTransfer(Transfer::List, m_gateway.Site.isEmpty() ? QByteArray() : ListLine(), "LIST");
    if (verb == "NLST")
        return StartTransfer(Transfer::Names, m_gateway.Site.isEmpty() ? QByteArray() : kSiteName + "\r\n", "LIST");
    if (verb == "RETR") {
        if (!IsSiteFile(argument) || m_gateway.Site.isEmpty())
            return Reply("550 " + argument + ": No such file.");
        return StartTransfer(Transfer::Retrieve, m_gateway.Site, "RETR");
    }
    if (verb == "STOR") {
        if (!IsSiteFile(argument))
            return Reply("553 Only " + kSiteName + " can be stored.");
        // STOR starts with an empty payload that ReadStored fills.
        return StartTransfer(Transfer::Store, {}, "STOR");
    }
    if (verb == "DELE" || verb == "RNFR" || verb == "RNTO" || verb == "MKD" || verb == "RMD" || verb == "APPE")
        return Reply("550 Permission denied.");
    Reply("502 Command not implemented.");
}

void FtpSession::StartTransfer(Transfer kind, const QByteArray& payload, const QByteArray& faultTarget)
{
    // Each PORT/EPRT or PASV/EPSV serves one transfer only: the active address is reset below, and
    // DataReady closes the passive listener.
    if (!m_active && !m_passive)
        return Reply("425 Use PORT or PASV first.");
    m_transfer = kind;
    m_payload = payload;
    m_moved = 0;
    m_dataClosedByUs = false;
    // The break or rate fault is chosen once per transfer and kept in m_fault for Pump and
    // ReadStored.
    m_fault = m_services.faults.Match(FaultService::Ftp, m_gateway.Mac, faultTarget.toStdString(),
                                      {FaultAction::Break, FaultAction::Rate});
    const QByteArray what = kind == Transfer::List || kind == Transfer::Names ? "file list" : kSiteName;
    Reply("150 Opening BINARY mode data connection for " + what +
          (kind == Transfer::Retrieve ? " (" + QByteArray::number(payload.size()) + " bytes)." : "."));
    m_dataWait.start(kDataWaitMs);
    if (m_active) {
        auto* socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, [this, socket] { DataReady(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            // Only a failure before this socket became m_data cancels the transfer here.
            if (m_data != socket && m_transfer != Transfer::None) {
                m_transfer = Transfer::None;
                m_dataWait.stop();
                socket->deleteLater();
                Reply("425 Can't open data connection.");
            }
        });
        // From the gateway's own address, as a server on several addresses must: clients take
        // the data connection only from the control connection's peer.
        socket->bind(m_control->localAddress());
        socket->connectToHost(m_active->first, m_active->second);
        m_active.reset();
        return;
    }
    // The client may already have connected between PASV and this command.
    if (m_passive->hasPendingConnections())
        return DataReady(m_passive->nextPendingConnection());
    connect(m_passive, &QTcpServer::newConnection, this, [this] {
        // The m_data check keeps a second connection from replacing the one already taken.
        if (m_passive && m_passive->hasPendingConnections() && !m_data)
            DataReady(m_passive->nextPendingConnection());
    });
}

void FtpSession::DataReady(QTcpSocket* socket)
{
    m_dataWait.stop();
    // A data connection that arrives after the transfer was cancelled is closed at once.
    if (m_transfer == Transfer::None) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_data = socket;
    socket->setParent(this);
    if (m_passive) {
        m_passive->close();
        m_passive->deleteLater();
        m_passive = nullptr;
    }
    // When the client closes, a STOR reads what is left and completes. A send counts as complete
    // only if this side closed after writing every payload byte, so a client that hangs up early
    // gets 426.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != m_data)
            return;
        if (m_transfer == Transfer::Store) {
            ReadStored();
            FinishTransfer(true);
        } else if (m_transfer != Transfer::None) {
            FinishTransfer(m_dataClosedByUs && m_moved == m_payload.size());
        }
    });
    if (m_transfer == Transfer::Store) {
        if (m_fault && m_fault->Action == FaultAction::Rate)
            socket->setReadBufferSize(qMax<qint64>(1, m_fault->Number * kPaceMs / 1000));
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            if (!m_fault || m_fault->Action != FaultAction::Rate)
                ReadStored();
        });
        if (m_fault && m_fault->Action == FaultAction::Rate)
            m_pace.start();
        ReadStored();
        return;
    }
    // Without a rate fault, each bytesWritten signal adds the next chunk once the write queue has
    // drained.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (!m_fault || m_fault->Action != FaultAction::Rate)
            Pump();
    });
    if (m_fault && m_fault->Action == FaultAction::Rate)
        m_pace.start();
    Pump();
}

void FtpSession::Pump()
{
    // Nothing more is sent once this side has begun closing.
    if (!m_data || m_transfer == Transfer::None || m_transfer == Transfer::Store || m_dataClosedByUs)
        return;
    if (m_data->bytesToWrite() > 0 && !(m_fault && m_fault->Action == FaultAction::Rate))
        return;
    qint64 chunk = 16384;
    if (m_fault && m_fault->Action == FaultAction::Rate)
        chunk = qMax<qint64>(1, m_fault->Number * kPaceMs / 1000);
    // A break fault caps the bytes sent at Number. For example, break=1000 on a 5000-byte payload
    // writes 1000 bytes and then breaks, while a payload of 1000 bytes or fewer completes
    // normally.
    if (m_fault && m_fault->Action == FaultAction::Break && m_moved + chunk > m_fault->Number)
        chunk = m_fault->Number - m_moved;
    chunk = qMin(chunk, m_payload.size() - m_moved);
    if (chunk > 0) {
        m_data->write(m_payload.constData() + m_moved, chunk);
        m_moved += chunk;
    }
    if (m_fault && m_fault->Action == FaultAction::Break && m_moved >= m_fault->Number &&
        m_moved < m_payload.size())
        return BreakData();
    // Setting m_dataClosedByUs here is what lets the disconnected handler count the transfer as
    // complete.
    if (m_moved >= m_payload.size()) {
        m_dataClosedByUs = true;
        m_pace.stop();
        m_data->disconnectFromHost();  // "disconnected" follows once the bytes are out
    }
}

void FtpSession::ReadStored()
{
    if (!m_data || m_transfer != Transfer::Store)
        return;
    // A rate fault limits each read to one tick's slice only while the socket is connected, so
    // once the client has closed, the rest is read in one go.
    qint64 room = m_data->bytesAvailable();
    if (m_fault && m_fault->Action == FaultAction::Rate && m_data->state() == QAbstractSocket::ConnectedState)
        room = qMin<qint64>(room, qMax<qint64>(1, m_fault->Number * kPaceMs / 1000));
    if (m_fault && m_fault->Action == FaultAction::Break)
        room = qMin<qint64>(room, m_fault->Number - m_moved);
    const QByteArray bytes = m_data->read(room);
    m_payload += bytes;
    m_moved += bytes.size();
    if (m_fault && m_fault->Action == FaultAction::Break && m_moved >= m_fault->Number)
        return BreakData();
    // An upload larger than kMaxSiteSize is dropped with 552, and the old package stays.
    if (m_payload.size() > kMaxSiteSize) {
        m_transfer = Transfer::None;
        DropData();
        return Reply("552 Exceeded storage allocation.");
    }
}

// The break fault: the data connection goes down in the middle of the transfer.
void FtpSession::BreakData()
{
    // A QPointer is used because FinishTransfer clears m_data and schedules the socket's deletion.
    // Flushing first lets bytes already written go out before the reset.
    QPointer<QTcpSocket> socket = m_data;
    if (socket)
        socket->flush();
    FinishTransfer(false);
    if (socket)
        socket->abort();
}

void FtpSession::FinishTransfer(bool complete)
{
    // This returns at once if the transfer has already ended, so only one 226 or 426 reply is
    // sent.
    if (m_transfer == Transfer::None)
        return;
    const Transfer kind = m_transfer;
    m_transfer = Transfer::None;
    m_pace.stop();
    if (m_data) {
        // The socket's signals are cut from this session first, so its own later disconnected
        // signal cannot finish the transfer again.
        m_data->disconnect(this);
        m_data->deleteLater();
        m_data = nullptr;
    }
    if (!complete)
        return Reply("426 Connection closed; transfer aborted.");
    if (kind == Transfer::Store) {
        // The package replaces the old one only once it arrived whole.
        m_gateway.Site = m_payload;
        m_services.plant.Changed();
    }
    Reply("226 Transfer complete.");
}

void FtpSession::DropData()
{
    // This clears every data-side resource without replying and without touching m_transfer;
    // callers that cancel a transfer reset it and reply themselves.
    m_pace.stop();
    m_dataWait.stop();
    m_active.reset();
    if (m_passive) {
        m_passive->close();
        m_passive->deleteLater();
        m_passive = nullptr;
    }
    if (m_data) {
        m_data->disconnect(this);
        // The data socket is aborted rather than closed, so any unsent bytes are discarded.
        m_data->abort();
        m_data->deleteLater();
        m_data = nullptr;
    }
}

}  // namespace qvs::sim
