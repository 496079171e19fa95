#include "config/config_documents.h"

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
#include "history/config_history.h"
#include "history/config_transfers.h"
#include "kvr_file.h"
#include "main/document_registry.h"
#include "main/main_window.h"

namespace qvs::app {

namespace {

struct TSharedDialogs {
    TfrmEmail& Email;
    TfrmInputInteger& InputInteger;
};

// Registers one flavour's window with its tag editor and transfer dialog.
template <class Window, class Editor>
void RegisterFlavour(DocumentRegistry& documents, TMainForm& frame, DocumentKind kind,
                     ConfigFlavour flavour, Editor& editor, const TSharedDialogs& shared,
                     bool (*recognise)(const std::string&))
{
    TConfigTransfers& transfers = frame.ConfigHistory().Transfers();
    transfers.Dialog(flavour);  // made with the documents' other dialogs, in their order

    TConfigDocumentTools<Editor> tools{editor, shared.InputInteger, shared.Email, {}, {}, {}};
    tools.UnsupportedFeature = [&frame](const QString& feature) { frame.ShowNoFeature(feature); };
    tools.SendTransfer = [&transfers](const TDeviceData& device, const TKavroConfig& config) {
        transfers.Send(device, config);
    };
    tools.GetTransfer = [&transfers, flavour](const TDeviceData& device) {
        return transfers.Get(device, flavour).Config;
    };
    documents.RegisterWindow(kind, [tools](IPrompts& documentPrompts) -> TMDIChild* {
        return new Window(documentPrompts, tools);
    });
    documents.RegisterRecogniser(kind, [recognise](const QString& path) { return recognise(path.toStdString()); });
}

}  // namespace

void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, TMainForm& frame)
{
    // In the order the application creates its dialogs.
    auto* internalTags = new TfrmInternalTags(&frame);
    auto* modbusEditor = new TfrmModbusTags(prompts, *internalTags, &frame);
    auto* hostlinkEditor = new TfrmHostlinkTags(prompts, *internalTags, &frame);
    auto* df1Editor = new TfrmDF1Tags(prompts, *internalTags, &frame);
    auto* email = new TfrmEmail(prompts, &frame);
    auto* inputInteger = new TfrmInputInteger(prompts, &frame);
    for (QDialog* dialog : {static_cast<QDialog*>(internalTags), static_cast<QDialog*>(modbusEditor),
                            static_cast<QDialog*>(hostlinkEditor), static_cast<QDialog*>(df1Editor),
                            static_cast<QDialog*>(email), static_cast<QDialog*>(inputInteger)})
        dialog->setWindowModality(Qt::ApplicationModal);

    const TSharedDialogs shared{*email, *inputInteger};
    RegisterFlavour<TMDIModbusConfig>(documents, frame, DocumentKind::ModbusConfig, ConfigFlavour::Modbus,
                                      *modbusEditor, shared, &IsModbusFile);
    RegisterFlavour<TMDIHostlinkConfig>(documents, frame, DocumentKind::HostlinkConfig,
                                        ConfigFlavour::Hostlink, *hostlinkEditor, shared, &IsHostlinkFile);
    RegisterFlavour<TMDIDF1Config>(documents, frame, DocumentKind::DF1Config, ConfigFlavour::DF1, *df1Editor,
                                   shared, &IsDF1File);

    // The history's windows reach the documents through these two.
    HistoryDocuments historyDocuments;
    historyDocuments.ActiveRecord = [&frame]() -> std::optional<TKavroConfig> {
        auto* doc = qobject_cast<TMDIConfig*>(frame.ActiveDocument());
        return doc ? doc->CurrentRecord() : std::nullopt;
    };
    historyDocuments.OpenRecord = [&frame](const TKavroConfig& record, const QString& name) {
        const auto kind = ConfigurationKindOfFlavour(static_cast<int>(FlavourOf(record)));
        if (auto* doc = qobject_cast<TMDIConfig*>(frame.NewDocument(kind)))
            doc->TakeRecord(record, name);
    };
    frame.ConfigHistory().SetDocuments(std::move(historyDocuments));
}

}  // namespace qvs::app
