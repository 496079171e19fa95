#pragma once

namespace qvs::app {

class DocumentRegistry;
class IPrompts;
class TMainForm;

// Creates the long-lived dialogs of the configuration documents (the three tag editors, the
// internal-tag picker, e-mail address, integer input, one configuration transfer per flavour),
// owned by the main window, and registers the Modbus, Hostlink and DF1 document windows with
// their file recognisers.
void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, TMainForm& frame);

}  // namespace qvs::app
