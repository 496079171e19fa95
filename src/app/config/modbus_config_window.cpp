/*
 * Builds a Modbus document window around a new TModbusConfigContent and runs the shared Modbus tag
 * editor at a given tag position.
 */
#include "config/modbus_config_window.h"

#include "config/modbus_tags_dialog.h"

namespace qvs::app {

TMDIModbusConfig::TMDIModbusConfig(IPrompts& prompts, TModbusDocumentTools tools, QWidget* parent)
    : TMDIConfig(prompts, tools.Common(), std::make_unique<TModbusConfigContent>(), parent), m_editor(tools.TagEditor)
{
}

void TMDIModbusConfig::RunTagEditorAt(int position) { RunTagEditor(m_editor, Content(), position); }

}  // namespace qvs::app
