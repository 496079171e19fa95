#pragma once

#include "common/document_host.h"

namespace qvs::app {

class DocumentRegistry;
class ISiteTransfer;

// What the web-site documents reach of their frame besides the common host.
class ISiteDocumentHost : public IDocumentHost {
public:
    // The web-site transfer that documents created from now on send and get through (none: they
    // do not send or get). Not owned.
    virtual ISiteTransfer* SiteTransfer() const = 0;
};

// Creates the file viewer, owned by the host's dialog parent, and registers the web-site document
// window with its file recogniser. Each new document gets the host's web-site transfer as it is
// when the document is created.
void RegisterSiteDocuments(DocumentRegistry& documents, ISiteDocumentHost& host);

}  // namespace qvs::app
