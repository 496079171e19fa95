#pragma once

#include "monitor_chart.h"
#include "tag_values.h"
#include "watch_list.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// What the watch chart shows, without widgets: a series per charted row with its colour, its
// points (seconds since the watch started, value) and the axis it is drawn against; the visible
// window of the last 60 s to 1 h; the two value axes. Points older than the window are dropped
// here (the recording keeps them).
namespace qvs::app {

// The axes as the watch list keeps them for its rows.
using WatchAxis = monitor::ChartAxis;

struct WatchPoint {
    double T = 0;
    double Y = 0;
    bool operator==(const WatchPoint&) const = default;
};

struct WatchSeries {
    int Id = 0;                          // the row's id, stable while rows move
    std::string Label;                   // the legend's text
    monitor::Rgb Color;
    bool Digital = false;                // drawn as steps
    std::optional<WatchAxis> Chosen;     // the user's axis; none: the range rule decides
    std::deque<WatchPoint> Points;       // oldest first
};

// The range rule: the first series goes on its chosen axis (left when none); a series without a
// choice goes on the first one's axis unless its range (the largest absolute value it shows from
// `from` seconds on, 1 for a digital tag) differs from the first one's by more than a factor of
// ten, then on the other. A series with nothing to show yet goes with the first.
std::vector<WatchAxis> ResolveAxes(const std::vector<const WatchSeries*>& charted, double from = 0);
// The largest absolute value of the points from `from` seconds on; 1 for a digital series;
// nothing without such points.
std::optional<double> SeriesRange(const WatchSeries& series, double from = 0);
// True when two ranges differ by more than a factor of ten (a range of 0 fits anything).
bool RangesDiffer(double a, double b);

class TWatchChartModel {
public:
    static constexpr int kMinSpan = 60;
    static constexpr int kMaxSpan = 3600;

    // The visible window in seconds, held between 60 s and 1 h.
    void SetSpan(int seconds);
    int Span() const { return m_span; }

    // The series in the table's order; points of a series kept under the same id stay.
    struct SeriesInfo {
        int Id = 0;
        std::string Label;
        monitor::Rgb Color;
        bool Digital = false;
        std::optional<WatchAxis> Chosen;
        bool Charted = true;
    };
    void SetSeries(const std::vector<SeriesInfo>& series);
    // A value of the series at t seconds; points older than t minus the window go (one older
    // point stays, so the line still enters the view from its left edge).
    void Append(int id, double t, double y);
    // Every point goes; the clock starts again at 0.
    void ClearPoints();

    const std::vector<WatchSeries>& Series() const { return m_series; }
    // The series drawn, in order, and the axis each is drawn against.
    std::vector<const WatchSeries*> Charted() const;
    std::vector<WatchAxis> Axes() const { return ResolveAxes(Charted(), Left()); }
    const WatchSeries* Find(int id) const;

    // The time shown at the right edge: the newest point, at least one window from 0.
    double Now() const;
    double Left() const { return Now() - m_span; }
    // The scale of an axis over the visible points of its series: fixed -0.5 to 1.5 when all of
    // them are digital, as the monitor's chart; nothing when no series is drawn against it.
    std::optional<monitor::TValueAxis> AxisScale(WatchAxis axis) const { return Layout().Scale(axis); }

    // What one drawing needs, worked out once: the drawn series, their axes and both scales.
    struct TLayout {
        std::vector<const WatchSeries*> Charted;
        std::vector<WatchAxis> Axes;
        std::optional<monitor::TValueAxis> Left, Right;
        const std::optional<monitor::TValueAxis>& Scale(WatchAxis axis) const
        {
            return axis == WatchAxis::Left ? Left : Right;
        }
    };
    TLayout Layout() const;

private:
    void Prune(WatchSeries& series) const;

    int m_span = kMinSpan;
    std::vector<WatchSeries> m_series;
    std::vector<bool> m_charted;
    double m_newest = 0;
};

}  // namespace qvs::app
