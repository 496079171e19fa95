/*
 * Shows the prompts with real Qt message boxes and file dialogs. Show forwards to ShowWithDetail,
 * which turns the prompt kind and buttons into QMessageBox values, builds the box with
 * BuildMessageBox and turns the pressed button back into an answer. The three file pickers share
 * RunFileDialog, which widens the dialog's columns before running it. Each picker passes the first
 * chosen path to FilePicked, so the next dialog opens in that folder.
 */
#include "common/qt_prompts.h"

#include "common/app_texts.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace qvs::app {

std::unique_ptr<QMessageBox> BuildMessageBox(QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons, QWidget* parent,
                                             const QString& detail)
{
    QString shown = text;
    // CRLF pairs become single breaks, so each line of the message shows once.
    shown.replace("\r\n", "\n");
    // A word joiner after each slash of "://": an address never breaks inside its scheme.
    shown.replace("://", QStringLiteral(":/\u2060/\u2060"));
    auto box = std::make_unique<QMessageBox>(icon, texts::kApplicationTitle, QString(), buttons, parent);
    if (!detail.isEmpty())
        box->setInformativeText(detail);
    // Messages quote names and replies from outside: never read as markup. Set after the
    // detail, so that its label, which exists now, is plain too.
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    // Wide enough for the whole title beside the window buttons of the frame.
    const int titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + kTitleBarExtra;
    // QMessageBox lays itself out on a grid. A zero-height spacer spanning every column in a new
    // last row keeps the box at least titleWidth wide. Under any other layout the box keeps its
    // own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0, 1, grid->columnCount());
    return box;
}

PromptAnswer QtPrompts::Show(PromptKind kind, const QString& text, PromptButtons buttons)
{
    return ShowWithDetail(kind, text, QString(), buttons);
}

PromptAnswer QtPrompts::ShowWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                       PromptButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case PromptKind::Error: icon = QMessageBox::Critical; break;
    case PromptKind::Warning: icon = QMessageBox::Warning; break;
    case PromptKind::Information: icon = QMessageBox::Information; break;
    case PromptKind::Confirmation: icon = QMessageBox::Question; break;
    }
    // PromptButtons::Ok keeps the lone OK button.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == PromptButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == PromptButtons::YesNoCancel)
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(icon, text, standard, m_parent, detail);
    switch (box->exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    // A result that matches no button counts as Ok for a box that only has OK, and as Cancel
    // otherwise.
    default: return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

void IPrompts::FilePicked(const QString& path)
{
    // An empty path leaves the folder as it was.
    if (!path.isEmpty())
        m_startFolder = QFileInfo(path).absolutePath();
}

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    // The model is found by type and the view by Qt's object name "treeView"; if either is
    // missing, nothing is connected.
    if (!model || !view)
        return;
    // Each time a folder has been read: the names grow the columns, never shrink them.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 0; column < view->header()->count(); ++column) {
            const int width = view->columnWidth(column);
            view->resizeColumnToContents(column);
            // A column 120 wide whose names need 90 stays at 120; one 90 wide whose names need 150
            // becomes 150.
            view->setColumnWidth(column, std::max(width, view->columnWidth(column)));
        }
    });
}

namespace {

QStringList RunFileDialog(QFileDialog& dialog)
{
    FitFileDialogColumns(dialog);
    // A rejected dialog gives an empty list, which each caller reads as cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace

QString QtPrompts::OpenFileName(const QString& filter)
{
    QFileDialog dialog(m_parent, QString(), StartFolder(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList paths = RunFileDialog(dialog);
    if (paths.isEmpty())
        return {};
    FilePicked(paths.first());
    return paths.first();
}

QStringList QtPrompts::OpenFileNames(const QString& title, const QString& filter)
{
    QFileDialog dialog(m_parent, title, StartFolder(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList paths = RunFileDialog(dialog);
    // All the picked files share one folder, so the first one sets the folder.
    if (!paths.isEmpty())
        FilePicked(paths.first());
    return paths;
}

QString QtPrompts::SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath)
{
    // A file that exists is offered where it is; a new name in the dialogs' folder.
    QString offered = initialPath;
    // With start folder "docs", a new name "new1.cfg" that does not exist yet is offered as
    // "docs/new1.cfg", while an existing file is offered at its own path.
    if (!StartFolder().isEmpty() && !initialPath.isEmpty() && !QFileInfo::exists(initialPath))
        offered = QDir(StartFolder()).filePath(QFileInfo(initialPath).fileName());
    QFileDialog dialog(m_parent, QString(), offered.isEmpty() ? StartFolder() : offered, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(defaultSuffix);
    const QStringList paths = RunFileDialog(dialog);
    if (paths.isEmpty())
        return {};
    FilePicked(paths.first());
    return paths.first();
}

int QtPrompts::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

}  // namespace qvs::app
