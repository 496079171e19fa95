#include "options/options_access.h"

#include "common/gateway_runner.h"
#include "qvs_options.h"

#include <stdexcept>

namespace qvs::app {

ProxyOptions QVSOptionsAccess::Read()
{
    return m_options.Read();
}

void QVSOptionsAccess::Write(const ProxyOptions& settings)
{
    if (const QVSOptions::WriteResult result = m_options.Write(settings); !result)
        throw std::runtime_error(result.Error);
}

DesktopState QVSOptionsAccess::ReadDesktop()
{
    return m_options.ReadDesktop();
}

void QVSOptionsAccess::WriteDesktop(const DesktopState& state)
{
    m_options.WriteDesktop(state);
}

void SinchronizeOptions(IOptionsAccess& options, GatewayRunner& runner)
{
    HttpProxyOptions proxy = options.Read().Http;
    if (!proxy.Enabled)
        proxy = HttpProxyOptions{};
    runner.Configure([proxy](IPacketExchange& exchange) { exchange.SinchronizeOptions(proxy); });
}

}  // namespace qvs::app
