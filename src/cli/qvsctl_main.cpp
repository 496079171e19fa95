// qvsctl: the command-line face of QVS, over the same core as the desktop application.
#include "cli_exit_codes.h"
#include "command_call.h"
#include "command_discover.h"
#include "command_get.h"
#include "command_history.h"
#include "command_fleet.h"
#include "command_kvr.h"
#include "command_monitor.h"
#include "command_packet.h"
#include "command_props.h"
#include "command_remote.h"
#include "command_send.h"
#include "command_setnet.h"
#include "command_site.h"
#include "command_tags.h"
#include "command_watch.h"
#include "command_write.h"
#include "http_client.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

// GCC says so with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define QVS_CHECK_LEAKS_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVS_CHECK_LEAKS_AT_EXIT 1
#endif
#endif
#ifdef QVS_CHECK_LEAKS_AT_EXIT
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Command = std::function<int(const QStringList&, QTextStream&, QTextStream&)>;

struct CommandEntry {
    Command Run;
    const char* Description;
    bool Http;  // talks to gateways over HTTP (in all or some of its forms)
};

const std::map<QString, CommandEntry>& Commands()
{
    static const std::map<QString, CommandEntry> commands = {
        {"call", {qvs::cli::RunCallCommand, "post one QProt packet to a gateway and print the reply", true}},
        {"discover", {qvs::cli::RunDiscoverCommand, "search the local networks for gateways", false}},
        {"fleet", {qvs::cli::RunFleetCommand, "send to, back up or check many gateways at once", true}},
        {"kvr", {qvs::cli::RunKvrCommand, "show, check a kvr file, diff it with another or a gateway; export or import its tags as CSV", true}},
        {"packet", {qvs::cli::RunPacketCommand, "build or read a QProt packet", false}},
        {"props", {qvs::cli::RunPropsCommand, "read or change a gateway's network, users, clock and log", true}},
        {"remote", {qvs::cli::RunRemoteCommand, "ask one gateway by host or address, print its device-list row", true}},
        {"setnet", {qvs::cli::RunSetnetCommand, "give a gateway its network data over UDP", false}},
        {"send", {qvs::cli::RunSendCommand, "send a kvr configuration to a gateway", true}},
        {"get", {qvs::cli::RunGetCommand, "get a gateway's configuration into a kvr file", true}},
        {"history", {qvs::cli::RunHistoryCommand, "list the configurations kept of a gateway, restore one", true}},
        {"site", {qvs::cli::RunSiteCommand, "create, list, fill and check kwp web-site packages", true}},
        {"tags", {qvs::cli::RunTagsCommand, "list a gateway's tags with their index and kind", true}},
        {"monitor", {qvs::cli::RunMonitorCommand, "watch tags live: value, status, alarm, mailbox", true}},
        {"write", {qvs::cli::RunWriteCommand, "write a value to a tag", true}},
        {"ack", {qvs::cli::RunAckCommand, "acknowledge a tag's alarm", true}},
        {"watch", {qvs::cli::RunWatchCommand, "watch tags of several gateways together, as lines or CSV", true}},
    };
    return commands;
}

// Ends the process once a command is done and its output is out. What a normal exit would
// tear down (Qt, the HTTP library and its TLS back-ends, every library's own clean-up) the
// system frees anyway, and a gateway command would spend as long on it as on its password
// check. Every command saves and syncs its files before it returns.
[[noreturn]] void Finish(int code, QTextStream& out, QTextStream& err)
{
    out.flush();
    err.flush();
    std::fflush(nullptr);
#ifdef QVS_CHECK_LEAKS_AT_EXIT
    __lsan_do_leak_check();  // what the normal exit would have checked
#endif
    std::_Exit(code);
}

QString Usage()
{
    QString text = "Usage: qvsctl [--help] [--version] COMMAND [ARGS...]\n\n"
                   "Kavro Configuration Manager, command-line tool.\n\nCommands:\n";
    for (const auto& [name, entry] : Commands())
        text += QString("  %1  %2\n").arg(name, -10).arg(entry.Description);
    text += "\nExit codes: 0 ok, 1 the device or the file said no, 2 usage error, 3 no response.\n"
            "'qvsctl COMMAND --help' describes a command.\n";
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qvsctl");
    QCoreApplication::setApplicationVersion(QVS_VERSION);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        err << Usage();
        return qvs::cli::kExitUsage;
    }
    const QString first = arguments[1];
    if (first == "--help" || first == "-h") {
        out << Usage();
        return qvs::cli::kExitOk;
    }
    if (first == "--version" || first == "-v") {
        out << "qvsctl " << QVS_VERSION << "\n";
        return qvs::cli::kExitOk;
    }
    const auto found = Commands().find(first);
    if (found == Commands().end()) {
        err << "unknown command: " << first << "\n\n" << Usage();
        return qvs::cli::kExitUsage;
    }
    // The HTTP library starts while the command reads its arguments and files; its first
    // exchange waits for it if need be. The thread is never joined: the process ends with
    // _Exit, whether or not the command used it.
    if (found->second.Http)
        std::thread(qvs::StartHttpLibrary).detach();
    arguments.removeAt(1);
    arguments[0] = "qvsctl " + first;
    Finish(found->second.Run(arguments, out, err), out, err);
}
