#include "main/document_area.h"

#include "common/app_texts.h"
#include "common/document_registry.h"
#include "common/mdi_child.h"
#include "common/prompts.h"
#include "main/main_window_rules.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QUndoGroup>

namespace qvs::app {

TDocumentArea::TDocumentArea(IPrompts& prompts, DocumentRegistry& documents, QWidget* parent)
    : QMdiArea(parent), m_prompts(prompts), m_documents(documents), m_undoGroup(new QUndoGroup(this))
{
    setObjectName("MDIArea");
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(this, &QMdiArea::subWindowActivated, this, &TDocumentArea::DocumentsChanged);
}

TDocumentArea::~TDocumentArea()
{
    // The area's base class and its windows die after this body; their last signals must not
    // reach a half-destroyed area.
    disconnect(this, nullptr, this, nullptr);
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

TMDIChild* TDocumentArea::NewDocument(DocumentKind kind)
{
    TMDIChild* child = m_documents.Create(kind, m_prompts);
    if (!child)
        return nullptr;
    child->New(NewDocumentName(kind, m_newFileCounter));
    ++m_newFileCounter;
    AddDocument(child);
    return child;
}

bool TDocumentArea::OpenFile(const QString& path)
{
    const auto kind = m_documents.Recognise(path);
    TMDIChild* child = kind ? m_documents.Create(*kind, m_prompts) : nullptr;
    if (!child) {
        m_prompts.Error(QString(texts::kNotRecognized).replace("%s", path));
        return false;
    }
    child->Open(path);
    if (child->OpenFailed()) {
        delete child;
        return false;
    }
    AddDocument(child);
    emit FileUsed(path);
    return true;
}

void TDocumentArea::AddDocument(TMDIChild* child)
{
    // The window opened last that is still shown as a window: the cascade goes on from it.
    std::optional<QPoint> previous;
    const auto opened = subWindowList(QMdiArea::CreationOrder);
    for (auto it = opened.rbegin(); it != opened.rend() && !previous; ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized() && !(*it)->isMaximized())
            previous = (*it)->pos();
    QMdiSubWindow* sub = addSubWindow(child);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // At the size the document wants, as far as the frame has room, in a cascade where every
    // window is whole. Not maximised: a maximised document would add its name to the main
    // window's caption.
    const QStyle* s = sub->style();
    const int frame = s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titleBar = s->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QSize wanted = child->OpeningSize() + QSize(2 * frame, titleBar + frame);
    const QRect place = CascadedPlace(previous, wanted, viewport()->size(), titleBar + frame);
    const bool shown = window()->isVisible();
    sub->resize(shown ? place.size() : wanted);
    m_undoGroup->addStack(&child->UndoStack());
    connect(child, &TMDIChild::StateChanged, this, &TDocumentArea::DocumentsChanged);
    connect(child, &TMDIChild::FileWritten, this, [this, child] { emit FileUsed(child->FileName()); });
    connect(child, &QObject::destroyed, this, &TDocumentArea::DocumentsChanged);
    child->show();
    if (shown)
        sub->move(place.topLeft());
    setActiveSubWindow(sub);
    emit DocumentsChanged();
}

QMdiSubWindow* TDocumentArea::ActiveSubWindow() const
{
    // While the frame itself is not the active window the area reports none; the last one
    // activated is still the one the actions mean.
    if (QMdiSubWindow* sub = activeSubWindow())
        return sub;
    const auto list = subWindowList(QMdiArea::ActivationHistoryOrder);
    return list.isEmpty() ? nullptr : list.last();
}

TMDIChild* TDocumentArea::ActiveDocument() const
{
    QMdiSubWindow* sub = ActiveSubWindow();
    return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

QList<TMDIChild*> TDocumentArea::Documents() const
{
    QList<TMDIChild*> documents;
    for (auto* sub : subWindowList())
        if (auto* doc = qobject_cast<TMDIChild*>(sub->widget()))
            documents.append(doc);
    return documents;
}

void TDocumentArea::CloseActive()
{
    if (auto* sub = ActiveSubWindow())
        sub->close();
}

void TDocumentArea::MinimizeAll()
{
    for (auto* sub : subWindowList())
        sub->showMinimized();
}

bool TDocumentArea::CloseAll()
{
    // The first Cancel stops the exit and asks no further, and then every document stays open,
    // also those already answered.
    const QList<TMDIChild*> documents = Documents();
    for (TMDIChild* doc : documents)
        if (!doc->OnCloseQuery())
            return false;
    for (TMDIChild* doc : documents)
        doc->CloseAnswered();
    return true;
}

void TDocumentArea::FillWindowMenu(QMenu& menu, const QList<QAction*>& fixed)
{
    menu.clear();
    menu.addActions(fixed);
    const auto windows = subWindowList();
    if (!windows.isEmpty())
        menu.addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        QAction* item = menu.addAction(QString("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        item->setCheckable(true);
        item->setChecked(sub == activeSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { setActiveSubWindow(sub); });
    }
}

}  // namespace qvs::app
