/*
 * Builds the DF1 configuration window from shared tools and DF1 content, and runs the DF1 tag
 * editor at a tag position.
 */
#include "config/df1_config_window.h"

#include "config/df1_tags_dialog.h"

namespace qvs::app {

TMDIDF1Config::TMDIDF1Config(IPrompts& prompts, TDF1DocumentTools tools, QWidget* parent)
    : TMDIConfig(prompts, tools.Common(), std::make_unique<TDF1ConfigContent>(), parent), m_editor(tools.TagEditor)
{
}

void TMDIDF1Config::RunTagEditorAt(int position) { RunTagEditor(m_editor, Content(), position); }

}  // namespace qvs::app
