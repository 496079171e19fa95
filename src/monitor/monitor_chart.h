#pragma once

#include "tag_list.h"
#include "tag_values.h"

#include <deque>

// The rolling chart of the monitored value: always the last 25 ticks, one colour per point.
namespace qvs::monitor {

struct ChartPoint {
    double X = 0;
    double Y = 0;
    Rgb Color;
    bool operator==(const ChartPoint&) const = default;
};

// The value axis: its ends and the step between its labelled lines.
struct TValueAxis {
    double Min = 0;
    double Max = 0;
    double Step = 0;
    bool operator==(const TValueAxis&) const = default;
};

// An axis holding every value from low to high with some room around them, its ends on whole
// steps of 1, 2, 2.5 or 5 times a power of ten; -1 to 1 when nothing can be scaled.
TValueAxis ScaledAxis(double low, double high);

class TMonitorChart {
public:
    static constexpr int kPoints = 25;

    TMonitorChart() { RestartGraphic(TagKind::Integer); }

    // 25 lime points at x = 0 to 24, y = 0; the counter becomes 25. A digital tag's value axis
    // is fixed from -0.5 to 1.5; the others scale by themselves.
    void RestartGraphic(TagKind kind);
    // Drops the oldest point and appends one at x = counter.
    void AddPoint2Graph(Rgb color, double value);

    const std::deque<ChartPoint>& Points() const { return m_points; }
    int Counter() const { return m_counter; }
    bool FixedAxis() const { return m_fixedAxis; }
    // A digital tag's fixed axis; otherwise one scaled to the points, with some room around them,
    // its ends on whole steps of 1, 2, 2.5 or 5 times a power of ten.
    TValueAxis ValueAxis() const;
    static constexpr double kFixedMin = -0.5;
    static constexpr double kFixedMax = 1.5;

private:
    std::deque<ChartPoint> m_points;
    int m_counter = 0;
    bool m_fixedAxis = false;
};

}  // namespace qvs::monitor
