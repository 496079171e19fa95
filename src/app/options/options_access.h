#pragma once

#include "proxy_options.h"

namespace qvs {
class QVSOptions;
}

namespace qvs::app {


// The windows' access to the stored settings. Write stores every value at once, or nothing, and
// throws std::runtime_error with the reason when the settings cannot be stored.
class IOptionsAccess {
public:
    virtual ~IOptionsAccess() = default;
    virtual ProxyOptions Read() = 0;
    virtual void Write(const ProxyOptions& settings) = 0;
};

// The settings file itself.
class QVSOptionsAccess : public IOptionsAccess {
public:
    explicit QVSOptionsAccess(QVSOptions& options) : m_options(options) {}
    ProxyOptions Read() override;
    void Write(const ProxyOptions& settings) override;

private:
    QVSOptions& m_options;
};

}  // namespace qvs::app
