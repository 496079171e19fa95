#pragma once

namespace qvs::app {

class DocumentRegistry;
class IWatchHost;

// Registers the watch window with its file recogniser; the windows reach the main window
// through the host (which outlives them).
void RegisterWatchDocuments(DocumentRegistry& documents, IWatchHost& host);

}  // namespace qvs::app
