/*
 * Renders a DeviceListModel for the command line in one of two forms. The first is a tab-separated
 * table with a header line and one line per device row. The second is a JSON array with one object
 * per device. Text fields pass through Latin1Text, while the booleans and the flavour go into the
 * JSON as they are.
 */
#include "device_rows.h"

#include "latin1_text.h"

#include <QJsonObject>
#include <QStringList>

namespace qvs::cli {

namespace {

QJsonObject ToJson(const TDeviceData& d)
{
    return {
        {"Name", Latin1Text(d.Name)},       {"Host", Latin1Text(d.Host)},
        {"MAC", Latin1Text(d.MAC)},         {"Version", Latin1Text(d.Version)},
        {"IP", Latin1Text(d.IP)},           {"Netmask", Latin1Text(d.Netmask)},
        {"Gateway", Latin1Text(d.Gateway)}, {"DHCP", d.DHCP},
        {"RemoteHost", Latin1Text(d.RemoteHost)}, {"HasHostName", d.HasHostName},
        {"User", Latin1Text(d.User)},       {"Password", Latin1Text(d.Password)},
        {"IsKavro", d.IsKavro},         {"HasLog", d.HasLog},
        {"NotManageable", d.NotManageable}, {"Flavour", d.Flavour},
    };
}

}  // namespace

void PrintDeviceRows(const DeviceListModel& model, QTextStream& out)
{
    // The hidden cells get names here, so that a script can tell them apart.
    const char* hidden[] = {"HasHostName", "IsKavro", "Flavour"};
    QStringList header;
    for (int c = 0; c < DeviceListModel::kColumns; ++c)
        header << (DeviceListModel::IsHiddenColumn(c) ? QString(hidden[c - DeviceListModel::ColHasHostName])
                                                      : model.headerData(c, Qt::Horizontal).toString());
    out << header.join('\t') << "\n";
    for (int r = 0; r < model.Count(); ++r) {
        QStringList cells;
        // Each row is printed as RowCells returns it, one tab between cells, in the same column
        // order as the header.
        for (const std::string& cell : model.RowCells(r))
            cells << Latin1Text(cell);
        out << cells.join('\t') << "\n";
    }
}

QJsonArray DeviceRowsJson(const DeviceListModel& model)
{
    QJsonArray devices;
    for (int r = 0; r < model.Count(); ++r)
        devices.append(ToJson(model.Device(r)));
    return devices;
}

}  // namespace qvs::cli
