/*
 * Builds the configuration documents' long-lived dialogs under the host's dialog parent, then
 * registers the Modbus, Hostlink and DF1 document windows with the document registry. Each flavour
 * gets a window factory and a file recogniser. The factory hands each new window a bundle of
 * tools: its tag editor, the shared e-mail and integer dialogs, the host's unsupported-feature
 * notice, and send and get calls on the history's transfers. The dialogs are created in a fixed
 * order, and each flavour's transfer dialog comes after them, in registration order. Last, two
 * hooks go to the history so its windows can read the active configuration document's record and
 * open a new document from a record.
 */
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
#include "config/config_history.h"
#include "config/config_transfers.h"
#include "config/modbus_tags_dialog.h"
#include "kvr_file.h"

namespace qvs::app {

namespace {

// References to the two dialogs that every flavour's windows share, bundled so that
// RegisterFlavour takes them as one argument.
struct TSharedDialogs {
    TfrmEmail& Email;
    TfrmInputInteger& InputInteger;
};

// Registers one flavour's window with its tag editor and transfer dialog.
template <class Window, class Editor>
void RegisterFlavour(DocumentRegistry& documents, IDocumentHost& host, TConfigTransfers& transfers,
                     DocumentKind kind, ConfigFlavour flavour, Editor& editor, const TSharedDialogs& shared,
                     bool (*recognise)(const std::string&))
{
    // The result is not used; the call is here so that each flavour's transfer dialog comes into
    // being in registration order, after the shared dialogs.
    transfers.Dialog(flavour);  // made with the documents' other dialogs, in their order

    // The three callbacks start empty and are filled below. The factory copies the whole bundle,
    // so each window holds its own copy, which refers to the same editor and dialogs.
    TConfigDocumentTools<Editor> tools{editor, shared.InputInteger, shared.Email, {}, {}, {}};
    // The host is captured by reference, so it must outlive every window made from these tools.
    tools.UnsupportedFeature = [&host](const QString& feature) { host.ShowNoFeature(feature); };
    tools.SendTransfer = [&transfers](const TDeviceData& device, const TKavroConfig& config) {
        transfers.Send(device, config);
    };
    // The window receives only the Config member of the transfer's outcome.
    tools.GetTransfer = [&transfers, flavour](const TDeviceData& device) {
        return transfers.Get(device, flavour).Config;
    };
    // Runs once per new window of this kind: each window gets the prompts of its own document and
    // a copy of the tools.
    documents.RegisterWindow(kind, [tools](IPrompts& documentPrompts) -> TMDIChild* {
        return new Window(documentPrompts, tools);
    });
    // Adapts the recogniser, which takes a std::string path, to the registry's QString path
    // through toStdString (UTF-8).
    documents.RegisterRecogniser(kind, [recognise](const QString& path) { return recognise(path.toStdString()); });
}

}  // namespace

void RegisterConfigDocuments(DocumentRegistry& documents, IPrompts& prompts, IDocumentHost& host,
                             TConfigHistory& history)
{
    // In the order the application creates its dialogs.
    QWidget* parent = host.DialogParent();
    // Created first because each of the three tag editors below takes a reference to it.
    auto* internalTags = new TfrmInternalTags(parent);
    auto* modbusEditor = new TfrmModbusTags(prompts, *internalTags, parent);
    auto* hostlinkEditor = new TfrmHostlinkTags(prompts, *internalTags, parent);
    auto* df1Editor = new TfrmDF1Tags(prompts, *internalTags, parent);
    auto* email = new TfrmEmail(prompts, parent);
    auto* inputInteger = new TfrmInputInteger(prompts, parent);
    // While any of the six dialogs is shown, it blocks input to every window of the application.
    for (QDialog* dialog : {static_cast<QDialog*>(internalTags), static_cast<QDialog*>(modbusEditor),
                            static_cast<QDialog*>(hostlinkEditor), static_cast<QDialog*>(df1Editor),
                            static_cast<QDialog*>(email), static_cast<QDialog*>(inputInteger)})
        dialog->setWindowModality(Qt::ApplicationModal);

    // Both dialogs are parented to the host's dialog parent, so these references stay valid as
    // long as that widget lives.
    const TSharedDialogs shared{*email, *inputInteger};
    // The transfers belong to the history, and the lambdas below keep references to them.
    TConfigTransfers& transfers = history.Transfers();
    RegisterFlavour<TMDIModbusConfig>(documents, host, transfers, DocumentKind::ModbusConfig, ConfigFlavour::Modbus,
                                      *modbusEditor, shared, &IsModbusFile);
    RegisterFlavour<TMDIHostlinkConfig>(documents, host, transfers, DocumentKind::HostlinkConfig,
                                        ConfigFlavour::Hostlink, *hostlinkEditor, shared, &IsHostlinkFile);
    RegisterFlavour<TMDIDF1Config>(documents, host, transfers, DocumentKind::DF1Config, ConfigFlavour::DF1, *df1Editor,
                                   shared, &IsDF1File);

    // The history's windows reach the documents through these two.
    HistoryDocuments historyDocuments;
    // qobject_cast yields null when no document is active or the active one is not a TMDIConfig;
    // both cases give nullopt. Otherwise the result is whatever CurrentRecord returns.
    historyDocuments.ActiveRecord = [&host]() -> std::optional<TKavroConfig> {
        auto* doc = qobject_cast<TMDIConfig*>(host.ActiveDocument());
        return doc ? doc->CurrentRecord() : std::nullopt;
    };
    historyDocuments.OpenRecord = [&host](const TKavroConfig& record, const QString& name) {
        // The record's own flavour, cast to int, picks the kind of document to create, so a record
        // always opens in a window of its flavour.
        const auto kind = ConfigurationKindOfFlavour(static_cast<int>(FlavourOf(record)));
        // If the new document is not a configuration document, the record is dropped without a
        // message.
        if (auto* doc = qobject_cast<TMDIConfig*>(host.NewDocument(kind)))
            doc->TakeRecord(record, name);
    };
    // The hooks are moved into the history, which checks each one before calling it.
    history.SetDocuments(std::move(historyDocuments));
}

}  // namespace qvs::app
