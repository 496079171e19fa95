/*
 * Stands in for the application's prompts in tests, answering from a FIFO script of expected
 * steps. Each prompt call looks only at the front step: if its type matches, the step is popped,
 * checked and used for the answer; otherwise the test fails and a default comes back. Message
 * boxes and dialogs record their text or objectName in Shown as they appear, whether or not they
 * were expected. VerifyDone is meant to be called at the end to report steps that never came.
 */
#include "scripted_prompts.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace qvs::app::testing {

namespace {

// The kind is compared by name, so failure output reads as words; a value outside the enum prints
// as "?".
const char* KindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Error: return "error";
    case PromptKind::Warning: return "warning";
    case PromptKind::Information: return "information";
    case PromptKind::Confirmation: return "confirmation";
    }
    return "?";
}

}  // namespace

ScriptedPrompts::~ScriptedPrompts() = default;

void ScriptedPrompts::ExpectMessage(PromptKind kind, const QString& text, PromptAnswer answer)
{
    // Plain message steps leave Detail unset, so ShowWithDetail accepts any detail for them.
    m_script.push_back({Step::Type::Message, kind, text, answer, {}});
}

void ScriptedPrompts::ExpectMessageWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                              PromptAnswer answer)
{
    m_script.push_back({Step::Type::Message, kind, text, answer, {}, false, detail});
}

void ScriptedPrompts::ExpectMessageMatching(PromptKind kind, const QString& pattern)
{
    m_script.push_back({Step::Type::Message, kind, pattern, PromptAnswer::Ok, {}, true});
}

void ScriptedPrompts::ExpectFile(const QString& path)
{
    m_script.push_back({Step::Type::File, PromptKind::Error, path, PromptAnswer::Ok, {}});
}

void ScriptedPrompts::ExpectFiles(const QStringList& paths)
{
    // The paths travel as lines of the step's text.
    m_script.push_back({Step::Type::Files, PromptKind::Error, paths.join('\n'), PromptAnswer::Ok, {}});
}

void ScriptedPrompts::ExpectDialog(const QString& objectName, DialogScript script)
{
    m_script.push_back({Step::Type::Dialog, PromptKind::Error, objectName, PromptAnswer::Ok, std::move(script)});
}

PromptAnswer ScriptedPrompts::Show(PromptKind kind, const QString& text, PromptButtons buttons)
{
    // A step that names a detail cannot be met by a box without one, so that case fails before the
    // text is checked.
    if (!m_script.empty() && m_script.front().StepType == Step::Type::Message && m_script.front().Detail)
        ADD_FAILURE() << "message without the detail " << m_script.front().Detail->toStdString() << ": "
                      << text.toStdString();
    return Answer(kind, text, buttons);
}

PromptAnswer ScriptedPrompts::ShowWithDetail(PromptKind kind, const QString& text, const QString& detail,
                                             PromptButtons buttons)
{
    if (!m_script.empty() && m_script.front().StepType == Step::Type::Message && m_script.front().Detail) {
        EXPECT_EQ(m_script.front().Detail->toStdString(), detail.toStdString()) << text.toStdString();
    }
    return Answer(kind, text, buttons);
}

PromptAnswer ScriptedPrompts::Answer(PromptKind kind, const QString& text, PromptButtons buttons)
{
    m_shown.append(text);
    if (m_script.empty() || m_script.front().StepType != Step::Type::Message) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << " message: " << text.toStdString();
        // Without a matching step, a box offering only Ok is answered Ok and any other is answered
        // Cancel.
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
    // The step is copied out before pop_front destroys the front element.
    const Step step = m_script.front();
    m_script.pop_front();
    if (step.Pattern)
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(step.Text)).match(text).hasMatch())
            << text.toStdString() << " does not match " << step.Text.toStdString();
    else
        EXPECT_EQ(step.Text.toStdString(), text.toStdString());
    EXPECT_STREQ(KindName(step.Kind), KindName(kind)) << text.toStdString();
    return step.Answer;
}

QString ScriptedPrompts::OpenFileName(const QString& filter)
{
    // Goes through SaveFileName, so an open dialog also uses up a File step and records its filter
    // with empty title, suffix and path.
    return SaveFileName(filter, {}, {});
}

QStringList ScriptedPrompts::OpenFileNames(const QString& title, const QString& filter)
{
    m_lastFileDialog = {title, filter, {}, {}};
    if (m_script.empty() || m_script.front().StepType != Step::Type::Files) {
        ADD_FAILURE() << "unexpected dialog picking files: " << title.toStdString();
        return {};
    }
    const QString text = m_script.front().Text;
    // An empty text stands for a cancelled dialog and gives an empty list rather than one empty
    // path.
    const QStringList paths = text.isEmpty() ? QStringList() : text.split('\n');
    m_script.pop_front();
    if (!paths.isEmpty())
        FilePicked(paths.first());
    return paths;
}

QString ScriptedPrompts::SaveFileName(const QString& filter, const QString& defaultSuffix, const QString& initialPath)
{
    m_lastFileDialog = {{}, filter, defaultSuffix, initialPath};
    if (m_script.empty() || m_script.front().StepType != Step::Type::File) {
        ADD_FAILURE() << "unexpected file dialog";
        return {};
    }
    const QString path = m_script.front().Text;
    m_script.pop_front();
    // This call is made even for an empty (cancelled) path.
    FilePicked(path);
    return path;
}

int ScriptedPrompts::RunDialog(QDialog& dialog)
{
    m_shown.append(dialog.objectName());
    if (m_script.empty() || m_script.front().StepType != Step::Type::Dialog ||
        m_script.front().Text != dialog.objectName()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
    const Step step = m_script.front();
    m_script.pop_front();
    // The result starts as Rejected, so a script that closes the dialog without accepting it reads
    // back Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    const int result = step.Script(dialog);
    dialog.hide();
    return result;
}

void ScriptedPrompts::VerifyDone()
{
    for (const Step& step : m_script)
        ADD_FAILURE() << "expected prompt never came: " << step.Text.toStdString();
    // Clearing the script means a second call, or a later check of Done, finds nothing left.
    m_script.clear();
}

void Click(QWidget& parent, const QString& buttonName)
{
    auto* button = parent.findChild<QAbstractButton*>(buttonName);
    // ASSERT_NE returns from this function on failure, so a missing button is never dereferenced.
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    button->click();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a condition that already holds returns true
    // even with a timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // qWait keeps handling events during the 5 ms pause, so signals and timers the condition
        // depends on can run.
        QTest::qWait(5);
    }
    return true;
}

}  // namespace qvs::app::testing
