#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace qvs::app {

// The device list as the view shows it: in the list's own order until the user clicks a column
// header, then sorted by that column (addresses and versions by their numbers); the connected
// gateway's row in bold.
class DeviceSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DeviceSortModel(QObject* parent = nullptr);

    // The MAC of the connected gateway; empty when none is connected.
    void SetConnectedMAC(const QString& mac);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_connectedMAC;
};

}  // namespace qvs::app
