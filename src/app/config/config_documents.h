#pragma once

namespace qvs::app {

class DocumentRegistry;
class IDocumentHost;
class IPrompts;
class TConfigHistory;

// Creates the long-lived dialogs of the configuration documents (the three tag editors, the
// internal-tag picker, e-mail address, integer input, one configuration transfer per flavour),
// owned by the host's dialog parent, and registers the Modbus, Hostlink and DF1 document windows with
// their file recognisers.
// The history's windows reach the documents (the active one's record, a new one from a record)
// through hooks installed here.
void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, IDocumentHost& host,
                             TConfigHistory& history);

}  // namespace qvs::app
