#pragma once

#include "kavro_site.h"
#include "common/mdi_child.h"
#include "common/snapshot_history.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace qvs::app {

class ISiteTransfer;
class TfrmFileViewer;

// What a web-site document uses besides the prompts.
struct TSiteDocumentTools {
    TfrmFileViewer& Viewer;
    // The road to the gateway's FTP server; while there is none, Send and Get do nothing.
    ISiteTransfer* Transfer = nullptr;
};

// The web-site document: the files of one kwp package, with its capacity, added, extracted,
// viewed and removed here, saved as a kwp file, sent to and fetched from a gateway.
class TMDISite : public TMDIChild {
    Q_OBJECT
public:
    TMDISite(IPrompts& prompts, TSiteDocumentTools tools, QWidget* parent = nullptr);

    DocumentKind Kind() const override { return DocumentKind::Site; }
    void New(const QString& fileName) override;
    void Open(const QString& path) override;
    bool OpenFailed() const override { return m_openFailed; }
    bool GetFromKavro(const TDeviceData& device) override;
    bool UpdateFile() override;
    bool SaveAs() override;
    bool SendToKavro(const TDeviceData& device) override;

    bool HasSelectedSiteFile() const override;
    void AddFile() override;
    void ExtractFile() override;
    void ViewFile() override;
    void RemoveFile() override;

    const TKavroSite& Package() const { return m_site; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RefreshFileList();
    void RefreshSiteInfo();
    void lstFilesSelectItem();
    void FormShow();
    int SelectedIndex() const;
    QString EntryName(int index) const;
    // Puts a package of the undo history back, under the document's present file name.
    void PutPackage(const TKavroSite& site);
    // Saves the package under `path`; the error shown and false when the write fails.
    bool WritePackage(const std::string& path);

    TSiteDocumentTools m_tools;
    TKavroSite m_site;
    TSnapshotHistory<TKavroSite> m_history;
    bool m_openFailed = false;
    bool m_shown = false;

    QTreeWidget* m_lstFiles;
    QPushButton* m_btnAdd;
    QPushButton* m_btnExtract;
    QPushButton* m_btnView;
    QPushButton* m_btnRemove;
    QLineEdit* m_txtFilePercent;
    QLabel* m_lblMaxSiteSize;
    QLabel* m_lblRequiredSize;
    QLabel* m_lblBytesLeft;
    QLabel* m_lblTotalFiles;
    QProgressBar* m_pbSiteSize;
    QLabel* m_lblSiteNote;
};

}  // namespace qvs::app
