// Not a test: the program behind scripts/bench/watch_window.sh. Runs a watch window offscreen on a
// list of 32 tags across the 4 kavro-sim gateways of PLANFILE (every READ answered 15 ms late,
// interval 1000 ms), reopened as a saved list is: each gateway's password asked once, its tag list
// read, then polled. Prints
//  - the time from a click on Pause at a moment inside a tick to the window showing the pause
//    (state, buttons and status line), to the window repainted, and to the tick given up (its
//    job ended: no further READ of it waited on), over PAUSES clicks;
//  - the peak resident memory of the process once the window holds an hour of points (3,600 a
//    row, 32 charted rows) in its chart and has been repainted with them.
//
// usage: watch_bench PLANFILE [PAUSES]
#include "bench_support.h"
#include "common/gateway_runner.h"
#include "common/prompts.h"
#include "device/password_dialog.h"
#include "gateway_exchange.h"
#include "gateway_models.h"
#include "options/options_access.h"
#include "qvs_options.h"
#include "sim_process.h"
#include "watch/watch_chart.h"
#include "watch/watch_chart_model.h"
#include "watch/watch_host.h"
#include "watch/watch_window.h"
#include "watch_file.h"
#include "watch_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

using namespace qvs;
using namespace qvs::app;
using bench::Until;

namespace {

constexpr int kIntervalMs = 1000;
constexpr int kHourPoints = 3600;

// Gives each gateway of the reopened list its administrator password; every message is printed.
class BenchPrompts : public bench::PrintingPrompts {
public:
    int RunDialog(QDialog& dialog) override
    {
        if (qobject_cast<TfrmPassword*>(&dialog)) {
            dialog.findChild<QLineEdit*>("txtPassword")->setText("admin");
            return QDialog::Accepted;
        }
        std::fprintf(stderr, "dialog: %s\n", qPrintable(dialog.objectName()));
        return QDialog::Rejected;
    }
};

class BenchHost : public IWatchHost {
public:
    BenchHost(GatewayRunner& runner, IOptionsAccess& options) : m_runner(runner), m_options(options) {}
    GatewayRunner& Runner() override { return m_runner; }
    IOptionsAccess& Options() override { return m_options; }
    std::optional<TDeviceData> ConnectedGateway() const override { return std::nullopt; }

private:
    GatewayRunner& m_runner;
    IOptionsAccess& m_options;
};

// The list of every tag of every gateway of the plant, each gateway reached where kavro-sim
// serves it; rows named only, as a list written by hand is, so the tag-list reading finds them.
std::optional<monitor::TWatchList> PlantList(const test::SimProcess& sim, const QString& planPath)
{
    QFile file(planPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonArray gateways = QJsonDocument::fromJson(file.readAll()).object().value("gateways").toArray();
    monitor::TWatchList list;
    list.SetIntervalMs(kIntervalMs);
    for (const QJsonValue& entry : gateways) {
        const test::SimGateway& gw = sim.GatewayByMac(entry.toObject().value("mac").toString());
        TDeviceData record;
        record.Name = ModelName(gw.Model.toStdString());
        record.Host = "-";
        record.MAC = gw.Mac.toStdString();
        record.Version = gw.Firmware.toStdString();
        record.IP = gw.Host.toStdString();
        record.IsKavro = true;
        const size_t index = list.AddGateway(record);
        for (const QJsonValue& tag : entry.toObject().value("tags").toArray())
            list.AddRow(index, -1, tag.toObject().value("NAME").toString().toStdString(), monitor::TagKind::Integer);
    }
    return list;
}

struct Figures {
    double median, mean, max;
};

Figures Summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    return {values[values.size() / 2], mean, values.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: watch_bench PLANFILE [PAUSES]\n");
        return 2;
    }
    const QString plan = QString::fromLocal8Bit(argv[1]);
    const int pauses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    test::SimProcess sim({"--plant", plan, "--fault", "http,READ,delay=15,lasting"});
    if (!sim.Started()) {
        std::fprintf(stderr, "kavro-sim: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    const std::optional<monitor::TWatchList> list = PlantList(sim, plan);
    QTemporaryDir work;
    const QString listPath = work.filePath("plant.kwl");
    if (!list || list->Rows().empty() || !monitor::SaveWatchFile(*list, QFile::encodeName(listPath).toStdString())) {
        std::fprintf(stderr, "no watch list from %s\n", qPrintable(plan));
        return 1;
    }
    const int rows = static_cast<int>(list->Rows().size());

    GatewayRunner runner(std::make_unique<GatewayExchange>());
    BenchPrompts prompts;
    QVSOptions stored(work.filePath("qvs.ini").toStdString());
    QVSOptionsAccess options(stored);
    BenchHost host(runner, options);
    TMDIWatch watch(prompts, host);
    watch.Open(listPath);
    if (watch.OpenFailed())
        return 1;
    watch.resize(watch.OpeningSize());
    watch.show();

    auto* play = watch.findChild<QPushButton*>("btnPlay");
    auto* pause = watch.findChild<QPushButton*>("btnPause");
    auto* status = watch.findChild<QLabel*>("lblWatchStatus");
    int ticksDone = 0;
    QObject::connect(&watch, &TMDIWatch::TickFinished, [&] { ++ticksDone; });
    // The reopened list logs on to its gateways and starts polling by itself.
    if (!Until([&] { return watch.LoginsDone() && ticksDone >= 2; }) || prompts.Messages > 0) {
        std::fprintf(stderr, "the watch did not start polling its %d rows\n", rows);
        return 1;
    }

    // The length of a tick, to spread the clicks over it.
    QElapsedTimer clock;
    clock.start();
    qint64 tickStart = 0;
    std::vector<double> tickMs;
    auto started = QObject::connect(&watch, &TMDIWatch::TickStarted, [&] { tickStart = clock.nsecsElapsed(); });
    auto finished = QObject::connect(&watch, &TMDIWatch::TickFinished,
                                     [&] { tickMs.push_back(double(clock.nsecsElapsed() - tickStart) / 1e6); });
    Until([&] { return tickMs.size() >= 3; });
    QObject::disconnect(started);
    QObject::disconnect(finished);
    const double tickLength = Summary(tickMs).median;

    // Pause at moments spread over the tick under way; Play between.
    std::vector<double> shownMs, repaintedMs, givenUpMs;
    int skipped = 0;
    for (int i = 0; static_cast<int>(shownMs.size()) < pauses && skipped < pauses; ++i) {
        bool tickStarted = false;
        auto onStart = QObject::connect(&watch, &TMDIWatch::TickStarted, [&] { tickStarted = true; });
        Until([&] { return tickStarted; });
        QObject::disconnect(onStart);
        // From just after the tick's start to just before its end (golden-ratio steps).
        const double at = std::fmod(0.05 + i * 0.618034, 0.9) * tickLength;
        QElapsedTimer wait;
        wait.start();
        Until([&] { return double(wait.nsecsElapsed()) / 1e6 >= at; }, 5000);
        if (!watch.TickRunning()) {
            ++skipped;  // the tick ended before the moment came
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(pause, Qt::LeftButton);
        Until([&] { return status->text() == "PAUSED" && !pause->isEnabled() && play->isEnabled(); });
        shownMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        watch.repaint();
        repaintedMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        Until([&] { return !watch.TickRunning(); });
        givenUpMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        QTest::mouseClick(play, Qt::LeftButton);
    }
    if (shownMs.empty()) {
        std::fprintf(stderr, "no tick was under way at a click\n");
        return 1;
    }

    // An hour of points in every row's series, the visible window an hour: what the window holds
    // after an hour at 1 s. The points go into the window's own chart model, as each tick's
    // replies put them, without waiting the hour.
    auto* window = watch.findChild<QComboBox*>("cboWindow");
    window->setCurrentIndex(window->findData(TWatchChartModel::kMaxSpan));
    Until([&] { return !watch.TickRunning(); });
    watch.findChild<QPushButton*>("btnStop")->click();
    Until([&] { return !watch.TickRunning(); });
    auto& model = const_cast<TWatchChartModel&>(watch.ChartModel());
    const double from = model.Now();
    for (int t = 1; t <= kHourPoints; ++t)
        for (const WatchSeries& series : model.Series()) {
            const int n = series.Id;
            const double value = series.Digital ? (t / (7 + n)) % 2 : (n % 2 ? 500 : 5) * (1 + std::sin(t / (20.0 + n)));
            model.Append(series.Id, from + t, value);
        }
    size_t fewest = kHourPoints * 2;
    for (const WatchSeries* series : model.Charted())
        fewest = std::min(fewest, series->Points.size());
    QElapsedTimer paint;
    std::vector<double> paintMs;
    for (int run = 0; run < 10; ++run) {
        paint.start();
        watch.repaint();
        paintMs.push_back(double(paint.nsecsElapsed()) / 1e6);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    const Figures shown = Summary(shownMs), repainted = Summary(repaintedMs), givenUp = Summary(givenUpMs);
    std::printf("watch window: %d rows on %zu gateways, READ answered 15 ms late, interval %d ms, one tick %.0f ms\n",
                rows, list->Gateways().size(), kIntervalMs, tickLength);
    std::printf("Pause inside a tick (%zu clicks, %d missed the tick):\n", shownMs.size(), skipped);
    std::printf("  click to paused shown:      median %6.2f ms, mean %6.2f ms, max %6.2f ms\n", shown.median, shown.mean,
                shown.max);
    std::printf("  click to window repainted:  median %6.2f ms, mean %6.2f ms, max %6.2f ms\n", repainted.median,
                repainted.mean, repainted.max);
    std::printf("  click to tick given up:     median %6.2f ms, mean %6.2f ms, max %6.2f ms\n", givenUp.median,
                givenUp.mean, givenUp.max);
    std::printf("Chart: %zu series, at least %zu points each, %dx%d; window repaint median %.2f ms\n",
                model.Charted().size(), fewest, watch.Chart().width(), watch.Chart().height(), Summary(paintMs).median);
    std::printf("Peak resident memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
