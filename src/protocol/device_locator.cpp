/*
 * Finds gateways and sets their network by UDP broadcast-style exchanges. Open binds one socket
 * per local IPv4 address, and every send goes out on all of them. A search or set-network call
 * sends its packet, sets m_mode and starts a single-shot timer. Datagrams read meanwhile are
 * interpreted by mode, and the timer's expiry ends the action and reports it. Close drops the
 * sockets and returns to Idle.
 */
#include "device_locator.h"

#include "dscpkt.h"
#include "protocol_texts.h"
#include "text_format.h"


namespace qvs {

namespace {

constexpr std::size_t kMaxDatagram = 8192;
// Room for a thousand gateways answering the same search at once.
constexpr int kReceiveBuffer = 8 * 1024 * 1024;

}  // namespace

std::optional<DiscoveryTarget> ParseDiscoveryTarget(const QString& text, QString* error)
{
    DiscoveryTarget target;
    QString address = text.trimmed();
    const auto colon = address.indexOf(':');
    if (colon >= 0) {
        bool ok = false;
        const uint port = address.mid(colon + 1).toUInt(&ok, 10);
        if (!ok || port < 1 || port > 65535) {
            if (error)
                *error = QString("not a valid UDP port: %1").arg(address.mid(colon + 1));
            return std::nullopt;
        }
        target.Port = static_cast<quint16>(port);
        address = address.left(colon);
    }
    const auto host = Ipv4Address::Parse(address.toStdString());
    if (!host) {
        if (error)
            *error = QString("not a valid IPv4 address: %1").arg(address);
        return std::nullopt;
    }
    target.Address = *host;
    return target;
}

DeviceLocator::DeviceLocator(QObject* parent) : DeviceLocator(Settings{}, parent) {}

DeviceLocator::DeviceLocator(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    qRegisterMetaType<qvs::TDeviceData>();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { tmrUDPResponseTimer(); });
}

DeviceLocator::~DeviceLocator() = default;

std::vector<Ipv4Address> DeviceLocator::LocalIPv4Addresses() const
{
    // Configured addresses take precedence. With no local address found, one socket bound to any
    // address is used.
    if (!m_settings.LocalAddresses.empty())
        return m_settings.LocalAddresses;
    std::vector<Ipv4Address> addresses = UdpSocket::LocalAddresses();
    if (addresses.empty())
        addresses.push_back(Ipv4Address::Any());
    return addresses;
}

void DeviceLocator::Open()
{
    if (m_opened)
        return;
    // The flag is set before binding, so a later Open does nothing until Close, even when no
    // socket bound.
    m_opened = true;
    std::string fallbackReason;
    quint16 fallbackPort = 0;
    for (const Ipv4Address address : LocalIPv4Addresses()) {
        auto socket = std::make_unique<UdpSocket>();
        std::string reason;
        bool bound = socket->Bind(address, m_settings.LocalPort, &reason);
        // When the configured port is taken, an ephemeral port is tried instead. Only the first
        // failure reason and the first fallback port go into the single warning.
        if (!bound && m_settings.LocalPort != 0) {
            if (fallbackReason.empty())
                fallbackReason = reason;
            bound = socket->Bind(address, 0);
            if (bound && fallbackPort == 0)
                fallbackPort = socket->LocalPort();
        }
        if (!bound)
            continue;
        socket->EnlargeReceiveBuffer(kReceiveBuffer);
        UdpSocket* raw = socket.get();
        // The raw pointer stays valid because the socket is owned by m_sockets until Close clears
        // it.
        socket->OnReadable([this, raw] { ReadPending(*raw); });
        m_sockets.push_back(std::move(socket));
    }
    if (!fallbackReason.empty() && fallbackPort != 0)
        emit warning(QString::fromStdString(FormatText(
            protocol_texts::kUdpPortFallback, {fallbackReason, std::to_string(fallbackPort)})));
}

void DeviceLocator::Close()
{
    m_timer.stop();
    m_mode = Mode::Idle;
    m_sockets.clear();
    m_opened = false;
}

std::vector<std::pair<Ipv4Address, quint16>> DeviceLocator::Bindings() const
{
    std::vector<std::pair<Ipv4Address, quint16>> bindings;
    for (const auto& socket : m_sockets)
        bindings.emplace_back(socket->LocalAddress(), socket->LocalPort());
    return bindings;
}

bool DeviceLocator::SendUDPPacket(const std::string& text)
{
    // Sending succeeds if at least one socket accepted the datagram. Otherwise error is emitted
    // and false returned.
    Open();
    int sent = 0;
    for (const auto& socket : m_sockets)
        if (socket->SendTo(text, m_settings.Target.Address, m_settings.Target.Port))
            ++sent;
    if (sent == 0) {
        emit error(QString::fromLatin1(protocol_texts::kUdpConflict));
        return false;
    }
    return true;
}

void DeviceLocator::SetDeviceLocatorAction(Mode mode, const std::string& mac)
{
    m_mode = mode;
    // The timer is restarted for every mode. Idle then stops it at once, so any pending expiry is
    // cancelled.
    m_timer.setInterval(mode == Mode::SettingNetwork ? m_settings.SetNetworkWaitMs
                                                     : m_settings.SearchWaitMs);
    m_timer.start();
    if (mode == Mode::Idle) {
        m_timer.stop();
    } else if (mode == Mode::SettingNetwork) {
        m_expectedMAC = mac;
        // The result starts as failure, so a set-network without an ACK from the expected MAC
        // reports an error.
        m_result = false;
    }
}

void DeviceLocator::StartSearch()
{
    SendUDPPacket(NewListPacket("HELLO"));
    SetDeviceLocatorAction(Mode::Searching);
}

void DeviceLocator::StartSetNetwork(const NetworkSetup& setup)
{
    SendUDPPacket(BuildConfigPacket(setup));
    SetDeviceLocatorAction(Mode::SettingNetwork, setup.MAC);
}

void DeviceLocator::ReadPending(UdpSocket& socket)
{
    // Reading continues until no datagram is pending, so each readable notice drains the socket.
    while (const auto datagram = socket.Receive(kMaxDatagram))
        IdUDPServerUDPRead(QByteArray(datagram->data(), static_cast<qsizetype>(datagram->size())));
}

void DeviceLocator::IdUDPServerUDPRead(const QByteArray& bytes)
{
    const std::string_view datagram(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Datagrams are dropped while Idle, including answers that arrive after the timer has fired.
    switch (m_mode) {
    case Mode::Idle:
        return;
    case Mode::Searching:
        if (IsListPacket("NTM", datagram))
            emit deviceFound(GetDeviceData(datagram));
        return;
    case Mode::SettingNetwork:
        // Each ACK or NAK from the expected MAC overwrites the result, so the last one before the
        // timer fires decides.
        if (IsAnswerFrom("NAK", datagram, m_expectedMAC))
            m_result = false;
        else if (IsAnswerFrom("ACK", datagram, m_expectedMAC))
            m_result = true;
        return;
    }
}

void DeviceLocator::tmrUDPResponseTimer()
{
    const Mode mode = m_mode;
    // The mode is reset before the signals are emitted, so late datagrams are ignored and a slot
    // can start a new action.
    m_mode = Mode::Idle;
    if (mode == Mode::Searching) {
        emit searchFinished();
    } else if (mode == Mode::SettingNetwork) {
        const bool ok = m_result;
        m_result = false;
        m_expectedMAC.clear();
        emit setNetworkFinished(ok, QString::fromLatin1(ok ? protocol_texts::kDeviceConfigured
                                                           : protocol_texts::kErrorSettingDevice));
    }
}

}  // namespace qvs
