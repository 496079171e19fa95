#pragma once

#include "tag_list.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace qvs::app {

// "Add Tags": the downloaded tag list of a gateway, several tags picked at once (Ctrl and Shift
// as in any list); OK takes the picked ones in the gateway's order.
class TfrmPickTags : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPickTags(QWidget* parent = nullptr);

    // Before showing: the gateway as the group names it, and its tags.
    void SetTags(const QString& gateway, const std::vector<monitor::TTagConfigInfo>& tags);
    // The indexes of the picked tags in the gateway's list, ascending.
    std::vector<int> Picked() const;

private:
    void ShowState();

    QGroupBox* m_grpTags;
    QListWidget* m_lstTags;
    QPushButton* m_btnOk;
};

}  // namespace qvs::app
