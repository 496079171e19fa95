// The program behind watch_chart.sh: times repaints of the watch chart with 32 series of 3,600
// points each (an hour at one point a second), offscreen, and prints the median and the maximum.
#include "watch/watch_chart.h"
#include "watch/watch_chart_model.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace qvs::app;

namespace {

double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    constexpr int kSeries = 32, kPoints = 3600;

    TWatchChartModel model;
    model.SetSpan(TWatchChartModel::kMaxSpan);
    std::vector<TWatchChartModel::SeriesInfo> series;
    for (int i = 0; i < kSeries; ++i) {
        const bool digital = i % 4 == 3;
        // Levels in the hundreds and small readings: both axes in use.
        series.push_back({i + 1, "10.0.0." + std::to_string(i / 8 + 1) + "/TAG" + std::to_string(i),
                          {static_cast<uint8_t>(37 * i), static_cast<uint8_t>(255 - 29 * i), static_cast<uint8_t>(91 * i)},
                          digital, std::nullopt, true});
    }
    model.SetSeries(series);
    for (int t = 0; t < kPoints; ++t)
        for (int i = 0; i < kSeries; ++i) {
            const bool digital = i % 4 == 3;
            const double value = digital ? (t / (7 + i)) % 2 : (i % 2 ? 500 : 5) * (1 + std::sin(t / (20.0 + i)));
            model.Append(i + 1, t, value);
        }

    TWatchChart chart(model);
    chart.resize(1280, 520);
    chart.show();
    app.processEvents();
    chart.repaint();  // the first paint loads fonts

    // Wall time, and the thread's processor time, which other loads of the machine do not lengthen.
    std::vector<double> wall, cpu;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        const double cpuStart = CpuMs();
        clock.start();
        chart.repaint();
        wall.push_back(clock.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("watch chart repaint, %d series x %d points, %dx%d, %d runs:\n", kSeries, kPoints, chart.width(),
                chart.height(), runs);
    std::printf("  wall: median %.2f ms, max %.2f ms\n", wall[wall.size() / 2], wall.back());
    std::printf("  cpu:  median %.2f ms, max %.2f ms\n", cpu[cpu.size() / 2], cpu.back());
    return 0;
}
