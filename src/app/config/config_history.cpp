/*
 * Keeps each transfer reported by the configuration transfers as an entry in a history folder, and
 * runs the compare and history windows. The constructor creates the transfers and both windows,
 * routes the transfers' keeper callback to Keep, and wires the history window's signals to the
 * entry actions. Until SetRoot gets a non-empty folder, the store and keeper are null: nothing is
 * kept, the list is empty, and the entry actions return at once. The configuration documents are
 * reached only through the HistoryDocuments hooks, and each hook is checked before it is called.
 * ShowHistory sets the shown gateway and the connected one, which Keep, ListEntries and the entry
 * actions then read.
 */
#include "config/config_history.h"

#include "common/app_texts.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "config_comparison.h"
#include "config_flavours.h"
#include "config/compare_window.h"
#include "config/comparison_view.h"
#include "config/history_window.h"
#include "config/history_window_texts.h"
#include "history_store.h"
#include "history_texts.h"
#include "latin1_text.h"
#include "options/options_access.h"
#include "qprot_errors.h"
#include "transfer_history.h"

namespace qvs::app {

namespace t = texts::history_windows;
using widgets::Text;

namespace {

// Gives the action label stored with an entry. Get, and any value not listed in the switch, map to
// kGet.
const char* ActionName(KeptAction action)
{
    switch (action) {
    case KeptAction::Send: return history::kSend;
    case KeptAction::BeforeSend: return history::kBeforeSend;
    case KeptAction::Get: break;
    }
    return history::kGet;
}

// The history window's caption for a gateway: its name and its MAC joined by '/', both read as
// Latin-1.
QString GatewayName(const TDeviceData& device)
{
    return Latin1Text(device.Name) + "/" + Latin1Text(device.MAC);
}

// The entry's time and action, separated by a space, fill the argument of the kEntry text.
QString EntryCaption(const history::THistoryEntry& entry)
{
    return QString(Text(t::kEntry)).arg(QString::fromStdString(entry.Time + " " + entry.Action));
}

}  // namespace

// The transfers and both windows are children of frame, as is this object.
TConfigHistory::TConfigHistory(IPrompts& prompts, GatewayRunner& runner, IOptionsAccess& options, QWidget* frame)
    : QObject(frame),
      m_prompts(prompts),
      m_options(options),
      m_transfers(new TConfigTransfers(prompts, runner, frame)),
      m_frmCompare(new TfrmCompare(frame)),
      m_frmHistory(new TfrmHistory(frame))
{
    m_frmCompare->setWindowModality(Qt::ApplicationModal);
    m_frmHistory->setWindowModality(Qt::ApplicationModal);
    // Every transfer that the transfers object reports goes to Keep, which ignores it while no
    // root is set.
    m_transfers->SetKeeper([this](const TDeviceData& device, const TKavroConfig& config, KeptAction action) {
        Keep(device, config, action);
    });
    // The stored keep-before-send option applies from the start. Toggling it in the history window
    // updates both the transfers and the stored option.
    m_transfers->SetKeepBeforeSend(m_options.ReadKeepBeforeSend());
    connect(m_frmHistory, &TfrmHistory::KeepBeforeSendToggled, this, [this](bool on) {
        m_transfers->SetKeepBeforeSend(on);
        m_options.WriteKeepBeforeSend(on);
    });
    connect(m_frmHistory, &TfrmHistory::OpenRequested, this, &TConfigHistory::OpenSelectedEntry);
    connect(m_frmHistory, &TfrmHistory::CompareRequested, this, &TConfigHistory::CompareSelectedEntry);
    connect(m_frmHistory, &TfrmHistory::CompareWithKavroRequested, this,
            &TConfigHistory::CompareSelectedEntryWithKavro);
}

TConfigHistory::~TConfigHistory() = default;

void TConfigHistory::SetRoot(const QString& root)
{
    // The keeper is destroyed before the store because it was given a raw pointer to the store.
    m_keeper.reset();
    m_store.reset();
    // An empty root leaves both pointers null, so Keep returns early and ListEntries shows the
    // no-history text.
    if (root.isEmpty())
        return;
    m_store = std::make_unique<history::THistoryStore>(root.toStdString());
    m_keeper = std::make_unique<history::THistoryKeeper>(m_store.get());
}

QString TConfigHistory::Root() const
{
    return m_store ? QString::fromStdString(m_store->Root()) : QString();
}

void TConfigHistory::Keep(const TDeviceData& device, const TKavroConfig& config, KeptAction action)
{
    // Nothing is kept until SetRoot has been given a folder.
    if (!m_keeper)
        return;
    // The device's IP and RemoteHost are passed separately, next to the device itself.
    const history::THistoryEvent event =
        transfer::HistoryEventOf(device, device.IP, device.RemoteHost, ActionName(action), config);
    if (const std::string warning = m_keeper->Keep(event); !warning.empty())
        m_prompts.Warning(QString::fromStdString(warning));
    // A read from the history window is one more entry of the gateway it shows.
    if (m_frmHistory->isVisible() && device.MAC == m_shownGateway.MAC)
        ListEntries();
}

// Callers must check m_store first. There are two failures, each reported once: the store's read
// fails and its error text is shown, or the text cannot be opened or converted and
// kEntryUnreadable names the entry's path. Either way the result is nullopt.
std::optional<TKavroConfig> TConfigHistory::ReadEntry(const std::string& mac, const history::THistoryEntry& entry)
{
    const history::TEntryRead read = m_store->Read(mac, entry);
    if (!read.Kvr) {
        m_prompts.Error(QString::fromStdString(read.Error));
        return std::nullopt;
    }
    const std::string path = m_store->EntryPath(mac, entry);
    if (const auto content = OpenConfigText(*read.Kvr, path)) {
        try {
            // A ConversionError is caught here so that it falls through to the single
            // unreadable-entry message below.
            return GetAllConfigOf(*content);
        } catch (const ConversionError&) {
        }
    }
    m_prompts.Error(QString(history::texts::kEntryUnreadable).arg(QString::fromStdString(path)));
    return std::nullopt;
}

void TConfigHistory::ShowComparison(const TKavroConfig& left, const QString& leftCaption, const TKavroConfig& right,
                                    const QString& rightCaption, std::function<void()> openRight)
{
    // openRight is passed on to the compare window; CompareSelectedEntry passes an empty function.
    m_frmCompare->SetComparison(ComparisonView(CompareConfigs(left, right)), leftCaption, rightCaption,
                                std::move(openRight));
    m_prompts.RunDialog(*m_frmCompare);
}

void TConfigHistory::CompareWithKavro(const TDeviceData& connected)
{
    // Without the hook nothing happens. When the hook returns nullopt, the document has already
    // said why.
    if (!m_documents.ActiveRecord)
        return;
    const std::optional<TKavroConfig> document = m_documents.ActiveRecord();
    if (!document)
        return;
    // The gateway is read in the document's flavour, so both sides can be compared.
    const TransferOutcome read = m_transfers->Get(connected, FlavourOf(*document));
    if (!read.Completed)
        return;  // the transfer dialog has said why
    // The gateway's configuration is captured by value, so the open action still works after this
    // function returns. It opens as a new document with the default name.
    ShowComparison(*document, Text(t::kDocument), read.Config, Text(t::kGateway), [this, record = read.Config] {
                       if (m_documents.OpenRecord)
                           m_documents.OpenRecord(record, QString());
                   });
}

void TConfigHistory::ShowHistory(const TDeviceData& gateway, const std::optional<TDeviceData>& connected)
{
    m_shownGateway = gateway;
    // The connected gateway is kept only when it is the shown one, by MAC. For example, showing
    // gateway A while B is connected leaves m_connected empty, and entries cannot be compared with
    // a gateway.
    m_connected = connected && connected->MAC == gateway.MAC ? connected : std::nullopt;
    ListEntries();
    // The window's checkbox takes the transfers' current setting before the window is shown.
    m_frmHistory->SetKeepBeforeSend(m_transfers->KeepBeforeSend());
    m_prompts.RunDialog(*m_frmHistory);
}

void TConfigHistory::ListEntries()
{
    // With no store the list stays empty, and the placeholder says that no history is kept rather
    // than that the history is empty.
    std::vector<history::THistoryEntry> entries;
    if (m_store) {
        history::TListResult listed = m_store->List(m_shownGateway.MAC);
        // The listing's notice is shown, but the entries it returned are still listed.
        if (!listed.Notice.empty())
            m_prompts.Information(QString::fromStdString(listed.Notice));
        entries = std::move(listed.Entries);
    }
    // The third argument allows comparing with the gateway only while the shown gateway is
    // connected.
    m_frmHistory->SetEntries(GatewayName(m_shownGateway), entries, m_connected.has_value(),
                             Text(m_store ? t::kEmptyHistory : t::kNoHistoryKept));
}

void TConfigHistory::OpenSelectedEntry()
{
    const auto entry = m_frmHistory->SelectedEntry();
    // Nothing happens when no entry is selected or when no history root is set.
    if (!entry || !m_store)
        return;
    const std::optional<TKavroConfig> record = ReadEntry(m_shownGateway.MAC, *entry);
    if (!record)
        return;
    // The document opens behind this window; closing it shows the document.
    m_frmHistory->accept();
    if (m_documents.OpenRecord)
        m_documents.OpenRecord(*record, QString::fromStdString(entry->Id) + ".kvr");
}

void TConfigHistory::CompareSelectedEntry()
{
    const auto entry = m_frmHistory->SelectedEntry();
    if (!entry || !m_store)
        return;
    // A missing hook counts as no active document.
    const std::optional<TKavroConfig> document =
        m_documents.ActiveRecord ? m_documents.ActiveRecord() : std::nullopt;
    if (!document) {
        m_prompts.Error(Text(t::kNoDocument));
        return;
    }
    // The entry is read only after the document check, so with no document no read error appears.
    const std::optional<TKavroConfig> record = ReadEntry(m_shownGateway.MAC, *entry);
    if (!record)
        return;
    // Records of different flavours are not compared.
    if (FlavourOf(*record) != FlavourOf(*document)) {
        m_prompts.Error(Text(t::kOtherFlavour));
        return;
    }
    // The entry side has no open action, so an empty function is passed.
    ShowComparison(*document, Text(t::kDocument), *record, EntryCaption(*entry), {});
}

void TConfigHistory::CompareSelectedEntryWithKavro()
{
    const auto entry = m_frmHistory->SelectedEntry();
    // This also needs m_connected, which is set only when the shown gateway is the connected one.
    if (!entry || !m_store || !m_connected)
        return;
    const std::optional<TKavroConfig> record = ReadEntry(m_shownGateway.MAC, *entry);
    if (!record)
        return;
    // The gateway is read in the entry's flavour, so both sides can be compared.
    const TransferOutcome read = m_transfers->Get(*m_connected, FlavourOf(*record));
    if (!read.Completed)
        return;
    // Opening the gateway's configuration closes the history window first, then opens it as a new
    // document with the default name.
    ShowComparison(*record, EntryCaption(*entry), read.Config, Text(t::kGateway), [this, config = read.Config] {
                       m_frmHistory->accept();
                       if (m_documents.OpenRecord)
                           m_documents.OpenRecord(config, QString());
                   });
}

}  // namespace qvs::app
