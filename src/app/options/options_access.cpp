/*
 * QVSOptionsAccess forwards each settings call to the QVSOptions it refers to. SinchronizeOptions
 * reads the stored HTTP proxy and queues it on the runner for its exchange.
 */
#include "options/options_access.h"

#include "common/gateway_runner.h"

namespace qvs::app {

ProxyOptions QVSOptionsAccess::Read()
{
    return m_options.Read();
}

QVSOptions::WriteResult QVSOptionsAccess::Write(const ProxyOptions& settings)
{
    return m_options.Write(settings);
}

DesktopState QVSOptionsAccess::ReadDesktop()
{
    return m_options.ReadDesktop();
}

void QVSOptionsAccess::WriteDesktop(const DesktopState& state)
{
    m_options.WriteDesktop(state);
}

bool QVSOptionsAccess::ReadKeepBeforeSend()
{
    return m_options.ReadKeepBeforeSend();
}

void QVSOptionsAccess::WriteKeepBeforeSend(bool on)
{
    m_options.WriteKeepBeforeSend(on);
}

void SinchronizeOptions(IOptionsAccess& options, GatewayRunner& runner)
{
    HttpProxyOptions proxy = options.Read().Http;
    // A disabled proxy is replaced by default values, so its stored host and port never reach the
    // exchange.
    if (!proxy.Enabled)
        proxy = HttpProxyOptions{};
    // The proxy is captured by value because the lambda runs later, on the runner's exchange.
    runner.Configure([proxy](IPacketExchange& exchange) { exchange.SinchronizeOptions(proxy); });
}

}  // namespace qvs::app
