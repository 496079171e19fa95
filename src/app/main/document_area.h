#pragma once

#include "common/document_rules.h"

#include <QList>
#include <QMdiArea>

class QMenu;
class QUndoGroup;

namespace qvs::app {

class DocumentRegistry;
class IPrompts;
class TMDIChild;

// The main window's document area: creates and opens documents through the registry, places each
// new window in a cascade, knows the active one (also while the frame itself is not active), and
// asks every unsaved document before the frame closes. The open documents' undo stacks form one
// group whose active stack the frame sets.
class TDocumentArea : public QMdiArea {
    Q_OBJECT
public:
    TDocumentArea(IPrompts& prompts, DocumentRegistry& documents, QWidget* parent = nullptr);
    ~TDocumentArea() override;

    int NewFileCounter() const { return m_newFileCounter; }
    // A new document of that kind named "noname" + counter; null when the kind has no window yet.
    TMDIChild* NewDocument(DocumentKind kind);
    // Opens a file as the document kind its content says; false when it is not recognised or could
    // not be read (the message has been shown).
    bool OpenFile(const QString& path);

    // The document the actions mean: the active window, else the one activated last.
    QMdiSubWindow* ActiveSubWindow() const;
    TMDIChild* ActiveDocument() const;
    QList<TMDIChild*> Documents() const;
    QUndoGroup& UndoGroup() const { return *m_undoGroup; }

    void CloseActive();
    void MinimizeAll();
    // The save prompt of every document in turn; false at the first Cancel, when every document
    // stays open. Otherwise each closes without asking again.
    bool CloseAll();
    // The fixed items, then one checkable item per window, the active one checked.
    void FillWindowMenu(QMenu& menu, const QList<QAction*>& fixed);

signals:
    // A document was added, activated, changed its state or closed: the frame updates its actions.
    void DocumentsChanged();
    // A document was opened from its file or written to it: the file goes first in the recent files.
    void FileUsed(const QString& path);

private:
    void AddDocument(TMDIChild* child);

    IPrompts& m_prompts;
    DocumentRegistry& m_documents;
    QUndoGroup* m_undoGroup;
    int m_newFileCounter = 1;
};

}  // namespace qvs::app
