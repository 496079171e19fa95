#pragma once

#include "desktop_state.h"
#include "proxy_options.h"
#include "qvs_options.h"

namespace qvs::app {

class GatewayRunner;

// The windows' access to the stored settings. Write stores every value at once, or nothing, and
// says why when the settings cannot be stored.
class IOptionsAccess {
public:
    virtual ~IOptionsAccess() = default;
    virtual ProxyOptions Read() = 0;
    virtual QVSOptions::WriteResult Write(const ProxyOptions& settings) = 0;
    // The main window as the user left it; a failed write is not worth a message.
    virtual DesktopState ReadDesktop() = 0;
    virtual void WriteDesktop(const DesktopState& state) = 0;
    // "Keep the gateway's configuration before each send", off unless the user turned it on.
    virtual bool ReadKeepBeforeSend() = 0;
    virtual void WriteKeepBeforeSend(bool on) = 0;
};

// The settings file itself.
class QVSOptionsAccess : public IOptionsAccess {
public:
    explicit QVSOptionsAccess(QVSOptions& options) : m_options(options) {}
    ProxyOptions Read() override;
    QVSOptions::WriteResult Write(const ProxyOptions& settings) override;
    DesktopState ReadDesktop() override;
    void WriteDesktop(const DesktopState& state) override;
    bool ReadKeepBeforeSend() override;
    void WriteKeepBeforeSend(bool on) override;

private:
    QVSOptions& m_options;
};

// Hands the HTTP proxy stored now to the runner's remote client, queued behind any exchange on
// its way. With the proxy off the remote client connects directly; its other values are not used.
void SinchronizeOptions(IOptionsAccess& options, GatewayRunner& runner);

}  // namespace qvs::app
