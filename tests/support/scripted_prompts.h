#pragma once

#include "common/prompts.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace qvs::app::testing {

// Follows a script of expected prompts, records every text shown and fails the test on a prompt
// nobody expected.
class ScriptedPrompts : public IPrompts {
public:
    using DialogScript = std::function<int(QDialog&)>;

    ~ScriptedPrompts() override;

    // The next message box: its kind, exact text and the answer to give.
    void ExpectMessage(PromptKind kind, const QString& text, PromptAnswer answer = PromptAnswer::Ok);
    // The next message box with a detail line: its kind, exact text, exact detail and the answer.
    void ExpectMessageWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                 PromptAnswer answer = PromptAnswer::Ok);
    // The next message box, whose whole text matches the pattern (for texts that quote a clock).
    void ExpectMessageMatching(PromptKind kind, const QString& pattern);
    // The next file dialog: the path to answer (empty = cancelled).
    void ExpectFile(const QString& path);
    // The next dialog that picks several files: the paths to answer (none = cancelled).
    void ExpectFiles(const QStringList& paths);
    // The next modal dialog of ours, found by objectName; the script drives it and returns its result.
    void ExpectDialog(const QString& objectName, DialogScript script);

    PromptAnswer Show(PromptKind kind, const QString& text, PromptButtons buttons) override;
    // A box with a detail: as Show; the detail is checked where the script names one.
    PromptAnswer ShowWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                PromptButtons buttons) override;
    QString OpenFileName(const QString& filter) override;
    QStringList OpenFileNames(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath) override;
    int RunDialog(QDialog& dialog) override;

    const QStringList& Shown() const { return m_shown; }
    // The title, filter and proposed path of the last file dialog (those it has).
    struct FileDialog {
        QString Title, Filter, DefaultSuffix, InitialPath;
    };
    const FileDialog& LastFileDialog() const { return m_lastFileDialog; }
    bool Done() const { return m_script.empty(); }
    // Fails the test for every expectation left over.
    void VerifyDone();

private:
    struct Step {
        enum class Type { Message, File, Files, Dialog } StepType;
        PromptKind Kind = PromptKind::Error;
        QString Text;
        PromptAnswer Answer = PromptAnswer::Ok;
        DialogScript Script;
        bool Pattern = false;
        std::optional<QString> Detail = std::nullopt;  // checked when set
    };
    // The next message step, checked against the kind and text shown; its answer.
    PromptAnswer Answer(PromptKind kind, const QString& text, PromptButtons buttons);

    std::deque<Step> m_script;
    QStringList m_shown;
    FileDialog m_lastFileDialog;
};

// Presses a button of a dialog by its objectName.
void Click(QWidget& parent, const QString& buttonName);
// Runs the event loop until the condition holds or the time is up; true when it holds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace qvs::app::testing
