/*
 * Declares the DF1 configuration window. Its content lives in the base window as a
 * TDF1ConfigContent and is reached through a downcast.
 */
#pragma once

#include "config/config_window.h"
#include "df1_config_content.h"

namespace qvs::app {

class TfrmDF1Tags;

using TDF1DocumentTools = TConfigDocumentTools<TfrmDF1Tags>;

// A DF1 configuration document: the configuration window over a TDF1ConfigContent, with
// the DF1 tag editor.
class TMDIDF1Config : public TMDIConfig {
    Q_OBJECT
public:
    TMDIDF1Config(IPrompts& prompts, TDF1DocumentTools tools, QWidget* parent = nullptr);

    DocumentKind Kind() const override { return DocumentKind::DF1Config; }
    TDF1KavroConfig GetAllConfig() const { return Content().GetAllConfig(); }
    void SetAllConfig(const TDF1KavroConfig& config) { SetAllConfigOf(config); }

    // The static_cast holds only while BaseContent is the TDF1ConfigContent the constructor hands
    // to the base.
    TDF1ConfigContent& Content() { return static_cast<TDF1ConfigContent&>(BaseContent()); }
    const TDF1ConfigContent& Content() const { return static_cast<const TDF1ConfigContent&>(BaseContent()); }

protected:
    void RunTagEditorAt(int position) override;

private:
    // A reference to the editor taken from the tools at construction, so that editor must outlive
    // this window.
    TfrmDF1Tags& m_editor;
};

}  // namespace qvs::app
