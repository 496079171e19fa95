#pragma once

#include "common/document_rules.h"

class QString;
class QWidget;

namespace qvs::app {

class GatewayRunner;
class TMDIChild;

// What the document libraries reach of the frame that holds their windows: the parent of the
// long-lived dialogs they make, the runner their exchanges go through, and the notice of a
// feature the connected gateway lacks, the active document and a new one. The main window
// implements it.
class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    virtual QWidget* DialogParent() = 0;
    virtual GatewayRunner& Runner() = 0;
    virtual void ShowNoFeature(const QString& feature) = 0;
    virtual TMDIChild* ActiveDocument() const = 0;
    virtual TMDIChild* NewDocument(DocumentKind kind) = 0;
};

}  // namespace qvs::app
