/*
 * Implements the configuration document window. It builds three pages over one shared content,
 * sends the content's change notices back to the pages and into a snapshot undo history, and
 * drives new, open, save, validation, CSV import and export, gateway transfers and tag editing.
 * User actions run through Record, so each becomes one undoable snapshot of the content's value.
 * m_bulk marks stretches (new, open, filling from a record) where many content changes arrive;
 * during them the tag list and the history wait until the caller redraws once at the end.
 */
#include "config/config_window.h"

#include "config/config_pages.h"

#include "common/key_filters.h"
#include "common/label_greying.h"
#include "config_texts.h"
#include "config/config_window_texts.h"
#include "config/email_dialog.h"
#include "config/input_integer_dialog.h"
#include "device/send_target.h"
#include "config_flavours.h"
#include "path_text.h"
#include "common/prompts.h"
#include "qprot_errors.h"
#include "send_preparation.h"
#include "tag_csv.h"
#include "tag_editor_texts.h"
#include "tag_rows.h"
#include "text_format.h"
#include "common/widget_building.h"

#include <QFile>
#include <QTabWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qvs::app {

namespace d = texts::modbus_document;
namespace step = texts::config_steps;

using namespace widgets;

namespace {

// The tab index of the tags page; it matches because the constructor adds the tabs in ConfigPage
// order, as Validate's page index also assumes.
constexpr int kTagsPage = static_cast<int>(ConfigPage::Tags);

}  // namespace

// The history takes the whole content value as its snapshot, restores it through SetValue, and
// compares two snapshots with SameContent.
TMDIConfig::TMDIConfig(IPrompts& prompts, TConfigWindowTools tools, std::unique_ptr<TConfigContent> content,
                       QWidget* parent)
    : TMDIChild(prompts, parent), m_tools(std::move(tools)), m_content(std::move(content)),
      m_history(
          *this, [this] { return m_content->Value(); }, [this](const TConfigValue& value) { m_content->SetValue(value); },
          [](const TConfigValue& a, const TConfigValue& b) { return a.SameContent(b); })
{
    setObjectName(Text(LookOf(m_content->Flavour()).ObjectName));
    m_pages = Named(new QTabWidget(this), "pgcConfig");
    // A page's control id becomes the history's merge id, so consecutive edits of one control fold
    // into a single step.
    const RecordChange record = [this](int control, const char* step, const std::function<void()>& change) {
        Record(step, change, control);
    };
    // Every page gets the same parts: one content, one prompts object, and one recorder into this
    // window's history.
    const TConfigPageParts parts{*m_content, prompts, record};
    m_serialPage = new TSerialPortPage(parts, m_tools.InputInteger, m_pages);
    m_emailPage = new TEmailPage(parts, m_tools.Email, m_pages);
    m_tagsPage = new TTagsPage(parts, m_pages);
    m_pages->addTab(m_serialPage, Text(d::kPageSerialPort));
    m_pages->addTab(m_emailPage, Text(d::kPageEMails));
    m_pages->addTab(m_tagsPage, Text(d::kPageTags));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(640, 460);

    // From here on, every content change reaches ContentChanged, which redraws the affected page
    // and adds it to the history.
    m_content->SetChangeListener([this](ContentChange change) { ContentChanged(change); });
    connect(m_tagsPage, &TTagsPage::TagActivated, this, [this] { EditTag(); });
    connect(m_tagsPage, &TTagsPage::SelectionChanged, this, [this] { NotifyStateChanged(); });
    connect(m_tagsPage, &TTagsPage::ExportCsvRequested, this, &TMDIConfig::ExportTagsCsv);
    connect(m_tagsPage, &TTagsPage::ImportCsvRequested, this, &TMDIConfig::ImportTagsCsv);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { NotifyStateChanged(); });
    ShowAll();
    // These run after the pages are built, so the greying and the Latin-1 filter reach every line
    // edit the pages made.
    GreyLabelsWithTheirFields(this);
    for (QLineEdit* field : findChildren<QLineEdit*>()) RefuseOutsideLatin1WhereTyped(Prompts(), field);
}

QSize TMDIConfig::OpeningSize()
{
    const QStyle* s = style();
    // Both sides of the window layout and of the page layout, plus the tab frame on both sides.
    // For example, a margin of 9 and a frame of 2 give 18+18+4=40, so tag columns 560 wide open
    // the window 600 wide.
    const int margins = 2 * s->pixelMetric(QStyle::PM_LayoutLeftMargin) +  // window
                        2 * s->pixelMetric(QStyle::PM_LayoutLeftMargin) +  // page
                        2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth);  // pages' frame
    // The height stays 460, and the result is never smaller than the window's own size hint.
    return QSize(m_tagsPage->MainColumnsWidth() + margins, 460).expandedTo(sizeHint());
}

// --- Content to controls ----------------------------------------------------------------------

void TMDIConfig::ContentChanged(ContentChange change)
{
    switch (change) {
    case ContentChange::SerialPort: m_serialPage->Show(); break;
    case ContentChange::EMail: m_emailPage->ShowEmail(); break;
    case ContentChange::Recipients: m_emailPage->ShowRecipients(); break;
    case ContentChange::Tags:
        // In bulk mode the caller redraws the tags once at the end instead of on every tag change.
        if (!m_bulk) ShowTags();
        break;
    // A saved-state notice only updates the marker; it returns before the history step below.
    case ContentChange::SavedState: SetSaved(m_content->Saved()); return;
    }
    // A change no action recorded (every action records its own) still becomes a step, so
    // the unsaved marker always has a step to undo.
    if (!m_bulk) {
        // The step name is picked by the change's enum value, in the order serial port, e-mail,
        // recipients, tags.
        static constexpr const char* kSteps[] = {step::kSerialPort, step::kEmail, step::kRecipients, step::kTags};
        m_history.Follow(Text(kSteps[static_cast<int>(change)]));
    }
}

void TMDIConfig::ShowTags()
{
    m_tagsPage->ShowTags();
    // The frame's tag actions depend on the list and its selection, so they are refreshed after
    // every redraw.
    NotifyStateChanged();
}

void TMDIConfig::ShowAll()
{
    m_serialPage->Show();
    m_emailPage->ShowEmail();
    m_emailPage->ShowRecipients();
    ShowTags();
}

void TMDIConfig::ShowReadWarnings()
{
    // Each read warning gets its own prompt.
    for (const std::string& warning : m_content->ReadWarnings()) Prompts().Warning(Text(warning));
}

void TMDIConfig::AfterFile()
{
    // Runs after the content is bound to a file, so the window's name, file flag, saved marker and
    // caption follow the content.
    SetFileName(PathText(m_content->FileName()));
    SetHasFile(m_content->HasFile());
    // Unsaved here means the file does not hold what the document shows (a value read was
    // corrected, or the document is bound to a file not yet written): no step is that state.
    if (m_content->Saved()) SetSaved(true);
    else ForgetSavedState();
    SetCaption(Text(m_content->Caption()));
}

// --- Documents --------------------------------------------------------------------------------

void TMDIConfig::New(const QString& fileName)
{
    // Bulk mode keeps the many changes New makes from redrawing the tags or becoming history steps
    // one by one.
    m_bulk = true;
    m_content->New(PathBytes(fileName), PathBytes(NewDocumentFolder()));
    m_bulk = false;
    ShowAll();
    AfterFile();
    // Restarted after the redraw, so the fresh content is the history's base and nothing before it
    // can be undone.
    m_history.Restart();
    m_pages->setCurrentIndex(0);
}

void TMDIConfig::Open(const QString& path)
{
    m_bulk = true;
    const bool opened = m_content->Open(PathBytes(path));
    m_bulk = false;
    // A failed open returns before any redraw or history restart.
    if (!opened) return;
    ShowAll();
    AfterFile();
    m_history.Restart();
    m_pages->setCurrentIndex(0);
    // Warnings come after the window shows the opened document.
    ShowReadWarnings();
}

bool TMDIConfig::FinishSave(const TSaveOutcome& outcome)
{
    if (outcome.Invalid) {
        // Validate shows which check failed, with its page and field, so the user sees why nothing
        // was written.
        Validate();
        return false;
    }
    if (!outcome.Error.empty()) {
        Prompts().Error(Text(outcome.Error));
        return false;
    }
    SetSaved(true);
    NotifyFileWritten();
    return true;
}

bool TMDIConfig::UpdateFile()
{
    // Only a document that passes every check is written.
    if (!Validate()) return false;
    return FinishSave(m_content->UpdateFile());
}

bool TMDIConfig::SaveAs()
{
    const QString path = Prompts().SaveFileName(Text(d::kFileFilter), Text(d::kDefaultExtension), FileName());
    if (path.isEmpty()) return false;
    const TSaveOutcome outcome = m_content->SaveAs(PathBytes(path));
    // AfterFile runs before the outcome is checked, so the name, caption and saved state follow
    // whatever SaveAs left in the content, whether it succeeded or not.
    AfterFile();
    return FinishSave(outcome);
}

void TMDIConfig::ExportTagsCsv()
{
    const QString path = Prompts().SaveFileName(Text(d::kCsvFilter), Text(d::kCsvExtension), QString());
    if (path.isEmpty()) return;
    if (const IniSaveResult saved = SaveTagsCsv(*m_content, PathBytes(path)); !saved)
        Prompts().Error(Text(saved.Error));
}

void TMDIConfig::ImportTagsCsv()
{
    const QString path = Prompts().OpenFileName(Text(d::kCsvFilter));
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts().Error(Text(FormatText(d::kCsvCannotRead, PathBytes(path))));
        return;
    }
    const QByteArray csv = file.readAll();
    TagImportMode mode = TagImportMode::Replace;
    // An empty list is always replaced. Otherwise Yes replaces, No appends and Cancel stops the
    // import.
    if (m_content->GetTagCount() > 0) {
        const PromptAnswer answer = Prompts().Ask(Text(d::kCsvReplaceOrAppend), PromptButtons::YesNoCancel);
        if (answer == PromptAnswer::Cancel) return;
        if (answer == PromptAnswer::No) mode = TagImportMode::Append;
    }
    std::vector<TCsvRefusal> refusals;
    // The whole import is one step, so a single undo takes it all back. The refusals leave the
    // step through the captured reference.
    Record(step::kImportTags, [&] {
        refusals = qvs::ImportTagsCsv(*m_content, std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())),
                                      mode);
    });
    if (refusals.empty()) return;
    std::string lines;
    // Refusal lines are joined with CRLF: two refusals give "first\r\nsecond".
    for (const TCsvRefusal& refusal : refusals) lines += (lines.empty() ? "" : "\r\n") + RefusalLine(refusal);
    Prompts().Error(Text(FormatText(d::kCsvRefused, lines)));
}

bool TMDIConfig::Validate()
{
    const std::optional<TValidationFailure> failure = m_content->Validate();
    if (!failure) return true;
    Prompts().Error(Text(failure->Message));
    // The failure's page is used directly as the tab index.
    m_pages->setCurrentIndex(static_cast<int>(failure->Page));
    if (failure->Recipient >= 0) {
        // A recipient failure selects that row in the content before the list takes the focus.
        m_content->SelectRecipient(failure->Recipient);
        m_emailPage->FocusRecipients();
    } else if (auto* field = findChild<QWidget*>(Text(failure->Field)); field && field->isEnabled()) {
        field->setFocus();
    }
    return false;
}

bool TMDIConfig::SetAllConfigOf(const TKavroConfig& config)
{
    // Bulk mode holds back only the tag redraw and the history steps. The serial and e-mail pages
    // still redraw as their changes arrive, and the caller's Record makes the one step.
    m_bulk = true;
    const bool taken = qvs::SetAllConfigOf(*m_content, config);
    m_bulk = false;
    ShowTags();
    return taken;
}

bool TMDIConfig::SendToKavro(const TDeviceData& device)
{
    // Returns true on every path; refusals and declined sends are reported through prompts only.
    const TSendPreparation preparation = PrepareSend(*m_content, device.Version);
    if (preparation.Refused) {
        // The document's own checks show their page and field; a check only a send makes
        // (a sixth recipient) has its message and page.
        if (!Validate()) return true;
        Prompts().Error(Text(preparation.Refused->Message));
        m_pages->setCurrentIndex(static_cast<int>(preparation.Refused->Page));
        return true;
    }
    if (preparation.ConversionError) {
        Prompts().Error(Text(*preparation.ConversionError));
        return true;
    }
    // The notice does not stop the send; the question below still follows.
    if (!preparation.UnsupportedFeature.empty() && m_tools.UnsupportedFeature)
        m_tools.UnsupportedFeature(Text(preparation.UnsupportedFeature));
    // Any answer other than Yes sends nothing.
    if (Prompts().ShowWithDetail(PromptKind::Warning, Text(d::kSendQuestion), SendTargetDetail(device),
                                 PromptButtons::YesNo) != PromptAnswer::Yes)
        return true;
    if (m_tools.SendTransfer) m_tools.SendTransfer(device, *preparation.Config);
    return true;
}

bool TMDIConfig::GetFromKavro(const TDeviceData& device)
{
    // The transfer dialog runs first; only what it brought back is the step.
    const std::optional<TKavroConfig> received =
        m_tools.GetTransfer ? std::optional(m_tools.GetTransfer(device)) : std::nullopt;
    Record(step::kGetFromKavro, [&] {
        if (received) SetAllConfigOf(*received);
        m_content->SetSaved(false);
    });
    return true;
}

std::optional<TKavroConfig> TMDIConfig::CurrentRecord()
{
    try {
        // A value that does not convert throws ConversionError; it is reported here and no record
        // is returned.
        return GetAllConfigOf(*m_content);
    } catch (const ConversionError& error) {
        Prompts().Error(Text(error.what()));
        return std::nullopt;
    }
}

bool TMDIConfig::TakeRecord(const TKavroConfig& record, const QString& fileName)
{
    // The flavour is checked before New, so a record of another flavour leaves the document as it
    // was.
    if (FlavourOf(record) != m_content->Flavour()) return false;
    // New restarts the history, so the taken record becomes the only undo step of the new
    // document.
    if (!fileName.isEmpty()) New(fileName);
    Record(step::kTakeRecord, [&] {
        SetAllConfigOf(record);
        m_content->SetSaved(false);
    });
    return true;
}

// --- Tags -------------------------------------------------------------------------------------

bool TMDIConfig::ShowsTagPage() const { return m_pages->currentIndex() == kTagsPage; }

bool TMDIConfig::HasSelectedTag() const { return m_content->SelectedTag() >= 0; }

void TMDIConfig::AddTag()
{
    // Position -1 opens the editor in add mode.
    Record(step::kAddTag, [this] { RunTagEditorAt(-1); });
}

void TMDIConfig::EditTag()
{
    if (m_content->SelectedTag() >= 0) Record(step::kEditTag, [this] { RunTagEditorAt(m_content->SelectedTag()); });
}

void TMDIConfig::DuplicateTag()
{
    if (m_content->SelectedTag() < 0) return;
    // RunTagEditor reads this flag inside the step, so it is set before Record and cleared once
    // Record returns.
    m_duplicating = true;
    Record(step::kDuplicateTag, [this] { RunTagEditorAt(m_content->SelectedTag()); });
    m_duplicating = false;
}

void TMDIConfig::RemoveTag()
{
    const int selected = m_content->SelectedTag();
    if (selected < 0) return;
    // The name is taken before the question, while the selected row still exists.
    const std::string& name = m_content->Rows()[static_cast<std::size_t>(selected)].Caption;
    if (Prompts().Ask(TextQuoting(config_texts::kConfirmDeleteTag, name), PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        Record(step::kRemoveTag, [this] { m_content->DeleteSelectedTag(); });
}

}  // namespace qvs::app
