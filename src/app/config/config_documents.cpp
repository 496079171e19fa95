#include "config/config_documents.h"

#include "common/document_host.h"
#include "common/document_registry.h"
#include "common/prompts.h"
#include "config/df1_config_window.h"
#include "config/df1_tags_dialog.h"
#include "config/email_dialog.h"
#include "config/hostlink_config_window.h"
#include "config/hostlink_tags_dialog.h"
#include "config/input_integer_dialog.h"
#include "config/internal_tags_dialog.h"
#include "config/modbus_config_window.h"
#include "config/modbus_tags_dialog.h"
#include "config/transfer_dialog.h"
#include "kvr_file.h"

namespace qvs::app {

namespace {

// The transfer dialog runs on `device` in one direction, modally, through the prompts.
void RunTransfer(IPrompts& prompts, TfrmTransferConfig& dialog, const TDeviceData& device, bool send)
{
    dialog.SetDirection(send);
    dialog.SetDevice(device);
    prompts.RunDialog(dialog);
}

struct TSharedDialogs {
    TfrmEmail& Email;
    TfrmInputInteger& InputInteger;
};

// Registers one flavour's window with its tag editor and transfer dialog.
template <class Window, class Editor>
void RegisterFlavour(DocumentRegistry& documents, IPrompts& prompts, IDocumentHost& host, DocumentKind kind,
                     ConfigFlavour flavour, Editor& editor, const TSharedDialogs& shared,
                     bool (*recognise)(const std::string&))
{
    auto* transfer = new TfrmTransferConfig(
        flavour, host.Runner(), [&prompts](const QString& text) { prompts.Error(text); }, host.DialogParent());
    transfer->setWindowModality(Qt::ApplicationModal);

    TConfigDocumentTools<Editor> tools{editor, shared.InputInteger, shared.Email, {}, {}, {}};
    tools.UnsupportedFeature = [&host](const QString& feature) { host.ShowNoFeature(feature); };
    tools.SendTransfer = [&prompts, transfer](const TDeviceData& device, const TKavroConfig& config) {
        transfer->SetConfiguration(config);
        RunTransfer(prompts, *transfer, device, true);
    };
    tools.GetTransfer = [&prompts, transfer](const TDeviceData& device) {
        RunTransfer(prompts, *transfer, device, false);
        return transfer->Configuration();
    };
    documents.RegisterWindow(kind, [tools](IPrompts& documentPrompts) -> TMDIChild* {
        return new Window(documentPrompts, tools);
    });
    documents.RegisterRecogniser(kind, [recognise](const QString& path) { return recognise(path.toStdString()); });
}

}  // namespace

void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, IDocumentHost& host)
{
    // In the order the application creates its dialogs.
    QWidget* parent = host.DialogParent();
    auto* internalTags = new TfrmInternalTags(parent);
    auto* modbusEditor = new TfrmModbusTags(prompts, *internalTags, parent);
    auto* hostlinkEditor = new TfrmHostlinkTags(prompts, *internalTags, parent);
    auto* df1Editor = new TfrmDF1Tags(prompts, *internalTags, parent);
    auto* email = new TfrmEmail(prompts, parent);
    auto* inputInteger = new TfrmInputInteger(prompts, parent);
    for (QDialog* dialog : {static_cast<QDialog*>(internalTags), static_cast<QDialog*>(modbusEditor),
                            static_cast<QDialog*>(hostlinkEditor), static_cast<QDialog*>(df1Editor),
                            static_cast<QDialog*>(email), static_cast<QDialog*>(inputInteger)})
        dialog->setWindowModality(Qt::ApplicationModal);

    const TSharedDialogs shared{*email, *inputInteger};
    RegisterFlavour<TMDIModbusConfig>(documents, prompts, host, DocumentKind::ModbusConfig, ConfigFlavour::Modbus,
                                      *modbusEditor, shared, &IsModbusFile);
    RegisterFlavour<TMDIHostlinkConfig>(documents, prompts, host, DocumentKind::HostlinkConfig,
                                        ConfigFlavour::Hostlink, *hostlinkEditor, shared, &IsHostlinkFile);
    RegisterFlavour<TMDIDF1Config>(documents, prompts, host, DocumentKind::DF1Config, ConfigFlavour::DF1, *df1Editor,
                                   shared, &IsDF1File);
}

}  // namespace qvs::app
