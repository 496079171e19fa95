/*
 * Registers the watch document kind: a factory building a watch window bound to the host, and a
 * recogniser that reads up to the first 4096 bytes of a file and asks whether they are watch-file
 * text.
 */
#include "watch/watch_documents.h"

#include "common/document_registry.h"
#include "watch/watch_host.h"
#include "watch/watch_window.h"
#include "watch_file.h"

#include <QFile>

namespace qvs::app {
void RegisterWatchDocuments(DocumentRegistry& documents, IWatchHost& host)
{
    documents.RegisterWindow(DocumentKind::Watch, [&host](IPrompts& prompts) -> TMDIChild* {
        return new TMDIWatch(prompts, host);
    });
    documents.RegisterRecogniser(DocumentKind::Watch, [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return monitor::IsWatchFileText(file.read(4096).toStdString());
    });
}

}  // namespace qvs::app
