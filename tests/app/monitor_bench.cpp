// Not a test: the program behind scripts/bench/monitor_responsiveness.sh. Runs the tag monitor
// offscreen against kavro-sim with every READ answered 2 s late and prints
//  - the time from a click on Pause, while a READ waits, to the window showing the pause (state
//    handled and the window repainted);
//  - the pause from the end of each tick to the start of the next, over 60 ticks (the period is
//    measured from the end of the previous tick: 1000 ms is the target).
#include "bench_support.h"
#include "common/gateway_runner.h"
#include "common/prompts.h"
#include "gateway_exchange.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/monitor_window.h"
#include "options/options_access.h"
#include "qvs_options.h"
#include "sim_process.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

using namespace qvs;
using namespace qvs::app;
using bench::Until;

namespace {

// Lets the tag-list download run to its end and closes it; every message is printed.
class BenchPrompts : public bench::PrintingPrompts {
public:
    int RunDialog(QDialog& dialog) override
    {
        dialog.show();
        if (auto* download = qobject_cast<TfrmGetTagConfig*>(&dialog)) {
            Until([&] { return !download->Running() && download->TagCount() > 0; });
            dialog.accept();
        }
        dialog.hide();
        return dialog.result();
    }
};

struct Figures {
    double median, mean, min, max;
};

Figures Summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    return {values[values.size() / 2], mean, values.front(), values.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int pauses = argc > 1 ? std::atoi(argv[1]) : 8;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 60;

    test::SimProcess sim({"--demo", "--fault", "http,READ,delay=2000,lasting"});
    if (!sim.Started()) {
        std::fprintf(stderr, "kavro-sim: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    GatewayRunner runner(std::make_unique<GatewayExchange>());
    BenchPrompts prompts;
    QTemporaryDir settings;
    QVSOptions stored(settings.filePath("qvs.ini").toStdString());
    QVSOptionsAccess options(stored);
    TfrmMonitor monitor(runner, options, prompts);
    TDeviceData device;
    device.IP = sim.GatewayByMac("00:60:35:0A:00:01").Host.toStdString();
    device.Name = "Kavro-10-MB";
    monitor.SetDevice(device);
    monitor.resize(980, 640);
    monitor.show();
    auto* list = monitor.findChild<QTreeWidget*>("lstTags");
    if (!Until([&] { return list->topLevelItemCount() == 6; })) {
        std::fprintf(stderr, "no tag list\n");
        return 1;
    }
    list->setCurrentItem(list->topLevelItem(1));  // TEMP
    auto* play = monitor.findChild<QPushButton*>("btnPlay");
    auto* pause = monitor.findChild<QPushButton*>("btnPause");
    auto* status = monitor.findChild<QLabel*>("lblMonitorStatus");

    // Pause while a READ waits on the gateway.
    std::vector<double> pauseMs, handledMs;
    QTest::mouseClick(play, Qt::LeftButton);
    for (int i = 0; i < pauses; ++i) {
        bool readStarted = false;
        auto started = QObject::connect(&monitor, &TfrmMonitor::TickStarted, [&] {
            readStarted = monitor.Scan().Phase() == 0;
        });
        Until([&] { return readStarted; });
        QObject::disconnect(started);
        QElapsedTimer wait;
        wait.start();
        Until([&] { return wait.elapsed() >= 300; });
        if (!monitor.TickRunning()) {
            std::fprintf(stderr, "the READ was not on its way\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(pause, Qt::LeftButton);
        Until([&] { return status->text().startsWith("PAUSED") && !pause->isEnabled(); });
        handledMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        monitor.repaint();
        pauseMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        Until([&] { return !monitor.TickRunning(); });
        QTest::mouseClick(play, Qt::LeftButton);
    }

    // The period, from the end of one tick to the start of the next.
    std::vector<double> gapMs;
    QElapsedTimer clock;
    clock.start();
    qint64 finishedAt = -1;
    int seen = 0;
    auto onStart = QObject::connect(&monitor, &TfrmMonitor::TickStarted, [&] {
        if (finishedAt >= 0) {
            gapMs.push_back(double(clock.nsecsElapsed() - finishedAt) / 1e6);
            ++seen;
        }
    });
    auto onFinish = QObject::connect(&monitor, &TfrmMonitor::TickFinished, [&] { finishedAt = clock.nsecsElapsed(); });
    Until([&] { return seen >= ticks; }, ticks * 4000);
    QObject::disconnect(onStart);
    QObject::disconnect(onFinish);
    const double total = double(clock.elapsed()) / 1000.0;
    monitor.findChild<QPushButton*>("btnStop")->click();
    Until([&] { return !monitor.TickRunning(); });

    const Figures h = Summary(handledMs);
    const Figures p = Summary(pauseMs);
    std::printf("Pause while a READ waits 2 s (%zu clicks), click to state shown: median %.2f ms, max %.2f ms; "
                "to the window repainted: median %.2f ms, mean %.2f ms, max %.2f ms\n",
                pauseMs.size(), h.median, h.max, p.median, p.mean, p.max);
    const Figures g = Summary(gapMs);
    std::printf("End of a tick to start of the next (%zu ticks, %.0f s): median %.1f ms, mean %.1f ms, "
                "min %.1f ms, max %.1f ms\n",
                gapMs.size(), total, g.median, g.mean, g.min, g.max);
    std::printf("Within 1000 +/- 20 ms: %ld of %zu\n",
                long(std::count_if(gapMs.begin(), gapMs.end(), [](double ms) { return ms >= 980 && ms <= 1020; })),
                gapMs.size());
    return 0;
}
