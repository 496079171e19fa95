#pragma once

namespace qvs::app {

class DocumentRegistry;
class IOptionsAccess;
class TMainForm;

// Registers the watch window with its file recogniser; the windows reach the main window
// through IWatchHost.
void RegisterWatchDocuments(DocumentRegistry& documents, TMainForm& frame, IOptionsAccess& options);

}  // namespace qvs::app
