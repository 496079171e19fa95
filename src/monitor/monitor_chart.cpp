#include "monitor_chart.h"

namespace qvs::monitor {

void TMonitorChart::RestartGraphic(TagKind kind)
{
    m_fixedAxis = kind == TagKind::Digital;
    m_points.clear();
    for (int x = 0; x < kPoints; ++x)
        m_points.push_back({static_cast<double>(x), 0, kLime});
    m_counter = kPoints;
}

void TMonitorChart::AddPoint2Graph(Rgb color, double value)
{
    m_points.pop_front();
    m_points.push_back({static_cast<double>(m_counter), value, color});
    ++m_counter;
}

}  // namespace qvs::monitor
