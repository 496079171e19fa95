#pragma once

#include "device_data.h"
#include "config/config_transfers.h"
#include "kavro_config.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qvs::history {
struct THistoryEntry;
class THistoryKeeper;
class THistoryStore;
}  // namespace qvs::history

namespace qvs::app {

class GatewayRunner;
class IOptionsAccess;
class IPrompts;
class TfrmCompare;
class TfrmHistory;

// How the history's windows reach the configuration documents (the documents install these).
struct HistoryDocuments {
    // The active configuration document's whole record; none when no configuration document is
    // active or a value of it does not convert (the document has said why).
    std::function<std::optional<TKavroConfig>()> ActiveRecord;
    // A new, unsaved configuration document of the record's flavour holding the record, named
    // `name` (empty: the next new document's name).
    std::function<void(const TKavroConfig& record, const QString& name)> OpenRecord;
};

// The configuration history of the windows: every transfer the windows complete kept in a
// history folder (one warning, once, when it cannot be written), the comparison of the active
// document with the connected gateway, and the history window of a gateway.
class TConfigHistory : public QObject {
    Q_OBJECT
public:
    TConfigHistory(IPrompts& prompts, GatewayRunner& runner, IOptionsAccess& options, QWidget* frame);
    ~TConfigHistory() override;

    // Where the history is kept, a folder per gateway; empty (as at first): nothing is kept.
    void SetRoot(const QString& root);
    QString Root() const;
    void SetDocuments(HistoryDocuments documents) { m_documents = std::move(documents); }

    TConfigTransfers& Transfers() { return *m_transfers; }
    TfrmCompare& CompareWindow() const { return *m_frmCompare; }
    TfrmHistory& HistoryWindow() const { return *m_frmHistory; }

    // "Compare With Kavro...": reads the connected gateway's configuration and compares the
    // active document with it.
    void CompareWithKavro(const TDeviceData& connected);
    // "History...": the history of the gateway; `connected` is the gateway connected now, if any
    // (an entry is compared with the gateway only while it is the one connected).
    void ShowHistory(const TDeviceData& gateway, const std::optional<TDeviceData>& connected);

private:
    void Keep(const TDeviceData& device, const TKavroConfig& config, KeptAction action);
    std::optional<TKavroConfig> ReadEntry(const std::string& mac, const history::THistoryEntry& entry);
    void ShowComparison(const TKavroConfig& left, const QString& leftCaption, const TKavroConfig& right,
                        const QString& rightCaption, std::function<void()> openRight);
    void ListEntries();
    void OpenSelectedEntry();
    void CompareSelectedEntry();
    void CompareSelectedEntryWithKavro();

    IPrompts& m_prompts;
    IOptionsAccess& m_options;
    TConfigTransfers* m_transfers;
    TfrmCompare* m_frmCompare;
    TfrmHistory* m_frmHistory;
    HistoryDocuments m_documents;
    std::unique_ptr<history::THistoryStore> m_store;
    std::unique_ptr<history::THistoryKeeper> m_keeper;
    // The gateway the history window shows, and the one connected while it shows.
    TDeviceData m_shownGateway;
    std::optional<TDeviceData> m_connected;
};

}  // namespace qvs::app
