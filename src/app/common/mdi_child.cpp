#include "common/mdi_child.h"

#include "common/app_texts.h"
#include "common/prompts.h"

#include <QCloseEvent>
#include <QDir>

namespace qvs::app {

TMDIChild::TMDIChild(IPrompts& prompts, QWidget* parent) : QWidget(parent), m_prompts(prompts)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!m_movingCleanState) HistorySaved(clean);
    });
}

bool TMDIChild::Save()
{
    return m_hasFile ? UpdateFile() : SaveAs();
}

bool TMDIChild::OnCloseQuery()
{
    if (m_saved)
        return true;
    const QString name = SavePromptName(m_fileName, m_hasFile);
    switch (m_prompts.Ask(QString(texts::kSaveChanged).replace("%s", name), PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes: return Save();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void TMDIChild::SetFileName(const QString& fileName)
{
    m_fileName = fileName;
    emit StateChanged();
}

void TMDIChild::SetSaved(bool saved)
{
    if (saved && !m_undoStack.isClean()) {
        m_movingCleanState = true;
        m_undoStack.setClean();
        m_movingCleanState = false;
    }
    m_saved = saved;
    setWindowTitle(MarkCaption(windowTitle(), saved));
    emit StateChanged();
}

void TMDIChild::ClearHistory()
{
    m_movingCleanState = true;
    m_undoStack.clear();
    if (!m_saved) m_undoStack.resetClean();
    m_movingCleanState = false;
}

void TMDIChild::ForgetSavedState()
{
    m_movingCleanState = true;
    m_undoStack.resetClean();
    m_movingCleanState = false;
    SetSaved(false);
}

void TMDIChild::SetHasFile(bool hasFile)
{
    m_hasFile = hasFile;
    emit StateChanged();
}

void TMDIChild::SetCaption(const QString& caption)
{
    setWindowTitle(MarkCaption(caption, m_saved));
    emit StateChanged();
}

QString TMDIChild::NewDocumentFolder() const
{
    const QString folder = m_prompts.StartFolder();
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).absolutePath() + "/";
}

void TMDIChild::CloseAnswered()
{
    m_closeAnswered = true;
    // The frame around the document closes with it.
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void TMDIChild::closeEvent(QCloseEvent* event)
{
    if (m_closeAnswered || OnCloseQuery())
        event->accept();
    else
        event->ignore();
}

}  // namespace qvs::app
