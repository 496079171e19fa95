/*
 * Shows one kwp site package (m_site) in an MDI child window: a list of its files with add,
 * extract, view and remove buttons, and a panel with the site's sizes and a fill bar. Each action
 * works on m_site and then redraws the window from it through RefreshFileList and RefreshSiteInfo.
 * Changes to the package (add, remove, get from a gateway) run inside m_history.Record; undo puts
 * earlier packages back through PutPackage, which keeps the document's present file name. Saving
 * goes through WritePackage, which changes the package's file name only when the write succeeds.
 * The list selection sets which buttons work and the per-file share, through lstFilesSelectItem.
 */
#include "site/site_window.h"

#include "common/prompts.h"
#include "device/send_target.h"
#include "site/file_viewer.h"
#include "site/site_transfer.h"
#include "site/site_window_texts.h"
#include "site_rules.h"
#include "path_text.h"
#include "site_texts.h"
#include "text_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace {

namespace t = texts::site_window;

// Turns the UTF-8 text constants and the std::string results of the site code into QString.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The history takes a copy of m_site as each snapshot, restores snapshots through PutPackage, and
// counts two packages as equal when their Bytes() match.
TMDISite::TMDISite(IPrompts& prompts, TSiteDocumentTools tools, QWidget* parent)
    : TMDIChild(prompts, parent), m_tools(tools),
      m_history(
          *this, [this] { return m_site; }, [this](const TKavroSite& site) { PutPackage(site); },
          [](const TKavroSite& a, const TKavroSite& b) { return a.Bytes() == b.Bytes(); })
{
    setObjectName(QStringLiteral("MDISite"));

    auto* files = Named(new QGroupBox(Text(t::kFilesGroup), this), "grpFiles");
    m_lstFiles = Named(new QTreeWidget(files), "lstFiles");
    m_lstFiles->setHeaderLabels({Text(t::kColFilename), Text(t::kColSize)});
    m_lstFiles->setRootIsDecorated(false);
    m_lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstFiles->setAccessibleName(Text(t::kIncludedFiles));
    // Only the name column stretches; the size column keeps the width of its numbers.
    m_lstFiles->header()->setStretchLastSection(false);
    m_lstFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lstFiles->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_btnAdd = Named(new QPushButton(Text(t::kAddFiles), files), "btnAddFile");
    m_btnExtract = Named(new QPushButton(Text(t::kExtractFile), files), "btnExtractFile");
    m_btnView = Named(new QPushButton(Text(t::kViewFile), files), "btnViewFile");
    m_btnRemove = Named(new QPushButton(Text(t::kRemoveFile), files), "btnRemoveFile");
    m_txtFilePercent = Named(new QLineEdit(files), "txtFilePercent");
    // Filled only by lstFilesSelectItem, with the selected file's share of the site.
    m_txtFilePercent->setReadOnly(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_btnAdd, m_btnExtract, m_btnView, m_btnRemove}) buttons->addWidget(button);
    buttons->addSpacing(12);
    buttons->addWidget(new QLabel(Text(t::kPercentUsed), files));
    buttons->addWidget(m_txtFilePercent);
    buttons->addStretch();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(Text(t::kIncludedFiles), files));
    listColumn->addWidget(m_lstFiles);
    auto* filesLayout = new QHBoxLayout(files);
    // Stretch factor 1 gives the list any spare width; the button column keeps its natural width.
    filesLayout->addLayout(listColumn, 1);
    filesLayout->addLayout(buttons);

    auto* info = Named(new QGroupBox(Text(t::kSiteInformation), this), "grpSiteInformation");
    m_lblMaxSiteSize = Named(new QLabel(info), "lblMaxSiteSize");
    m_lblRequiredSize = Named(new QLabel(info), "lblRequiredSize");
    m_lblBytesLeft = Named(new QLabel(info), "lblBytesLeft");
    m_lblTotalFiles = Named(new QLabel(info), "lblTotalFiles");
    m_pbSiteSize = Named(new QProgressBar(info), "pbSiteSize");
    m_pbSiteSize->setOrientation(Qt::Vertical);
    // Takes info.Percent directly, between the "100%" label above it and the "0%" label below it.
    m_pbSiteSize->setRange(0, 100);
    m_pbSiteSize->setTextVisible(false);
    m_lblSiteNote = Named(new QLabel(info), "lblSiteNote");
    // Plain text, so the note is shown exactly as written and never read as rich text.
    m_lblSiteNote->setTextFormat(Qt::PlainText);
    m_lblSiteNote->setWordWrap(true);
    // Stays hidden until RefreshSiteInfo finds a non-empty note.
    m_lblSiteNote->hide();
    auto* form = new QFormLayout;
    form->addRow(Text(site_texts::kMaximumSiteSize), m_lblMaxSiteSize);
    form->addRow(Text(site_texts::kRequiredSize), m_lblRequiredSize);
    form->addRow(Text(site_texts::kBytesLeft), m_lblBytesLeft);
    form->addRow(Text(site_texts::kTotalFiles), m_lblTotalFiles);
    form->addRow(m_lblSiteNote);
    auto* bar = new QVBoxLayout;
    bar->addWidget(new QLabel(Text(t::kBarTop), info), 0, Qt::AlignHCenter);
    bar->addWidget(m_pbSiteSize, 1, Qt::AlignHCenter);
    bar->addWidget(new QLabel(Text(t::kBarBottom), info), 0, Qt::AlignHCenter);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->addLayout(form, 1);
    infoLayout->addLayout(bar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(info);

    // lstFilesSelectItem also runs after every list rebuild, so buttons and percent follow both
    // the user and the package.
    connect(m_lstFiles, &QTreeWidget::itemSelectionChanged, this, &TMDISite::lstFilesSelectItem);
    connect(m_btnAdd, &QPushButton::clicked, this, &TMDISite::AddFile);
    connect(m_btnExtract, &QPushButton::clicked, this, &TMDISite::ExtractFile);
    connect(m_btnView, &QPushButton::clicked, this, &TMDISite::ViewFile);
    connect(m_btnRemove, &QPushButton::clicked, this, &TMDISite::RemoveFile);
    resize(560, 460);
}

void TMDISite::New(const QString& fileName)
{
    SetCaption(Text(site_texts::kSiteCaption) + fileName);
    SetFileName(NewDocumentFolder() + fileName);
    // A failed Create is reported, but the new document still opens; Open refuses in that case.
    const TSiteResult created = m_site.Create(PathBytes(FileName()));
    if (!created) Prompts().Error(Text(created.Error));
    if (m_site.IsDamaged()) {
        // A damaged file of that name is left alone; the document starts empty under its name.
        Prompts().Error(Text(FormatText(site_texts::kSiteDamaged, {PathBytes(FileName()), m_site.Damage()})));
        m_site.LoadFromStream(TKavroSite().Bytes());
    }
    RefreshFileList();
    RefreshSiteInfo();
    // Marked unchanged and without a file of its own; the history restarts from this package.
    SetSaved(true);
    SetHasFile(false);
    m_history.Restart();
}

void TMDISite::Open(const QString& path)
{
    // Loaded into a local package first, so a failure leaves m_site and the window as they were,
    // and OpenFailed reports it.
    TKavroSite site;
    const TSiteResult created = site.Create(PathBytes(path));
    if (!created) {
        Prompts().Error(Text(created.Error));
        m_openFailed = true;
        return;
    }
    if (site.IsDamaged()) {
        Prompts().Error(PathText(FormatText(site_texts::kSiteDamaged, {PathBytes(path), site.Damage()})));
        m_openFailed = true;
        return;
    }
    m_site = std::move(site);
    SetCaption(Text(site_texts::kSiteCaption) + path);
    SetFileName(path);
    SetSaved(true);
    SetHasFile(true);
    RefreshFileList();
    RefreshSiteInfo();
    m_history.Restart();
}

bool TMDISite::WritePackage(const std::string& path)
{
    // SaveToFile writes to the package's own file name, so the target is set for the write; on
    // failure the old name comes back, e.g. a failed write to b.kwp leaves the package named
    // a.kwp.
    const std::string previous = m_site.FileName();
    m_site.SetFileName(path);
    const TSiteResult saved = m_site.SaveToFile();
    if (!saved) {
        m_site.SetFileName(previous);
        Prompts().Error(PathText(saved.Error));
        return false;
    }
    return true;
}

bool TMDISite::UpdateFile()
{
    // Writes to the document's present file; the saved state and the written notice follow only on
    // success.
    if (!WritePackage(PathBytes(FileName()))) return false;
    SetSaved(true);
    NotifyFileWritten();
    return true;
}

bool TMDISite::SaveAs()
{
    const QString path = Prompts().SaveFileName(Text(t::kSiteFilter), Text(site_texts::kSiteExtension), FileName());
    // An empty path means the dialog was cancelled; nothing changes.
    if (path.isEmpty()) return false;
    // The new file replaces the old one only once it is completely written.
    if (!WritePackage(PathBytes(path))) return false;
    // Name, caption and file state change only after the write has succeeded.
    SetFileName(path);
    SetHasFile(true);
    SetCaption(Text(site_texts::kSiteCaption) + path);
    SetSaved(true);
    NotifyFileWritten();
    return true;
}

bool TMDISite::SendToKavro(const TDeviceData& device)
{
    // Without a transfer, or without a Yes, nothing is sent and false comes back.
    if (!m_tools.Transfer) return false;
    if (Prompts().ShowWithDetail(PromptKind::Warning, Text(site_texts::kSendSiteQuestion),
                                 SendTargetDetail(device), PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // Sends the package as it is in memory, unsaved changes included, not the file on disk.
    return m_tools.Transfer->SendSite(device, QByteArray::fromStdString(m_site.Bytes()));
}

bool TMDISite::GetFromKavro(const TDeviceData& device)
{
    if (!m_tools.Transfer) return false;
    const std::optional<QByteArray> received = m_tools.Transfer->GetSite(device);
    // No data received: the document stays as it was and false comes back.
    if (!received) return false;
    // The received bytes are kept as they came, whatever they hold; the site information says
    // what is odd about them.
    TKavroSite site;
    site.LoadFromStream(std::string_view(received->constData(), static_cast<std::size_t>(received->size())));
    // The fetched package replaces the current one as one undoable step; PutPackage keeps the
    // local file name, so a later save writes there.
    m_history.Record(Text(t::kStepGetFromKavro), [&] {
        PutPackage(site);
        SetSaved(false);
    });
    return true;
}

bool TMDISite::HasSelectedSiteFile() const { return SelectedIndex() >= 0; }

int TMDISite::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = m_lstFiles->selectedItems();
    // Single selection, so the first selected item is the only one; its row equals its index in
    // m_site.Entries() because RefreshFileList adds one row per entry in order; -1 when nothing is
    // selected.
    return selected.isEmpty() ? -1 : m_lstFiles->indexOfTopLevelItem(selected.first());
}

QString TMDISite::EntryName(int index) const { return PathText(m_site.Entry(index).FileName); }

void TMDISite::AddFile()
{
    const QStringList picked = Prompts().OpenFileNames(Text(site_texts::kSelectFilesToAdd), Text(t::kAddFilter));
    if (picked.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& path : picked) paths.push_back(PathBytes(path));
    std::optional<TSiteAddRefusal> refusal;
    // A refused add returns early from the step, skipping the refresh and the unsaved mark.
    m_history.Record(Text(t::kStepAddFiles), [&] {
        refusal = AddFilesToSite(m_site, paths);
        if (refusal) return;
        RefreshFileList();
        RefreshSiteInfo();
        SetSaved(false);
    });
    // The message is shown only after the step has ended; a file error is an error, any other
    // refusal a warning.
    if (refusal) {
        const QString message = PathText(refusal->Message);
        if (refusal->Check == SiteAddCheck::FileError) Prompts().Error(message);
        else Prompts().Warning(message);
    }
}

void TMDISite::ExtractFile()
{
    const int index = SelectedIndex();
    if (index < 0) return;
    // The dialog starts from the entry's own name; the entry is then extracted by name to the
    // chosen path.
    const QString path = Prompts().SaveFileName(Text(t::kExtractFilter), QString(), EntryName(index));
    if (path.isEmpty()) return;
    if (const TSiteResult extracted = m_site.Extract(m_site.Entry(index).FileName, PathBytes(path)); !extracted)
        Prompts().Error(PathText(extracted.Error));
}

void TMDISite::ViewFile()
{
    const int index = SelectedIndex();
    if (index < 0) return;
    const QString name = EntryName(index);
    // A private file of the viewer's own, with the file's extension, removed when done.
    const QString suffix = QFileInfo(name).suffix();
    // QTemporaryFile fills the XXXXXX part; the entry's suffix is added, e.g. "page.html" gives a
    // name ending in ".html".
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("qvs-view-XXXXXX") +
                                              (suffix.isEmpty() ? QString() : "." + suffix)));
    const auto data = m_site.FileData(m_site.Entry(index).FileName);
    // A missing entry, a failed open, a short write or a failed flush each end with an error
    // naming the temporary file; the flush makes the data reach the file before the viewer reads
    // it.
    if (!data || !file.open() || file.write(data->data(), static_cast<qint64>(data->size())) != static_cast<qint64>(data->size()) ||
        !file.flush()) {
        Prompts().Error(Text(FormatText(site_texts::kCannotWriteFile, PathBytes(file.fileName()))));
        return;
    }
    // The temporary file is removed when `file` goes out of scope at the end of this method, after
    // RunDialog returns.
    m_tools.Viewer.ShowFile(file.fileName(), name);
    Prompts().RunDialog(m_tools.Viewer);
}

void TMDISite::RemoveFile()
{
    const int index = SelectedIndex();
    if (index < 0) return;
    // The entry's name replaces "%s" in the question.
    const QString question = Text(site_texts::kRemoveFileQuestion).replace("%s", EntryName(index));
    if (Prompts().Ask(question, PromptButtons::YesNo) != PromptAnswer::Yes) return;
    TSiteResult removed;
    // The index is taken before the step; the entry is removed by its name, and a refused removal
    // skips the refresh and the unsaved mark.
    m_history.Record(Text(t::kStepRemoveFile), [&] {
        removed = m_site.Remove(m_site.Entry(index).FileName);
        if (!removed) return;
        RefreshFileList();
        RefreshSiteInfo();
        SetSaved(false);
    });
    if (!removed) Prompts().Error(PathText(removed.Error));
}

void TMDISite::PutPackage(const TKavroSite& site)
{
    const std::string fileName = m_site.FileName();
    // The snapshot's own file name is dropped, so undoing past a Save As or a Get leaves the
    // document pointing at its present file.
    m_site = site;
    m_site.SetFileName(fileName);
    RefreshFileList();
    RefreshSiteInfo();
}

void TMDISite::RefreshFileList()
{
    // Rebuilt from scratch, which drops the selection; lstFilesSelectItem then clears the
    // selection-dependent controls.
    m_lstFiles->clear();
    for (const TSiteSubHeader& entry : m_site.Entries()) {
        auto* item = new QTreeWidgetItem({PathText(entry.FileName), QString::number(entry.FileSize)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        m_lstFiles->addTopLevelItem(item);
    }
    lstFilesSelectItem();
}

void TMDISite::RefreshSiteInfo()
{
    const TSiteInformation info = SiteInformation(m_site);
    m_lblMaxSiteSize->setText(Text(info.MaximumSiteSize));
    m_lblRequiredSize->setText(Text(info.RequiredSize));
    m_lblBytesLeft->setText(Text(info.BytesLeft));
    m_lblTotalFiles->setText(Text(info.TotalFiles));
    m_pbSiteSize->setValue(info.Percent);
    m_lblSiteNote->setText(PathText(info.Note));
    // The note line shows only while SiteInformation gives a note.
    m_lblSiteNote->setVisible(!info.Note.empty());
}

void TMDISite::lstFilesSelectItem()
{
    const int index = SelectedIndex();
    // Extract, View and Remove need a selected row; Add never does.
    for (QPushButton* button : {m_btnExtract, m_btnView, m_btnRemove}) button->setEnabled(index >= 0);
    m_txtFilePercent->setText(index >= 0 ? Text(FileShareText(m_site, index)) : QString());
    // Runs after the buttons and percent are set.
    NotifyStateChanged();
}

// The window opens with nothing selected and the file buttons off.
void TMDISite::FormShow()
{
    m_lstFiles->clearSelection();
    for (QPushButton* button : {m_btnExtract, m_btnView, m_btnRemove}) button->setEnabled(false);
    m_txtFilePercent->clear();
}

void TMDISite::showEvent(QShowEvent* event)
{
    TMDIChild::showEvent(event);
    // Only the first show resets the selection; later shows keep it.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

}  // namespace qvs::app
