/*
 * Pure functions that turn the main window's state into what it shows, with no widgets involved.
 * ApplicationUpdate and ActionListUpdate map a snapshot of the connection, the active document and
 * the selected row to enabled flags, captions, hints and the title. The rest give the Connect
 * toggle's texts, new document names, a new window's cascaded place, the start-up file, the device
 * list's column order and the local search wait text. Each result depends only on its arguments,
 * so the window can call these on every update and tests can check them without a frame.
 */
#include "main/main_window_rules.h"

#include "common/app_texts.h"
#include "device_list_model.h"
#include "gateway_models.h"

#include <algorithm>

namespace qvs::app {

QString StepCaption(const QString& caption, const QString& step)
{
    return step.isEmpty() ? caption : caption + QLatin1Char(' ') + step;
}

// Every flag starts false from ApplicationView's defaults, so only the cases set below turn
// actions on; with no document open, only the three get-from-gateway and monitor actions follow
// the connection.
ApplicationView ApplicationUpdate(const ApplicationState& state)
{
    ApplicationView view;
    view.ConfigurationGetFromKavro = state.Connected;
    view.WebSiteGetFromKavro = state.Connected;
    view.ToolsTagMonitor = state.Connected;
    if (state.Connected) {
        // Joined with a slash, e.g. name "GW1" and MAC "aa:bb" give "GW1/aa:bb"; the same text
        // goes into the status panel and the title.
        view.ConnectionText = state.ConnectedName + "/" + state.ConnectedMAC;
        view.StatusConnection = texts::kConnectedTo + view.ConnectionText;
    } else {
        view.ConnectionText = texts::kNotConnected;
        view.StatusConnection = texts::kNotConnected;
    }

    QString fileText;
    if (state.Active) {
        const auto& doc = *state.Active;
        view.FileSave = view.FileSaveAs = view.FileClose = view.WindowArrange = true;
        fileText = doc.FileName;
        view.ActiveCaption = MarkCaption(doc.Caption, doc.Saved);
        const bool configuration = IsConfigurationKind(doc.Kind);
        view.ConfigurationSendToKavro = state.Connected && configuration;
        // Unlike Send, Compare needs more than a configuration kind: KindMatchesFlavour must
        // accept the document's kind for the connected gateway's flavour number.
        view.ConfigurationCompareWithKavro = state.Connected && KindMatchesFlavour(doc.Kind, state.ConnectedFlavour);
        view.WebSiteSendToKavro = state.Connected && doc.Kind == DocumentKind::Site;
        // The tag actions stay off while the tag page is not shown, even when a tag is selected;
        // Add needs only the page, Edit and Remove also need the selection.
        if (configuration && doc.ShowsTagPage) {
            view.ConfigurationAddTag = true;
            view.ConfigurationEditTag = view.ConfigurationRemoveTag = doc.HasSelectedTag;
        }
        if (doc.Kind == DocumentKind::Site) {
            view.WebSiteAddFile = true;
            view.WebSiteExtractFile = view.WebSiteViewFile = view.WebSiteRemoveFile = doc.HasSelectedSiteFile;
        }
    }
    // With no active document fileText stays empty, so the file part of the title pattern is
    // blank.
    view.Title = QString::asprintf(texts::kTitlePattern, qUtf8Printable(fileText), qUtf8Printable(view.ConnectionText));
    return view;
}

DeviceActionsView ActionListUpdate(const std::optional<SelectedRow>& selected, bool connectChecked)
{
    DeviceActionsView view;
    if (selected) {
        // The UTF-8 buffers are held in named locals so their constData pointers stay valid
        // through both asprintf calls.
        const QByteArray device = selected->Device.toUtf8(), mac = selected->MAC.toUtf8();
        view.PropertiesEnabled = true;
        view.PropertiesCaption = QString::asprintf(texts::kPropertiesOfCaption, device.constData(), mac.constData());
        view.PropertiesHint = QString::asprintf(texts::kPropertiesOfHint, device.constData(), mac.constData());
        view.ConnectEnabled = true;
        view.HistoryEnabled = true;
    } else {
        view.PropertiesCaption = texts::kPropertiesCaption;
        view.PropertiesHint = texts::kPropertiesHint;
        // With no row selected, Connect stays enabled only while the toggle is checked, so it can
        // still be unchecked; Properties and History stay off.
        view.ConnectEnabled = connectChecked;
    }
    return view;
}

ToggleText ConnectToggleText(bool connected, const QString& name, const QString& mac)
{
    if (!connected)
        return {texts::kConnectCaption, texts::kConnectHint};
    const QByteArray device = name.toUtf8(), address = mac.toUtf8();
    return {QString::asprintf(texts::kDisconnectCaption, device.constData(), address.constData()),
            QString::asprintf(texts::kDisconnectHint, device.constData(), address.constData())};
}

QString NewDocumentName(DocumentKind kind, int counter)
{
    // Site gives ".kwp", Watch gives ".kwl", and every other kind, the configuration kinds
    // included, gives ".kvr"; e.g. (Watch, 3) gives "noname3.kwl".
    const char* extension = kind == DocumentKind::Site ? ".kwp" : kind == DocumentKind::Watch ? ".kwl" : ".kvr";
    return QString(texts::kNoname) + QString::number(counter) + extension;
}

QRect CascadedPlace(const std::optional<QPoint>& previous, const QSize& wanted, const QSize& room, int step)
{
    const QSize cascade(2 * step, 2 * step);
    // Size is the wanted size capped at the room less two steps, but never below the wanted size
    // capped at half the room, and never above the room. E.g. wanted 800x600, room 300x200, step
    // 40: the room less 80x80 is 220x120, half the room is 150x100, so the size is 220x120.
    const QSize size = wanted.boundedTo(room - cascade).expandedTo(wanted.boundedTo(room / 2)).boundedTo(room);
    QPoint at(0, 0);
    // With no previous window, or when the stepped point is negative or would push the window past
    // the room's right or bottom edge, it goes back to (0,0). E.g. previous (760,0), step 20,
    // width 220, room width 1000: 780+220=1000 fits.
    if (previous) {
        const QPoint next = *previous + QPoint(step, step);
        if (next.x() >= 0 && next.y() >= 0 && next.x() + size.width() <= room.width() &&
            next.y() + size.height() <= room.height())
            at = next;
    }
    return QRect(at, size);
}

std::optional<QString> FileToOpenAtStartup(const QStringList& arguments)
{
    // Zero arguments also yield nothing.
    if (arguments.size() != 1)
        return std::nullopt;
    return arguments.first();
}

namespace {

// The numbers of a dotted text ("10.77.0.11", "2.0.7-R"): each part's leading digits, in order.
QList<long long> DottedNumbers(const QString& text)
{
    // E.g. "2.0.7-R" gives [2,0,7]; a part with no leading digit counts as -1, so "v2.1" gives
    // [-1,1] and an empty text gives [-1].
    QList<long long> numbers;
    for (const QString& part : text.split('.')) {
        qsizetype digits = 0;
        while (digits < part.size() && part[digits].isDigit())
            ++digits;
        numbers.append(digits ? part.left(digits).toLongLong() : -1);
    }
    return numbers;
}

}  // namespace

bool DeviceCellLess(int column, const QString& left, const QString& right)
{
    const bool numeric = column == DeviceListModel::ColVersion || column == DeviceListModel::ColIP ||
                         column == DeviceListModel::ColNetmask || column == DeviceListModel::ColGateway;
    if (numeric) {
        // Compared number by number, and a list that is a prefix of the other comes first, e.g.
        // [10,0,0] before [10,0,0,1]. Equal lists, as "2.0.7" and "2.0.7-R", fall through to the
        // text comparison, so the suffix decides.
        const QList<long long> a = DottedNumbers(left), b = DottedNumbers(right);
        if (a != b)
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}

QString SearchWaitText(int answered)
{
    // A zero or negative count shows the fixed text alone; otherwise the count goes on a second
    // line through arg().
    if (answered <= 0)
        return texts::kGettingData;
    return QString(texts::kGettingData) + "\n" + QString(texts::kAnsweredSoFar).arg(answered);
}

}  // namespace qvs::app
