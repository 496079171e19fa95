/*
 * Test doubles for the application tests: a document window whose file operations only count calls
 * and set state, an in-memory packet exchange and options store, and a loopback UDP responder.
 * Tests set the public fields (flags, replies, answers, stored options) before they act, and read
 * the counters and records afterwards. FakeClients keeps its data in a mutex-guarded block held
 * through a shared pointer, so the test can still reach it after the exchange object has been
 * handed to the code under test.
 */
#pragma once

#include "packet_exchange.h"
#include "common/mdi_child.h"
#include "options/options_access.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qvs::app::testing {

// A document window with no content of its own: enough for the frame's rules.
class FakeDocument : public TMDIChild {
    Q_OBJECT
public:
    FakeDocument(IPrompts& prompts, DocumentKind kind) : TMDIChild(prompts), m_kind(kind) {}
    DocumentKind Kind() const override { return m_kind; }
    void New(const QString& fileName) override;
    void Open(const QString& path) override;
    bool GetFromKavro(const TDeviceData& device) override;
    bool UpdateFile() override;
    bool SaveAs() override;
    bool SendToKavro(const TDeviceData& device) override;
    // These three answer from the public flags below, so a test sets the page and selection state
    // that the frame sees.
    bool ShowsTagPage() const override { return TagPage; }
    bool HasSelectedTag() const override { return TagSelected; }
    bool HasSelectedSiteFile() const override { return FileSelected; }

    // Change marks the document unsaved; Touch only raises the state-change notice and alters
    // nothing.
    void Change() { SetSaved(false); }
    void Touch() { NotifyStateChanged(); }

    bool TagPage = false;
    bool TagSelected = false;
    bool FileSelected = false;
    // When false, UpdateFile, and so SaveAs, fails and leaves the document unsaved.
    bool SaveSucceeds = true;
    // Counters of calls, read by tests to check how many updates, sends and gets the frame made.
    int Updates = 0;
    int Sends = 0;
    int Gets = 0;

private:
    DocumentKind m_kind;
};

// Replies by command name; records every request. Called from the worker thread.
class FakeClients : public IPacketExchange {
public:
    struct Request {
        std::string Host, RemoteHost, Text;
        Endpoint Where;
    };
    // Shared between the test and the FakeClients it hands over; every read or write goes through
    // Lock, since requests come from the worker thread.
    struct Shared {
        std::mutex Lock;
        // Missing commands make ExchangeVia return a failed reply, which is how a test simulates a
        // silent gateway.
        std::map<std::string, std::string> Replies;  // command name -> reply text; missing = no response
        std::vector<Request> Requests;
        HttpProxyOptions Proxy;
        int ProxyUpdates = 0;
    };
    explicit FakeClients(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    // A direct exchange is recorded as a relayed one with an empty remote host, so both kinds land
    // in the same Requests list.
    ExchangeReply Exchange(const std::string& host, Endpoint endpoint, const TPacket& request) override
    {
        return ExchangeVia(host, {}, endpoint, request);
    }
    ExchangeReply ExchangeVia(const std::string& host, const std::string& remoteHost, Endpoint endpoint,
                              const TPacket& request) override;
    void SinchronizeOptions(const HttpProxyOptions& proxy) override;

private:
    std::shared_ptr<Shared> m_shared;
};

// A UDP peer on loopback that answers every datagram with the scripted answers.
class UdpAnswerer : public QObject {
    Q_OBJECT
public:
    UdpAnswerer();
    quint16 Port() const { return m_socket.localPort(); }
    // Filled and read from the socket's readyRead handler, which runs on the event loop; a test
    // waits on that loop before it inspects Received.
    std::vector<std::string> Received;
    std::vector<std::string> Answers;

private:
    QUdpSocket m_socket;
};

class MemoryOptions : public IOptionsAccess {
public:
    ProxyOptions Read() override { return Stored; }
    // Each write succeeds with a default result and is counted in Writes; the stored options are
    // what the next Read returns.
    QVSOptions::WriteResult Write(const ProxyOptions& options) override
    {
        Stored = options;
        ++Writes;
        return {};
    }
    DesktopState ReadDesktop() override { return Desktop; }
    void WriteDesktop(const DesktopState& state) override { Desktop = state; }
    bool ReadKeepBeforeSend() override { return KeepBeforeSend; }
    void WriteKeepBeforeSend(bool on) override { KeepBeforeSend = on; }
    ProxyOptions Stored;
    DesktopState Desktop;
    bool KeepBeforeSend = false;
    int Writes = 0;
};

}  // namespace qvs::app::testing
