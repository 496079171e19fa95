/*
 * Registers the web-site document kind. A single viewer, created here, application-modal and
 * parented to the host's dialog parent, is shared by every site document.
 */
#include "site/site_documents.h"

#include "kavro_site.h"
#include "common/document_registry.h"
#include "site/file_viewer.h"
#include "site/site_window.h"

#include <QFile>

namespace qvs::app {

void RegisterSiteDocuments(DocumentRegistry& documents, ISiteDocumentHost& host)
{
    auto* viewer = new TfrmFileViewer(host.DialogParent());
    viewer->setWindowModality(Qt::ApplicationModal);
    documents.RegisterWindow(DocumentKind::Site, [viewer, &host](IPrompts& prompts) -> TMDIChild* {
        // SiteTransfer() is asked at each creation, so a transfer the host sets later reaches only
        // documents created after it.
        return new TMDISite(prompts, TSiteDocumentTools{*viewer, host.SiteTransfer()});
    });
    documents.RegisterRecogniser(DocumentKind::Site, [](const QString& path) {
        // The path is encoded as a local file name before the site-file check.
        return IsSiteFile(QFile::encodeName(path).toStdString());
    });
}

}  // namespace qvs::app
