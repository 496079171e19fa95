#include "site/site_documents.h"

#include "kavro_site.h"
#include "main/document_registry.h"
#include "main/main_window.h"
#include "site/file_viewer.h"
#include "site/site_window.h"

#include <QFile>

namespace qvs::app {

void RegisterSiteDocuments(DocumentRegistry& documents, TMainForm& frame)
{
    auto* viewer = new TfrmFileViewer(&frame);
    viewer->setWindowModality(Qt::ApplicationModal);
    documents.RegisterWindow(DocumentKind::Site, [viewer, &frame](IPrompts& prompts) -> TMDIChild* {
        return new TMDISite(prompts, TSiteDocumentTools{*viewer, frame.SiteTransfer()});
    });
    documents.RegisterRecogniser(DocumentKind::Site, [](const QString& path) {
        return IsSiteFile(QFile::encodeName(path).toStdString());
    });
}

}  // namespace qvs::app
