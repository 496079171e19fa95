#pragma once

#include "common/document_rules.h"
#include "device_data.h"

#include <QUndoStack>
#include <QWidget>

namespace qvs::app {

class IPrompts;

// Base of every document window. The main window acts on the active one through these operations.
class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(IPrompts& prompts, QWidget* parent = nullptr);

    virtual DocumentKind Kind() const = 0;

    const QString& FileName() const { return m_fileName; }
    bool Saved() const { return m_saved; }
    bool HasFile() const { return m_hasFile; }

    // In the order the main window knows them.
    virtual void New(const QString& fileName) = 0;
    virtual void Open(const QString& path) = 0;
    // True when Open could not take the file in (it has said why); the main window then drops the document.
    virtual bool OpenFailed() const { return false; }
    virtual bool GetFromKavro(const TDeviceData& device) = 0;
    virtual bool UpdateFile() = 0;
    virtual bool Save();
    virtual bool SaveAs() = 0;
    virtual bool SendToKavro(const TDeviceData& device) = 0;
    // The save prompt; true when the window may close.
    bool OnCloseQuery();
    // Closes the window without asking again: its save prompt was answered already.
    void CloseAnswered();

    // Every change to the document, to undo and redo. Its clean state is the saved state: undoing
    // back to it clears the unsaved marker, and each save moves it.
    QUndoStack& UndoStack() { return m_undoStack; }
    // No steps to undo or redo; the document as it is now is clean when it is saved.
    void ClearHistory();

    // Lays the window out for its opening in the main window; the size it wants there.
    virtual QSize OpeningSize() { return sizeHint().expandedTo(QSize(640, 420)); }

    // What the main window's enable rules look at.
    virtual bool ShowsTagPage() const { return false; }
    virtual bool HasSelectedTag() const { return false; }
    virtual bool HasSelectedSiteFile() const { return false; }

    // The tag actions of a configuration document.
    virtual void AddTag() {}
    virtual void EditTag() {}
    // A copy of the selected tag in the editor's add mode, its name cleared.
    virtual void DuplicateTag() {}
    virtual void RemoveTag() {}

    // The file actions of a web-site document.
    virtual void AddFile() {}
    virtual void ExtractFile() {}
    virtual void ViewFile() {}
    virtual void RemoveFile() {}

signals:
    // Saved state, caption or selection changed: the main window updates its actions.
    void StateChanged();
    // The document was written to its file (FileName), by Save, Save As or the save prompt.
    void FileWritten();

protected:
    void SetFileName(const QString& fileName);
    // Saved moves the undo stack's clean state to the document as it is now.
    void SetSaved(bool saved);
    // The document is unsaved and no state in its history is what its file holds (it was bound to
    // another file, or reading the file changed values).
    void ForgetSavedState();
    // Undo or redo reached, or left, the saved state; the document takes it as its saved state.
    virtual void HistorySaved(bool saved) { SetSaved(saved); }
    void SetHasFile(bool hasFile);
    // Caption plus unsaved marker.
    void SetCaption(const QString& caption);
    void NotifyStateChanged() { emit StateChanged(); }
    void NotifyFileWritten() { emit FileWritten(); }
    IPrompts& Prompts() { return m_prompts; }
    // The folder new documents are named in, with its trailing "/": the file dialogs' folder, where
    // Save As then offers to write them (the program's own folder is seldom writable).
    QString NewDocumentFolder() const;
    void closeEvent(QCloseEvent* event) override;

private:
    IPrompts& m_prompts;
    QUndoStack m_undoStack;
    bool m_movingCleanState = false;
    QString m_fileName;
    bool m_saved = true;
    bool m_hasFile = false;
    bool m_closeAnswered = false;
};

}  // namespace qvs::app
