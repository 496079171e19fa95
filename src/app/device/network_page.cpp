/*
 * The network settings page. ShowDevice fills the read-only name, MAC and firmware labels. ShowRow
 * fills the fields from a device row, ShowNetwork from a network record, and Clear empties them.
 * The DHCP checkbox drives which address fields are enabled; the DNS fields also need the host to
 * be fully configurable. Configure checks the host name and the network, asks for the device
 * password, then either sends a UDP setup or runs a write through the host and closes the host
 * afterwards.
 */
#include "device/network_page.h"

#include "common/app_texts.h"
#include "common/edit_ip_addr.h"
#include "common/prompts.h"
#include "device/properties_host.h"
#include "device/properties_widgets.h"
#include "ip_address_rules.h"
#include "latin1_text.h"

#include <QCheckBox>
#include <QGridLayout>

namespace qvs::app {

using namespace properties;

TNetworkPage::TNetworkPage(IPropertiesHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName("tsNetwork");
    m_stDevice = new QLabel(this);
    m_stDevice->setObjectName("stDevice");
    m_stMAC = new QLabel(this);
    m_stMAC->setObjectName("stMAC");
    m_stVersion = new QLabel(this);
    m_stVersion->setObjectName("stVersion");
    for (QLabel* label : {m_stDevice, m_stMAC, m_stVersion}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText);  // the gateway's own fields
    }
    m_txtHostname = Field(this, "txtHostname");
    m_chkEnableDHCP = new QCheckBox(texts::kEnableDHCP, this);
    m_chkEnableDHCP->setObjectName("chkEnableDHCP");
    // Each address field is a named TEditIPAddr owned by the page.
    const auto address = [this](const char* name) {
        auto* field = new TEditIPAddr(this);
        field->setObjectName(name);
        return field;
    };
    m_txtIPAddress = address("txtIPAddress");
    m_txtNetmask = address("txtNetmask");
    m_txtGateway = address("txtGateway");
    m_txtFstDns = address("txtFstDns");
    m_txtSndDns = address("txtSndDns");
    m_lblIPAddress = Label(this, texts::kLabelIP, m_txtIPAddress);
    m_lblNetmask = Label(this, texts::kLabelNetmask, m_txtNetmask);
    m_lblGateway = Label(this, texts::kLabelGateway, m_txtGateway);
    m_lblFstDns = Label(this, texts::kLabelFstDns, m_txtFstDns);
    m_lblSndDns = Label(this, texts::kLabelSndDns, m_txtSndDns);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // row is captured by reference, so each call puts a label in column 0 and its field,
    // left-aligned, in column 1 of the next row.
    const auto line = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignLeft);
    };
    line(Label(this, texts::kLabelDevice), m_stDevice);
    line(Label(this, texts::kLabelMAC), m_stMAC);
    line(Label(this, texts::kLabelFirmware), m_stVersion);
    line(Label(this, texts::kLabelHostname, m_txtHostname), m_txtHostname);
    // The DHCP checkbox spans both columns on its own row, between the host name and the
    // addresses.
    grid->addWidget(m_chkEnableDHCP, row++, 0, 1, 2);
    line(m_lblIPAddress, m_txtIPAddress);
    line(m_lblNetmask, m_txtNetmask);
    line(m_lblGateway, m_txtGateway);
    line(m_lblFstDns, m_txtFstDns);
    line(m_lblSndDns, m_txtSndDns);
    grid->setColumnStretch(1, 1);
    // An empty stretching row below the last line keeps the rows packed at the top.
    grid->setRowStretch(row, 1);
    m_txtHostname->setMinimumWidth(180);

    connect(m_chkEnableDHCP, &QCheckBox::toggled, this, &TNetworkPage::UpdateEnables);
}

void TNetworkPage::ShowDevice(const TDeviceData& row)
{
    m_stDevice->setText(Latin1Text(row.Name));
    m_stMAC->setText(Latin1Text(row.MAC));
    m_stVersion->setText(Latin1Text(row.Version));
}

void TNetworkPage::Clear()
{
    // Re-enabled because ShowRow disables the host name for rows without one.
    m_txtHostname->setEnabled(true);
    m_txtHostname->clear();
    for (TEditIPAddr* field : {m_txtIPAddress, m_txtNetmask, m_txtGateway, m_txtFstDns, m_txtSndDns})
        field->SetText({});
    m_chkEnableDHCP->setChecked(false);
}

std::optional<QString> TNetworkPage::ShowRow(const TDeviceData& row)
{
    m_txtHostname->setEnabled(row.HasHostName);
    m_txtHostname->setText(row.HasHostName ? Latin1Text(row.Host) : QString());
    // DHCP is shown checked when the row says DHCP or when its address is the zero address.
    m_chkEnableDHCP->setChecked(row.DHCP || row.IP == kZeroAddress);
    const std::pair<TEditIPAddr*, const std::string*> fields[] = {
        {m_txtIPAddress, &row.IP}, {m_txtNetmask, &row.Netmask}, {m_txtGateway, &row.Gateway}};
    // IP, netmask and gateway are set in that order. The first error from SetText is returned at
    // once, and later fields keep their old text.
    for (const auto& [field, value] : fields)
        if (const auto error = field->SetText(Latin1Text(*value)))
            return error;
    // The DNS fields are emptied, because the row fills no DNS values.
    m_txtFstDns->SetText({});
    m_txtSndDns->SetText({});
    return std::nullopt;
}

std::optional<QString> TNetworkPage::ShowNetwork(const TKavroNetwork& network)
{
    // The record's format is checked first, so a bad record leaves every field untouched.
    if (const auto error = NetworkFormatError(network))
        return QString::fromStdString(*error);
    m_txtHostname->setText(Latin1Text(network.HostName));
    m_txtIPAddress->SetText(Latin1Text(network.IP));
    m_txtNetmask->SetText(Latin1Text(network.Netmask));
    m_txtGateway->SetText(Latin1Text(network.Gateway));
    m_txtFstDns->SetText(Latin1Text(network.FstDns));
    m_txtSndDns->SetText(Latin1Text(network.SndDns));
    m_chkEnableDHCP->setChecked(network.DHCP);
    return std::nullopt;
}

void TNetworkPage::UpdateEnables()
{
    // With DHCP on, all address fields and their labels are off. With DHCP off and the host not
    // fully configurable, IP, netmask and gateway are on but DNS stays off.
    const bool fixed = !m_chkEnableDHCP->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_txtIPAddress, m_lblIPAddress, m_txtNetmask, m_lblNetmask,
                                                           m_txtGateway, m_lblGateway})
        widget->setEnabled(fixed);
    const bool dns = fixed && m_host.IsFullConfigurable();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_txtFstDns, m_lblFstDns, m_txtSndDns, m_lblSndDns})
        widget->setEnabled(dns);
}

TKavroNetwork TNetworkPage::NetworkFromFields() const
{
    TKavroNetwork network;
    network.HostName = Latin1Bytes(m_txtHostname->text());
    network.DHCP = m_chkEnableDHCP->isChecked();
    network.IP = Latin1Bytes(m_txtIPAddress->Text());
    network.Netmask = Latin1Bytes(m_txtNetmask->Text());
    network.Gateway = Latin1Bytes(m_txtGateway->Text());
    network.FstDns = Latin1Bytes(m_txtFstDns->Text());
    network.SndDns = Latin1Bytes(m_txtSndDns->Text());
    return network;
}

void TNetworkPage::Configure()
{
    IPrompts& prompts = m_host.Prompts();
    // A host name refused as gateway text gets the focus, and nothing is validated further.
    if (RefusedAsGatewayText(prompts, {m_txtHostname->text()})) {
        m_txtHostname->setFocus();
        return;
    }
    const bool full = m_host.IsFullConfigurable();
    const TKavroNetwork network = NetworkFromFields();
    if (const auto failure = IsValidNetwork(network, full)) {
        prompts.Error(QString::fromStdString(failure->Message));
        using Field = NetworkCheckFailure::Field;
        // fields and order are parallel arrays. A failure whose Focus matches no entry moves the
        // focus nowhere.
        TEditIPAddr* fields[] = {m_txtIPAddress, m_txtGateway, m_txtFstDns, m_txtSndDns};
        const Field order[] = {Field::IPAddress, Field::Gateway, Field::FstDns, Field::SndDns};
        // The failing field is shown before it gets the focus.
        m_host.ShowPage(this);
        for (size_t i = 0; i < std::size(order); ++i)
            if (order[i] == failure->Focus)
                fields[i]->setFocus();
        return;
    }
    // Without a password the method ends and nothing is written.
    const std::optional<std::string> password = m_host.AskDevicePassword();
    if (!password)
        return;
    // A host that is not fully configurable gets the settings as a UDP setup built from its row
    // and the password.
    if (!full) {
        m_host.SetNetworkByUdp(MakeNetworkSetup(m_host.Row(), *password, network));
        return;
    }
    // The second callback closes the host when the write finishes, without looking at the result.
    m_host.RunWrite(
        [target = m_host.Target(), pwd = *password, network](IPacketExchange& exchange,
                                                                  IProgressObserver& progress, const StopToken& stop) {
            return SetKavroNetwork(exchange, target, pwd, network, &progress, stop);
        },
        [this](const PropsResult&) { m_host.Close(); });
}

}  // namespace qvs::app
