#pragma once

#include "config/config_window.h"
#include "modbus_config_content.h"

namespace qvs::app {

class TfrmModbusTags;

using TModbusDocumentTools = TConfigDocumentTools<TfrmModbusTags>;

// A Modbus configuration document: the configuration window over a TModbusConfigContent, with
// the Modbus tag editor.
class TMDIModbusConfig : public TMDIConfig {
    Q_OBJECT
public:
    TMDIModbusConfig(IPrompts& prompts, TModbusDocumentTools tools, QWidget* parent = nullptr);

    DocumentKind Kind() const override { return DocumentKind::ModbusConfig; }
    // `includeAuth` false leaves the authenticated relay out (firmware before 2.0.6).
    TModbusKavroConfig GetAllConfig(bool includeAuth = true) const { return Content().GetAllConfig(includeAuth); }
    void SetAllConfig(const TModbusKavroConfig& config) { SetAllConfigOf(config); }

    TModbusConfigContent& Content() { return static_cast<TModbusConfigContent&>(BaseContent()); }
    const TModbusConfigContent& Content() const { return static_cast<const TModbusConfigContent&>(BaseContent()); }

protected:
    void RunTagEditorAt(int position) override;

private:
    TfrmModbusTags& m_editor;
};

}  // namespace qvs::app
