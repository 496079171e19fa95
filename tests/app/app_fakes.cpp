/*
 * Test doubles for the frame tests. The document records its calls and sets its saved, file and
 * caption state. The packet exchange answers from a shared table and records each request. The UDP
 * peer sends scripted answers back. FakeDocument's SaveAs goes through the prompts and then
 * UpdateFile, so SaveSucceeds decides the outcome of both.
 */
#include "app_fakes.h"

#include "common/prompts.h"

#include <QFileInfo>
#include <QTimer>

namespace qvs::app::testing {

void FakeDocument::New(const QString& fileName)
{
    // A new document has a path in the new-document folder but no file behind it, and it starts
    // out saved; its caption is the bare name.
    SetFileName(NewDocumentFolder() + fileName);
    SetHasFile(false);
    SetSaved(true);
    SetCaption(fileName);
}

void FakeDocument::Open(const QString& path)
{
    SetFileName(path);
    SetHasFile(true);
    SetSaved(true);
    SetCaption(QFileInfo(path).fileName());
}

bool FakeDocument::GetFromKavro(const TDeviceData&)
{
    // A get brings in content that no file holds yet, so the document turns unsaved.
    ++Gets;
    SetSaved(false);
    return true;
}

bool FakeDocument::UpdateFile()
{
    ++Updates;
    // On a failed save the document stays unsaved and no file-written notice goes out; Updates
    // counts every attempt either way.
    if (SaveSucceeds) {
        SetSaved(true);
        NotifyFileWritten();
    }
    return SaveSucceeds;
}

bool FakeDocument::SaveAs()
{
    const QString path = Prompts().SaveFileName("Kavro Configuration File (*.kvr)", "kvr", FileName());
    // An empty name from the prompt leaves the document as it was and reports failure.
    if (path.isEmpty())
        return false;
    SetFileName(path);
    SetHasFile(true);
    SetCaption(QFileInfo(path).fileName());
    return UpdateFile();
}

bool FakeDocument::SendToKavro(const TDeviceData&)
{
    ++Sends;
    return true;
}

ExchangeReply FakeClients::ExchangeVia(const std::string& host, const std::string& remoteHost, Endpoint endpoint,
                                       const TPacket& request)
{
    // The lock guards the shared replies, requests and proxy fields, because the worker thread
    // calls in while the test may read them.
    std::lock_guard lock(m_shared->Lock);
    m_shared->Requests.push_back({host, remoteHost, request.GetText(), endpoint});
    // Replies are keyed by command name only, so each request for one command gets the same reply;
    // an unknown command gives a failed reply with the text "no response".
    const auto found = m_shared->Replies.find(request.GetName());
    if (found == m_shared->Replies.end())
        return {false, {}, "no response"};
    return {true, TPacket(found->second), {}};
}

void FakeClients::SinchronizeOptions(const HttpProxyOptions& proxy)
{
    std::lock_guard lock(m_shared->Lock);
    m_shared->Proxy = proxy;
    ++m_shared->ProxyUpdates;
}

UdpAnswerer::UdpAnswerer()
{
    // Port 0 lets the system pick a free loopback port, which tests read back through Port().
    m_socket.bind(QHostAddress::LocalHost, 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
        while (m_socket.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 port = 0;
            // The buffer is sized to the pending datagram, so each read takes one whole datagram.
            QByteArray data(static_cast<qsizetype>(m_socket.pendingDatagramSize()), '\0');
            m_socket.readDatagram(data.data(), data.size(), &from, &port);
            Received.push_back(data.toStdString());
            // Each scripted answer goes back to the sender's address and port, once for every
            // datagram received.
            for (const auto& answer : Answers)
                m_socket.writeDatagram(QByteArray::fromStdString(answer), from, port);
        }
    });
}

}  // namespace qvs::app::testing
