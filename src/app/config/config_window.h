#pragma once

#include "config_content.h"
#include "kavro_config.h"
#include "common/mdi_child.h"
#include "common/snapshot_history.h"
#include "common/prompts.h"
#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "text_format.h"
#include "common/widget_building.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QTabWidget;

namespace qvs::app {

class TEmailPage;
class TSerialPortPage;
class TTagsPage;
class TfrmEmail;
class TfrmInputInteger;

// What a configuration window uses besides its tag editor: the long-lived dialogs and the hooks
// of the transfers.
struct TConfigWindowTools {
    TfrmInputInteger& InputInteger;
    TfrmEmail& Email;
    // The unsupported-feature notice for a gateway that lacks a feature of the configuration.
    std::function<void(const QString& feature)> UnsupportedFeature;
    // The transfer dialog in its send direction, with the filled record.
    std::function<void(const TDeviceData&, const TKavroConfig&)> SendTransfer;
    // The transfer dialog in its get direction; the record it ends with.
    std::function<TKavroConfig(const TDeviceData&)> GetTransfer;
};

// The same with the flavour's tag editor, as the document classes take them.
template <class Editor>
struct TConfigDocumentTools {
    Editor& TagEditor;
    TfrmInputInteger& InputInteger;
    TfrmEmail& Email;
    std::function<void(const QString& feature)> UnsupportedFeature;
    std::function<void(const TDeviceData&, const TKavroConfig&)> SendTransfer;
    std::function<TKavroConfig(const TDeviceData&)> GetTransfer;

    TConfigWindowTools Common() const
    {
        return TConfigWindowTools{InputInteger, Email, UnsupportedFeature, SendTransfer, GetTransfer};
    }
};

// The configuration document window of every flavour: a view of a TConfigContent whose serial
// page, tag columns and texts follow the flavour. Its three pages (config_pages.h) show the
// content and hand the user's edits to it as steps of the window's undo history; the content
// tells the window what changed. TMDIModbusConfig,
// TMDIHostlinkConfig and TMDIDF1Config add the flavour's records and tag editor.
class TMDIConfig : public TMDIChild {
    Q_OBJECT
public:
    void New(const QString& fileName) override;
    void Open(const QString& path) override;
    bool GetFromKavro(const TDeviceData& device) override;
    bool UpdateFile() override;
    bool SaveAs() override;
    bool SendToKavro(const TDeviceData& device) override;

    QSize OpeningSize() override;
    bool ShowsTagPage() const override;
    bool HasSelectedTag() const override;
    void AddTag() override;
    void EditTag() override;
    void DuplicateTag() override;
    void RemoveTag() override;

    // Shows the first failing check (message, its page, its field); true when there is none.
    bool Validate();

    // The tag list as CSV (the tag list's context menu): export asks for a file; import asks for
    // a file, then whether to replace the tags or add to them, and either takes every row or,
    // listing each refused row with its line, none.
    void ExportTagsCsv();
    void ImportTagsCsv();

    // The whole configuration as the document holds it; none when a value does not convert (the
    // document has said why).
    std::optional<TKavroConfig> CurrentRecord();
    // Takes a record read elsewhere (from a gateway or the history) as one step, unsaved, under
    // `fileName` (empty: the name it has); false for a record of another flavour.
    bool TakeRecord(const TKavroConfig& record, const QString& fileName);

    TConfigContent& BaseContent() { return *m_content; }
    const TConfigContent& BaseContent() const { return *m_content; }

protected:
    TMDIConfig(IPrompts& prompts, TConfigWindowTools tools, std::unique_ptr<TConfigContent> content,
               QWidget* parent);

    // The flavour's tag editor: add mode for position -1, else edit mode on that row.
    virtual void RunTagEditorAt(int position) = 0;

    // The flavour's part of RunTagEditorAt, over its own editor and content classes.
    template <class Editor, class Content>
    void RunTagEditor(Editor& editor, Content& content, int position);

    // Fills the window from a record; false for a record of another flavour.
    bool SetAllConfigOf(const TKavroConfig& config);

    void HistorySaved(bool saved) override { m_content->SetSaved(saved); }

private:
    void ContentChanged(ContentChange change);
    // Runs a change of the user's as one step of the undo history.
    template <class Change>
    void Record(const char* step, Change&& change, int mergeId = TSnapshotHistory<TConfigValue>::kNoMerge)
    {
        m_history.Record(widgets::Text(step), std::forward<Change>(change), mergeId);
    }
    void ShowTags();
    void ShowAll();
    void ShowReadWarnings();
    void AfterFile();

    bool FinishSave(const TSaveOutcome& outcome);
    // Runs the editor until its name is new to the document or the user cancels.
    template <class Editor, class Tag>
    std::optional<Tag> RunEditorUntilNew(Editor& editor, bool editMode, Tag tag, int excluded);

    TConfigWindowTools m_tools;
    std::unique_ptr<TConfigContent> m_content;
    TSnapshotHistory<TConfigValue> m_history;
    bool m_bulk = false;         // many changes to come; the window follows at the end
    bool m_duplicating = false;  // the tag editor runs on a copy of the selected tag

    QTabWidget* m_pages;
    TSerialPortPage* m_serialPage;
    TEmailPage* m_emailPage;
    TTagsPage* m_tagsPage;
};

template <class Editor, class Tag>
std::optional<Tag> TMDIConfig::RunEditorUntilNew(Editor& editor, bool editMode, Tag tag, int excluded)
{
    editor.EditMode = editMode;
    editor.TagConfig = std::move(tag);
    for (;;) {
        if (Prompts().RunDialog(editor) != QDialog::Accepted) return std::nullopt;
        if (!m_content->TagExists(editor.TagConfig.Name, excluded)) return editor.TagConfig;
        Prompts().Error(widgets::TextQuoting(config_texts::kTagAlreadyExists, editor.TagConfig.Name));
        // Again, on the entry just made.
        editor.EditMode = true;
    }
}

template <class Editor, class Content>
void TMDIConfig::RunTagEditor(Editor& editor, Content& content, int position)
{
    using Tag = std::decay_t<decltype(editor.TagConfig)>;
    if (position < 0) {
        if (content.GetTagCount() >= kMaxTags) {
            Prompts().Error(widgets::Text(config_texts::kTooManyTags));
            return;
        }
        if (const std::optional<Tag> tag = RunEditorUntilNew(editor, false, Tag{}, -1)) content.AddTagToList(*tag);
        return;
    }
    if (m_duplicating && content.GetTagCount() >= kMaxTags) {
        Prompts().Error(widgets::Text(config_texts::kTooManyTags));
        return;
    }
    Tag tag;
    try {
        if (!content.GetTagFromList(position, tag)) return;
    } catch (const ConversionError& error) {
        Prompts().Error(widgets::Text(error.what()));
        return;
    }
    if (m_duplicating) {
        tag.Name.clear();
        editor.AddFromTagConfig = true;
        const std::optional<Tag> copy = RunEditorUntilNew(editor, false, std::move(tag), -1);
        editor.AddFromTagConfig = false;
        if (copy) content.AddTagToList(*copy);
        return;
    }
    if (const std::optional<Tag> edited = RunEditorUntilNew(editor, true, std::move(tag), position)) {
        content.ReplaceSelectedTag(*edited);
        content.SetSaved(false);
    }
}

}  // namespace qvs::app
