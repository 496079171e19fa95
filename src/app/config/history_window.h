#pragma once

#include "history_store.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace qvs::app {

// The history of one gateway: its entries (newest first; a column header sorts by that column),
// with Open, Compare and Compare with Kavro for the selected entry, and the safety net's check box.
// The window only shows; its buttons' signals go to whoever opened it.
class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHistory(QWidget* parent = nullptr);

    // `gateway` names the window ("Name/MAC"); `compareWithKavro` whether the gateway can be read now.
    void SetEntries(const QString& gateway, const std::vector<history::THistoryEntry>& entries,
                    bool compareWithKavro, const QString& emptyText);
    void SetKeepBeforeSend(bool on);
    // The entry selected; none when no row is.
    std::optional<history::THistoryEntry> SelectedEntry() const;

signals:
    void OpenRequested();
    void CompareRequested();
    void CompareWithKavroRequested();
    void KeepBeforeSendToggled(bool on);

private:
    void UpdateButtons();

    std::vector<history::THistoryEntry> m_entries;
    bool m_compareWithKavro = false;
    QLabel* m_lblEmpty;
    QTreeWidget* m_lstEntries;
    QPushButton* m_btnOpen;
    QPushButton* m_btnCompare;
    QPushButton* m_btnCompareKavro;
    QCheckBox* m_chkKeepBeforeSend;
    QPushButton* m_btnClose;
};

}  // namespace qvs::app
