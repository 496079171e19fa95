#include "watch/watch_documents.h"

#include "main/document_registry.h"
#include "main/main_window.h"
#include "watch/watch_host.h"
#include "watch/watch_window.h"
#include "watch_file.h"

#include <QFile>

namespace qvs::app {
namespace {

class MainWindowHost : public IWatchHost {
public:
    MainWindowHost(TMainForm& frame, IOptionsAccess& options) : m_frame(frame), m_options(options) {}
    GatewayRunner& Runner() override { return m_frame.Runner(); }
    IOptionsAccess& Options() override { return m_options; }
    std::optional<TDeviceData> ConnectedGateway() const override
    {
        if (!m_frame.Connected())
            return std::nullopt;
        return m_frame.ConnectedDevice();
    }

private:
    TMainForm& m_frame;
    IOptionsAccess& m_options;
};

}  // namespace

void RegisterWatchDocuments(DocumentRegistry& documents, TMainForm& frame, IOptionsAccess& options)
{
    auto host = std::make_shared<MainWindowHost>(frame, options);
    documents.RegisterWindow(DocumentKind::Watch, [host](IPrompts& prompts) -> TMDIChild* {
        return new TMDIWatch(prompts, *host);
    });
    documents.RegisterRecogniser(DocumentKind::Watch, [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return monitor::IsWatchFileText(file.read(4096).toStdString());
    });
}

}  // namespace qvs::app
