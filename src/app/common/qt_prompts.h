#pragma once

#include "common/prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace qvs::app {

// Room a window frame's title bar takes beside its title: icon and buttons.
inline constexpr int kTitleBarExtra = 140;

// The message box the prompts show: the application's title, never cut; the text with its line
// breaks, and addresses that do not break inside "https://"; the detail, if any, under it.
std::unique_ptr<QMessageBox> BuildMessageBox(QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons, QWidget* parent,
                                             const QString& detail = {});

// The real message boxes and file dialogs, parented to the main window.
class QtPrompts : public IPrompts {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer Show(PromptKind kind, const QString& text, PromptButtons buttons) override;
    PromptAnswer ShowWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                PromptButtons buttons) override;
    QString OpenFileName(const QString& filter) override;
    QStringList OpenFileNames(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath) override;
    int RunDialog(QDialog& dialog) override;

private:
    QPointer<QWidget> m_parent;
};

// Qt's own file dialog (where the platform offers no native one) with its columns as wide as the
// names of each folder it lists; a native dialog is left as it is.
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace qvs::app
