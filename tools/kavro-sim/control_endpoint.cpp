/*
 * Serves the simulator's control interface over HTTP, routing each request by method and path to
 * arm or clear faults, or to return the armed faults, the journal or the plant state. The
 * constructor installs Handle as the listener's request callback, so every request goes through
 * it.
 */
#include "control_endpoint.h"

#include "faults.h"
#include "plant_json.h"

#include <QJsonDocument>

namespace qvs::sim {

namespace {

HttpListener::Limits ControlLimits()
{
    HttpListener::Limits limits;
    limits.MaxConnections = 8;
    return limits;
}

}  // namespace

ControlEndpoint::ControlEndpoint(SimServices services, QObject* parent)
    : QObject(parent), m_services(services), m_listener(ControlLimits(), services.sockets, this)
{
    m_listener.OnRequest = [this](HttpExchange& e) { Handle(e); };
}

bool ControlEndpoint::Listen(quint16 port)
{
    // Binds to the loopback address only, so the control interface is not reachable from other
    // hosts.
    return m_listener.Listen(QHostAddress::LocalHost, port);
}

void ControlEndpoint::Handle(HttpExchange& e)
{
    const HttpRequest& request = e.Request();
    const QByteArray route = request.Method + " " + request.Path;
    if (route == "POST /fault") {
        QByteArray armed;
        // One rule per line, blank lines skipped. The first rejected rule answers 400 with its
        // error and the help text, but rules armed before it in the same body stay armed.
        for (QByteArray line : request.Body.split('\n')) {
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            if (auto error = m_services.faults.Arm(line.toStdString()))
                return e.Reply(400, "text/plain", QByteArray::fromStdString(*error) + "\n" + kFaultHelp);
            armed += "armed " + line + "\n";
        }
        return e.Reply(200, "text/plain", armed);
    }
    if (route == "POST /clear") {
        m_services.faults.Clear();
        return e.Reply(200, "text/plain", "cleared\n");
    }
    if (route == "GET /faults")
        return e.Reply(200, "application/json", QJsonDocument(m_services.faults.Describe()).toJson());
    if (route == "GET /journal")
        return e.Reply(200, "application/x-ndjson", m_services.journal.Lines());
    if (route == "GET /state")
        return e.Reply(200, "application/json", QJsonDocument(PlantToJson(m_services.plant)).toJson());
    // Any other method and path pair gets 404 with the list of routes.
    e.Reply(404, "text/plain", "POST /fault, POST /clear, GET /faults, GET /journal, GET /state\n");
}

}  // namespace qvs::sim
