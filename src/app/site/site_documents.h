#pragma once

namespace qvs::app {

class DocumentRegistry;
class IPrompts;
class TMainForm;

// Creates the file viewer, owned by the main window, and registers the web-site document window
// with its file recogniser. Each new document gets the main window's web-site transfer as it is
// when the document is created.
void RegisterSiteDocuments(DocumentRegistry& documents, TMainForm& frame);

}  // namespace qvs::app
