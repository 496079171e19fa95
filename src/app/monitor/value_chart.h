#pragma once

#include "monitor_chart.h"

#include <QWidget>

#include <vector>

namespace qvs::app {

QColor ColorOf(monitor::Rgb rgb);
// A value axis label: the value in up to ten digits, rounding noise of the steps shown as 0.
QString AxisLabel(double value);
// The values an axis labels, from its Min by its Step (at most 21 of them).
std::vector<double> AxisValues(const monitor::TValueAxis& axis);

// "Value vs. Time (seconds)": the monitor's last 25 ticks on black, each point and the segment
// leading to it in the point's alarm colour, on a value axis scaled to the points (fixed for a
// digital tag). Every change repaints the whole chart, so nothing of an earlier scale stays.
class TValueChart : public QWidget {
    Q_OBJECT
public:
    explicit TValueChart(QWidget* parent = nullptr);

    // Takes the chart's points and axes and repaints.
    void Show(const monitor::TMonitorChart& chart);

    const std::vector<monitor::ChartPoint>& Points() const { return m_points; }
    const monitor::TValueAxis& Axis() const { return m_axis; }

    QSize sizeHint() const override { return {420, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<monitor::ChartPoint> m_points;
    monitor::TValueAxis m_axis;
};

}  // namespace qvs::app
