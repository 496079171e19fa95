#pragma once

#include "gateway_text.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QDialog;

namespace qvs::app {

enum class PromptKind { Error, Warning, Information, Confirmation };
enum class PromptAnswer { Ok, Yes, No, Cancel };
enum class PromptButtons { Ok, YesNo, YesNoCancel };

// Every message box and file dialog the windows show goes through here, so tests can script them.
class IPrompts {
public:
    virtual ~IPrompts() = default;
    // A message box of the given kind with the given buttons; the answer pressed.
    virtual PromptAnswer Show(PromptKind kind, const QString& text, PromptButtons buttons) = 0;
    // The same box with a detail line under its text (the box's informative text). A prompter
    // that shows no details asks as Show does.
    virtual PromptAnswer ShowWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                        PromptButtons buttons)
    {
        (void)detail;
        return Show(kind, text, buttons);
    }
    // An open dialog; empty when cancelled. The filter is in Qt's "Name (*.ext);;..." form.
    virtual QString OpenFileName(const QString& filter) = 0;
    // An open dialog with that title where several files of one folder may be picked; empty when cancelled.
    virtual QStringList OpenFileNames(const QString& title, const QString& filter) = 0;
    // A save dialog with the overwrite prompt on; empty when cancelled.
    virtual QString SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath) = 0;
    // A modal dialog of our own; its result (QDialog::Accepted or Rejected).
    virtual int RunDialog(QDialog& dialog) = 0;

    void Error(const QString& text) { Show(PromptKind::Error, text, PromptButtons::Ok); }
    void Warning(const QString& text) { Show(PromptKind::Warning, text, PromptButtons::Ok); }
    void Information(const QString& text) { Show(PromptKind::Information, text, PromptButtons::Ok); }
    PromptAnswer Ask(const QString& text, PromptButtons buttons) { return Show(PromptKind::Confirmation, text, buttons); }

    // The folder the file dialogs open in; a file picked in one moves it to that file's folder.
    void SetStartFolder(const QString& folder) { m_startFolder = folder; }
    const QString& StartFolder() const { return m_startFolder; }

protected:
    void FilePicked(const QString& path);

private:
    QString m_startFolder;
};

// Shows the refusal of the first typed text that holds a character no gateway can take (they
// take Latin-1 only); true when one was refused.
inline bool RefusedAsGatewayText(IPrompts& prompts, std::initializer_list<QString> typed)
{
    for (const QString& text : typed) {
        if (const auto refused = RefuseOutsideLatin1(text)) {
            prompts.Error(QString::fromStdString(*refused));
            return true;
        }
    }
    return false;
}

}  // namespace qvs::app
