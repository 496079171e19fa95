/*
 * Keeps the watch chart's data apart from any widget: point histories per series keyed by row id,
 * a charted flag per series, and the newest time seen, which sets the visible window's right edge.
 * SetSeries reorders series and keeps their points, Append adds a point and prunes behind the
 * widest window, and Layout works out each drawing's charted series, their axes by the range rule
 * and each used axis's scale.
 */
#include "watch/watch_chart_model.h"

#include <algorithm>
#include <cmath>

namespace qvs::app {

std::optional<double> SeriesRange(const WatchSeries& series, double from)
{
    // Points are appended in time order, so a binary search finds the first point at or after
    // `from`; none means nothing to show.
    const auto first = std::lower_bound(series.Points.begin(), series.Points.end(), from,
                                        [](const WatchPoint& p, double t) { return p.T < t; });
    if (first == series.Points.end())
        return std::nullopt;
    if (series.Digital)
        return 1.0;
    double range = 0;
    for (auto it = first; it != series.Points.end(); ++it)
        range = std::max(range, std::fabs(it->Y));
    return range;
}

// Example: ranges 2 and 25 give low 2 and high 25 > 20, so they differ; 2 and 15 do not; a 0 on
// either side never differs.
bool RangesDiffer(double a, double b)
{
    const double low = std::min(a, b), high = std::max(a, b);
    return low > 0 && high > 10 * low;
}

std::vector<WatchAxis> ResolveAxes(const std::vector<const WatchSeries*>& charted, double from)
{
    std::vector<WatchAxis> axes;
    if (charted.empty())
        return axes;
    const WatchSeries& first = *charted.front();
    const WatchAxis firstAxis = first.Chosen.value_or(WatchAxis::Left);
    const WatchAxis otherAxis = firstAxis == WatchAxis::Left ? WatchAxis::Right : WatchAxis::Left;
    const std::optional<double> firstRange = SeriesRange(first, from);
    axes.push_back(firstAxis);
    for (size_t i = 1; i < charted.size(); ++i) {
        const WatchSeries& series = *charted[i];
        if (series.Chosen) {
            axes.push_back(*series.Chosen);
            continue;
        }
        // Only the first series' range is the reference: with ranges 5 (first), 80 and 3, the
        // second goes to the other axis and the third stays with the first.
        const std::optional<double> range = SeriesRange(series, from);
        axes.push_back(firstRange && range && RangesDiffer(*firstRange, *range) ? otherAxis : firstAxis);
    }
    return axes;
}

void TWatchChartModel::SetSpan(int seconds)
{
    // Out-of-range spans are clamped: 30 becomes 60, 7200 becomes 3600.
    m_span = std::clamp(seconds, kMinSpan, kMaxSpan);
}

void TWatchChartModel::SetSeries(const std::vector<SeriesInfo>& series)
{
    std::vector<WatchSeries> next;
    std::vector<bool> charted;
    for (const SeriesInfo& info : series) {
        WatchSeries entry;
        // Points follow the id, so moved or relabelled rows keep their history; a series whose id
        // is no longer listed loses its points.
        const auto kept = std::find_if(m_series.begin(), m_series.end(),
                                       [&](const WatchSeries& s) { return s.Id == info.Id; });
        if (kept != m_series.end())
            entry.Points = std::move(kept->Points);
        entry.Id = info.Id;
        entry.Label = info.Label;
        entry.Color = info.Color;
        entry.Digital = info.Digital;
        entry.Chosen = info.Chosen;
        next.push_back(std::move(entry));
        charted.push_back(info.Charted);
    }
    m_series = std::move(next);
    m_charted = std::move(charted);
}

void TWatchChartModel::Append(int id, double t, double y)
{
    // Non-finite times or values are dropped, as are points of an unknown id.
    if (!std::isfinite(y) || !std::isfinite(t))
        return;
    const auto found = std::find_if(m_series.begin(), m_series.end(), [&](const WatchSeries& s) { return s.Id == id; });
    if (found == m_series.end())
        return;
    found->Points.push_back({t, y});
    // The newest time only grows, so a late point never moves the right edge back.
    m_newest = std::max(m_newest, t);
    Prune(*found);
}

void TWatchChartModel::Prune(WatchSeries& series) const
{
    // Kept for the widest window, so that widening it shows what was already read.
    const double oldest = m_newest - kMaxSpan;
    // The loop stops once the second point is newer than the cut, so one point at or before it
    // stays. Example: newest 4000, cut 400, points 390, 395, 410 keep 395 and 410.
    while (series.Points.size() > 1 && series.Points[1].T <= oldest)
        series.Points.pop_front();
}

void TWatchChartModel::ClearPoints()
{
    for (WatchSeries& series : m_series)
        series.Points.clear();
    m_newest = 0;
}

std::vector<const WatchSeries*> TWatchChartModel::Charted() const
{
    std::vector<const WatchSeries*> charted;
    for (size_t i = 0; i < m_series.size(); ++i)
        if (m_charted[i])
            charted.push_back(&m_series[i]);
    return charted;
}

const WatchSeries* TWatchChartModel::Find(int id) const
{
    for (const WatchSeries& series : m_series)
        if (series.Id == id)
            return &series;
    return nullptr;
}

double TWatchChartModel::Now() const
{
    // Example: a 300 s span with the newest point at 45 s puts the edge at 300 and the left at 0;
    // past 300 s the edge follows the newest point.
    return std::max(m_newest, static_cast<double>(m_span));
}

TWatchChartModel::TLayout TWatchChartModel::Layout() const
{
    TLayout layout;
    layout.Charted = Charted();
    const double left = Left();
    // Axes are resolved from the left edge, so a range counts only visible points.
    layout.Axes = ResolveAxes(layout.Charted, left);
    for (WatchAxis axis : {WatchAxis::Left, WatchAxis::Right}) {
        bool drawn = false, allDigital = true, any = false;
        double low = 0, high = 0;
        for (size_t i = 0; i < layout.Charted.size(); ++i) {
            if (layout.Axes[i] != axis)
                continue;
            drawn = true;
            allDigital = allDigital && layout.Charted[i]->Digital;
            for (const WatchPoint& point : layout.Charted[i]->Points) {
                if (point.T < left)
                    continue;
                // The first visible point seeds low and high; an axis with series but no visible
                // points is scaled from 0 and 0.
                low = any ? std::min(low, point.Y) : point.Y;
                high = any ? std::max(high, point.Y) : point.Y;
                any = true;
            }
        }
        if (!drawn)
            continue;
        (axis == WatchAxis::Left ? layout.Left : layout.Right) =
            allDigital ? monitor::TValueAxis{monitor::TMonitorChart::kFixedMin, monitor::TMonitorChart::kFixedMax, 0.5}
                       : monitor::ScaledAxis(low, high);
    }
    return layout;
}

}  // namespace qvs::app
