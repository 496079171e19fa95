/*
 * Implements `qvsctl setnet`: it builds a NetworkSetup from the options, hands it to a
 * DeviceLocator and waits for the setNetworkFinished signal. Warnings and errors the locator emits
 * along the way go to err as they arrive. The final message goes to out when the gateway accepted
 * the setup and to err otherwise. That outcome also picks exit code 0 or the refused code.
 */
#include "command_setnet.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "ipv4_address.h"
#include "latin1_text.h"
#include "locator_options.h"

namespace qvs::cli {

namespace {

bool IsDottedIPv4(const QString& text)
{
    // An address is valid when Ipv4Address::Parse accepts it, after the text is converted to
    // std::string.
    return Ipv4Address::Parse(text.toStdString()).has_value();
}

}  // namespace

int RunSetnetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Gives one gateway its network data over UDP (\"CONFIG\" to port 998) and prints the "
        "result. Exit code 0 when the gateway accepted it, 1 otherwise.");
    parser.addHelpOption();
    parser.addOption({"mac", "The gateway's MAC, as the device list shows it.", "MAC"});
    parser.addOption({"password", "The administrator password (may be empty).", "PW"});
    parser.addOption({"dhcp", "The gateway takes its address from DHCP."});
    parser.addOption({"ip", "IP address.", "A"});
    parser.addOption({"netmask", "Netmask.", "M"});
    parser.addOption({"gateway", "Default gateway.", "G"});
    parser.addOption({"hostname", "Host name, for a gateway that reports one.", "H"});
    AddLocatorOptions(parser, 1000);
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const char* usage = "usage: qvsctl setnet --mac MAC --password PW "
                        "(--dhcp | --ip A --netmask M --gateway G) [--hostname H] [--target ADDR[:PORT]]\n";
    // fixed is true when any one of the three address options is given.
    const bool fixed = parser.isSet("ip") || parser.isSet("netmask") || parser.isSet("gateway");
    if (!parser.positionalArguments().isEmpty() || !parser.isSet("mac") || !parser.isSet("password")
        || parser.value("mac").isEmpty() || parser.isSet("dhcp") == fixed) {
        err << usage;
        return kExitUsage;
    }
    NetworkSetup setup;
    setup.MAC = parser.value("mac").toStdString();
    setup.Password = Latin1Bytes(parser.value("password"));
    setup.DHCP = parser.isSet("dhcp");
    if (!setup.DHCP) {
        // In fixed mode all three must parse. An option left out reads as empty text and fails
        // here, so giving only --ip reports --netmask.
        for (const char* name : {"ip", "netmask", "gateway"}) {
            if (!IsDottedIPv4(parser.value(name))) {
                err << "not a valid IPv4 address for --" << name << ": " << parser.value(name) << "\n";
                return kExitUsage;
            }
        }
        setup.IP = parser.value("ip").toStdString();
        setup.Netmask = parser.value("netmask").toStdString();
        setup.Gateway = parser.value("gateway").toStdString();
    }
    // HasHostName is kept apart from the text, so an empty --hostname still counts as given.
    setup.HasHostName = parser.isSet("hostname");
    setup.HostName = Latin1Bytes(parser.value("hostname"));
    const auto settings = LocatorSettings(parser, true, err);
    if (!settings)
        return kExitUsage;

    DeviceLocator locator(*settings);
    // CRLF line ends in locator texts become plain newlines before they are printed.
    const auto report = [&err](const QString& text) { err << QString(text).replace("\r\n", "\n") << "\n"; };
    QObject::connect(&locator, &DeviceLocator::warning, report);
    QObject::connect(&locator, &DeviceLocator::error, report);
    // accepted and message are captured by reference: the handler sets them, and they are read
    // after WaitFor returns.
    bool accepted = false;
    QString message;
    QObject::connect(&locator, &DeviceLocator::setNetworkFinished, [&](bool ok, const QString& text) {
        accepted = ok;
        message = text;
    });
    // All handlers are connected before the start, so no signal from this run is missed.
    locator.StartSetNetwork(setup);
    WaitFor(locator, &DeviceLocator::setNetworkFinished);
    (accepted ? out : err) << message.replace("\r\n", "\n") << "\n";
    return accepted ? kExitOk : kExitRefused;
}

}  // namespace qvs::cli
