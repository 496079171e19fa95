#pragma once

namespace qvs::app {

class DocumentRegistry;
class IDocumentHost;
class IPrompts;

// Creates the long-lived dialogs of the configuration documents (the three tag editors, the
// internal-tag picker, e-mail address, integer input, one configuration transfer per flavour),
// owned by the host's dialog parent, and registers the Modbus, Hostlink and DF1 document windows with
// their file recognisers.
void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, IDocumentHost& host);

}  // namespace qvs::app
