/*
 * Builds a Hostlink document window around a new THostlinkConfigContent and runs the shared
 * Hostlink tag editor at a given tag position.
 */
#include "config/hostlink_config_window.h"

#include "config/hostlink_tags_dialog.h"

namespace qvs::app {

TMDIHostlinkConfig::TMDIHostlinkConfig(IPrompts& prompts, THostlinkDocumentTools tools, QWidget* parent)
    : TMDIConfig(prompts, tools.Common(), std::make_unique<THostlinkConfigContent>(), parent), m_editor(tools.TagEditor)
{
}

void TMDIHostlinkConfig::RunTagEditorAt(int position) { RunTagEditor(m_editor, Content(), position); }

}  // namespace qvs::app
