/*
 * Sits over the device list, sorting by column through DeviceCellLess and bolding the connected
 * gateway's row. That row is found by comparing each row's MAC cell with the stored MAC.
 */
#include "main/device_sort_model.h"

#include "device_list_model.h"
#include "main/main_window_rules.h"

#include <QFont>

namespace qvs::app {

DeviceSortModel::DeviceSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);  // rows a search adds join the chosen order
}

void DeviceSortModel::SetConnectedMAC(const QString& mac)
{
    if (mac == m_connectedMAC)
        return;
    m_connectedMAC = mac;
    // Any row's font may change, so the whole range is reported; with no rows there is nothing to
    // report.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

QVariant DeviceSortModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::FontRole && !m_connectedMAC.isEmpty()) {
        const QModelIndex mac = index.siblingAtColumn(DeviceListModel::ColMAC);
        // The comparison is by exact text, so the MAC must be passed in the form the MAC column
        // shows it.
        if (QSortFilterProxyModel::data(mac).toString() == m_connectedMAC) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

bool DeviceSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return DeviceCellLess(left.column(), left.data().toString(), right.data().toString());
}

}  // namespace qvs::app
