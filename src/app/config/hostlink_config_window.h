/*
 * Declares the Hostlink document window. Content() downcasts the base content; this cast holds
 * because the constructor always creates a THostlinkConfigContent. GetAllConfig and SetAllConfig
 * pass the whole Hostlink configuration in and out.
 */
#pragma once

#include "config/config_window.h"
#include "hostlink_config_content.h"

namespace qvs::app {

class TfrmHostlinkTags;

using THostlinkDocumentTools = TConfigDocumentTools<TfrmHostlinkTags>;

// A Hostlink configuration document: the configuration window over a THostlinkConfigContent, with
// the Hostlink tag editor.
class TMDIHostlinkConfig : public TMDIConfig {
    Q_OBJECT
public:
    TMDIHostlinkConfig(IPrompts& prompts, THostlinkDocumentTools tools, QWidget* parent = nullptr);

    DocumentKind Kind() const override { return DocumentKind::HostlinkConfig; }
    THostlinkKavroConfig GetAllConfig() const { return Content().GetAllConfig(); }
    void SetAllConfig(const THostlinkKavroConfig& config) { SetAllConfigOf(config); }

    THostlinkConfigContent& Content() { return static_cast<THostlinkConfigContent&>(BaseContent()); }
    const THostlinkConfigContent& Content() const { return static_cast<const THostlinkConfigContent&>(BaseContent()); }

protected:
    void RunTagEditorAt(int position) override;

private:
    // A reference to the editor in tools, which the window does not own, so that editor must
    // outlive the window.
    TfrmHostlinkTags& m_editor;
};

}  // namespace qvs::app
