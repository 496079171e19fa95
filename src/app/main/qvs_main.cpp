// qvs: the Kavro Configuration Manager desktop application.
#include "common/app_texts.h"
#include "common/artwork.h"
#include "config/config_documents.h"
#include "common/document_registry.h"
#include "config/config_history.h"
#include "history_store.h"
#include "main/main_window.h"
#include "options/options_access.h"
#include "common/qt_prompts.h"
#include "site/site_documents.h"
#include "site/site_transfer_dialog.h"
#include "watch/watch_documents.h"
#include "device_list_model.h"
#include "device_locator.h"
#include "gateway_exchange.h"
#include "qvs_options.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QSplashScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

using namespace qvs::app;

// Resident memory in kB, from /proc.
long ResidentKilobytes()
{
    // Reads a line such as "VmRSS:   12345 kB": after the 6-character label it trims, takes the
    // first word and yields 12345. Gives -1 when the file cannot be opened or has no such line.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();
    // Created before the parser and every widget, since process() and the splash need the
    // application object.
    QApplication app(argc, argv);
    QApplication::setApplicationName(qvs::app::texts::kApplicationTitle);
    QApplication::setApplicationVersion(QVS_VERSION);
    QApplication::setWindowIcon(ApplicationIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("Kavro Configuration Manager: finds, configures and monitors Kavro gateways.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption target("discovery-target", "Where the discovery search is sent (default 255.255.255.255:998).",
                              "ADDR[:PORT]", "255.255.255.255:998");
    QCommandLineOption splashMs("splash-ms", "How long the splash window shows (default 2000).", "MS", "2000");
    QCommandLineOption benchStartup("bench-startup",
                                    "Print the start-up time and resident memory once the main window runs, then quit.");
    QCommandLineOption selfCheck("self-check",
                                 "Search the local networks once the main window runs, print how many gateways "
                                 "answered, then quit (exit 0 when at least one did).");
    parser.addOption(target);
    parser.addOption(selfCheck);
    parser.addOption(splashMs);
    parser.addOption(benchStartup);
    parser.addPositionalArgument("file", "A kvr, kwp or kwl (watch list) file to open.", "[file]");
    parser.process(app);
    QString targetError;
    // A target that does not parse ends the program with exit code 2 before any window appears.
    const auto discoveryTarget = qvs::ParseDiscoveryTarget(parser.value(target), &targetError);
    if (!discoveryTarget) {
        std::fprintf(stderr, "qvs: --discovery-target: %s\n", qPrintable(targetError));
        return 2;
    }
    // A non-numeric or negative value gives 0, so the main window is built on the first pass of
    // the event loop.
    const int splashTime = qMax(0, parser.value(splashMs).toInt());

    auto* splash = new QSplashScreen(SplashPixmap());
    splash->show();

    QtPrompts prompts;
    DocumentRegistry documents;
    qvs::QVSOptions settingsFile(qvs::QVSOptions::ApplicationFileName());
    QVSOptionsAccess options(settingsFile);
    qvs::DeviceLocator::Settings locatorSettings;
    locatorSettings.Target = *discoveryTarget;
    qvs::DeviceLocator locator(locatorSettings);
    // Built inside the timer below; the lambdas capture it and these locals by reference, which
    // stay alive until exec() returns.
    std::unique_ptr<TMainForm> mainForm;

    // Precise: a coarse timer of this length may fire up to a tenth of a second early.
    QTimer::singleShot(splashTime, Qt::PreciseTimer, [&] {
        // The exchange is moved into the parts; the header says the runner owns it.
        mainForm = std::make_unique<TMainForm>(
            MainFormParts{prompts, documents, options, locator, std::make_unique<qvs::GatewayExchange>()});
        prompts.SetParent(mainForm.get());
        mainForm->ConfigHistory().SetRoot(QString::fromStdString(qvs::history::THistoryStore::DefaultRoot()));
        // The registrations come after construction because they take the window and its history
        // as arguments.
        RegisterConfigDocuments(documents, prompts, *mainForm, mainForm->ConfigHistory());
        RegisterSiteDocuments(documents, *mainForm);
        RegisterWatchDocuments(documents, *mainForm);
        auto* siteTransfer = new TfrmTransferSite(prompts, options, mainForm->Runner(), mainForm.get());
        // Application-modal: while the site transfer dialog is open, input to the other windows is
        // blocked.
        siteTransfer->setWindowModality(Qt::ApplicationModal);
        mainForm->SetSiteTransfer(siteTransfer);
        // Where the user left it; maximised the first time.
        if (mainForm->RestoreDesktop())
            mainForm->show();
        else
            mainForm->showMaximized();
        // finish() hides the splash once the main window is shown; deleteLater frees it from the
        // event loop.
        splash->finish(mainForm.get());
        splash->deleteLater();
        // Only a single positional argument opens a file; none, or two or more, opens nothing.
        if (const auto file = FileToOpenAtStartup(parser.positionalArguments()))
            mainForm->OpenFile(*file);
        if (parser.isSet(selfCheck)) {
            // Connected before the search is triggered so its end is not missed; the exit code is
            // 0 only when the device model holds at least one row.
            QObject::connect(mainForm.get(), &TMainForm::LocalSearchFinished, [&] {
                const int found = mainForm->Devices().rowCount();
                std::printf("self_check gateways_found=%d\n", found);
                std::fflush(stdout);
                QApplication::exit(found > 0 ? 0 : 1);
            });
            // Deferred to the event loop, so the search starts after the window has been shown.
            QTimer::singleShot(0, [&] { mainForm->Action("DevicesSearchLocal")->trigger(); });
        }
        if (parser.isSet(benchStartup)) {
            QTimer::singleShot(0, [&] {
                // Time in the event loop with the main window up, less the splash wait.
                const qint64 total = clock.elapsed();
                std::printf("startup_ms=%lld splash_ms=%d rss_kb=%ld\n",
                            static_cast<long long>(total - splashTime), splashTime, ResidentKilobytes());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
    });
    const int result = app.exec();
    // The window is destroyed here, before the application object and the objects it was built
    // from.
    mainForm.reset();
    return result;
}
