#include "common/qt_prompts.h"

#include "common/app_texts.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace qvs::app {

std::unique_ptr<QMessageBox> BuildMessageBox(QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons, QWidget* parent)
{
    QString shown = text;
    shown.replace("\r\n", "\n");
    // A word joiner after each slash of "://": an address never breaks inside its scheme.
    shown.replace("://", QStringLiteral(":/\u2060/\u2060"));
    auto box = std::make_unique<QMessageBox>(icon, texts::kApplicationTitle, QString(), buttons, parent);
    // Messages quote names and replies from outside: never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    // Wide enough for the whole title beside the window buttons of the frame.
    const int titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + kTitleBarExtra;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0, 1, grid->columnCount());
    return box;
}

PromptAnswer QtPrompts::Show(PromptKind kind, const QString& text, PromptButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case PromptKind::Error: icon = QMessageBox::Critical; break;
    case PromptKind::Warning: icon = QMessageBox::Warning; break;
    case PromptKind::Information: icon = QMessageBox::Information; break;
    case PromptKind::Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == PromptButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == PromptButtons::YesNoCancel)
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(icon, text, standard, m_parent);
    switch (box->exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default: return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

void IPrompts::FilePicked(const QString& path)
{
    if (!path.isEmpty())
        m_startFolder = QFileInfo(path).absolutePath();
}

QString QtPrompts::OpenFileName(const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(m_parent, QString(), StartFolder(), filter);
    FilePicked(path);
    return path;
}

QStringList QtPrompts::OpenFileNames(const QString& title, const QString& filter)
{
    const QStringList paths = QFileDialog::getOpenFileNames(m_parent, title, StartFolder(), filter);
    if (!paths.isEmpty())
        FilePicked(paths.first());
    return paths;
}

QString QtPrompts::SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath)
{
    // A file that exists is offered where it is; a new name in the dialogs' folder.
    QString offered = initialPath;
    if (!StartFolder().isEmpty() && !initialPath.isEmpty() && !QFileInfo::exists(initialPath))
        offered = QDir(StartFolder()).filePath(QFileInfo(initialPath).fileName());
    QFileDialog dialog(m_parent, QString(), offered.isEmpty() ? StartFolder() : offered, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FilePicked(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

int QtPrompts::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

}  // namespace qvs::app
