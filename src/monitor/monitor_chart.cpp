/*
 * Keeps the monitor's rolling window of 25 points and works out its value axis. RestartGraphic
 * refills the window, and AddPoint2Graph slides it one x to the right. ValueAxis gives either the
 * digital tag's fixed axis or the finite minimum and maximum passed through ScaledAxis.
 */
#include "monitor_chart.h"

#include <algorithm>
#include <cmath>

namespace qvs::monitor {

void TMonitorChart::RestartGraphic(TagKind kind)
{
    m_fixedAxis = kind == TagKind::Digital;
    m_points.clear();
    for (int x = 0; x < kPoints; ++x)
        m_points.push_back({static_cast<double>(x), 0, kLime});
    // The counter starts past the last filler point, so x keeps counting up with no gap.
    m_counter = kPoints;
}

void TMonitorChart::AddPoint2Graph(Rgb color, double value)
{
    m_points.pop_front();
    m_points.push_back({static_cast<double>(m_counter), value, color});
    ++m_counter;
}

TValueAxis ScaledAxis(double low, double high)
{
    // When all values are equal, the range is zero, so the margin is 10% of the value, at least 1.
    const double margin = high > low ? (high - low) * 0.1 : std::max(1.0, std::fabs(high) * 0.1);
    low -= margin;
    high += margin;
    const double raw = (high - low) / 4;
    if (!std::isfinite(raw) || raw <= 0)
        return {-1, 1, 0.5};
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    // Example: low 0 and high 10 give -1 to 11 with the margin, so raw is 3, magnitude 1 and
    // normal 3. That picks step 5, and the axis becomes -5 to 15 in steps of 5.
    const double step = (normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 2.5 ? 2.5 : normal <= 5 ? 5 : 10) * magnitude;
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

TValueAxis TMonitorChart::ValueAxis() const
{
    if (m_fixedAxis)
        return {kFixedMin, kFixedMax, 0.5};
    double low = 0, high = 0;
    bool any = false;
    for (const auto& point : m_points) {
        // With no finite point, low and high stay 0, and ScaledAxis gives -1 to 1 in steps of 0.5.
        if (!std::isfinite(point.Y))
            continue;
        low = any ? std::min(low, point.Y) : point.Y;
        high = any ? std::max(high, point.Y) : point.Y;
        any = true;
    }
    return ScaledAxis(low, high);
}

}  // namespace qvs::monitor
