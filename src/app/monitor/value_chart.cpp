/*
 * Paints the monitor's value chart. Show copies the chart's points and value axis and asks for a
 * repaint. paintEvent then maps each point's X (seconds) and Y into a plot rectangle, with value
 * labels on its left and time labels every 5 seconds below it. AxisValues lists the values to grid
 * and label, and AxisLabel formats them.
 */
#include "monitor/value_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qvs::app {
namespace {

constexpr int kMarkerSize = 7;
constexpr int kTimeLabelEvery = 5;
const QColor kGrid(60, 60, 60);

}  // namespace

QString AxisLabel(double value)
{
    // Rounding noise of the steps (0.30000000000000004) is not worth showing.
    return QString::number(std::fabs(value) < 1e-12 ? 0.0 : value, 'g', 10);
}

std::vector<double> AxisValues(const monitor::TValueAxis& axis)
{
    // By index: adding steps to a large value may not move it.
    std::vector<double> values;
    // A step of zero or less gives the single value Min. For example, Min 0, Max 1 and Step 0.25
    // round to 4 steps, giving 0, 0.25, 0.5, 0.75 and 1; the clamp keeps it to 21 values.
    const double steps = axis.Step > 0 ? std::round((axis.Max - axis.Min) / axis.Step) : 0;
    for (int i = 0; i <= std::clamp(steps, 0.0, 20.0); ++i)
        values.push_back(axis.Min + i * axis.Step);
    return values;
}

QColor ColorOf(monitor::Rgb rgb)
{
    return QColor(rgb.R, rgb.G, rgb.B);
}

TValueChart::TValueChart(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole widget black before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(sizeHint());
    // Starts from an empty chart, so the first paint is plain black.
    Show(monitor::TMonitorChart());
}

void TValueChart::Show(const monitor::TMonitorChart& chart)
{
    m_points.assign(chart.Points().begin(), chart.Points().end());
    m_axis = chart.ValueAxis();
    update();
}

void TValueChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_points.empty())
        return;

    const std::vector<double> values = AxisValues(m_axis);
    const QFontMetrics metrics = painter.fontMetrics();
    int labelWidth = 0;
    for (double v : values)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(AxisLabel(v)));
    // Leaves the widest value label plus 12 pixels on the left and a label's height plus 10 below
    // for the time labels.
    const QRect plot = rect().adjusted(labelWidth + 12, 8, -12, -(metrics.height() + 10));
    // Too small a widget paints only the black background.
    if (plot.width() < 2 || plot.height() < 2)
        return;

    const double xMin = m_points.front().X;
    // xMax is at least xMin + 1 and a flat axis counts as a range of 1, so a single point or a
    // constant axis never divides by zero.
    const double xMax = std::max(m_points.back().X, xMin + 1);
    const double yRange = m_axis.Max > m_axis.Min ? m_axis.Max - m_axis.Min : 1;
    const auto at = [&](double x, double y) {
        // For example, with the plot's left at 50, a width of 300, xMin 10 and xMax 34, a point at
        // x 22 lands at 50 + 12/24 × 300 = 200.
        return QPointF(plot.left() + (x - xMin) / (xMax - xMin) * plot.width(),
                       plot.bottom() - (y - m_axis.Min) / yRange * plot.height());
    };

    // Grid and labels of both axes.
    painter.setPen(kGrid);
    for (double v : values)
        painter.drawLine(at(xMin, v), at(xMax, v));
    // The first time label is the first multiple of 5 not below xMin; with xMin 12 the labels are
    // 15, 20, 25 and so on up to xMax.
    const int firstTime = static_cast<int>(std::ceil(xMin / kTimeLabelEvery)) * kTimeLabelEvery;
    for (int t = firstTime; t <= xMax; t += kTimeLabelEvery)
        painter.drawLine(at(t, m_axis.Min), at(t, m_axis.Max));
    painter.setPen(Qt::gray);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.setPen(Qt::white);
    for (double v : values) {
        const QPointF p = at(xMin, v);
        painter.drawText(QRectF(0, p.y() - metrics.height() / 2.0, labelWidth + 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, AxisLabel(v));
    }
    for (int t = firstTime; t <= xMax; t += kTimeLabelEvery) {
        const QPointF p = at(t, m_axis.Min);
        painter.drawText(QRectF(p.x() - 30, plot.bottom() + 4, 60, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(t));
    }

    // The segments, each in the colour of the point it leads to, then the points on top.
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipped to the plot widened by a marker's size, so markers on the edge show whole while
    // anything beyond the axis range is cut.
    painter.setClipRect(plot.adjusted(-kMarkerSize, -kMarkerSize, kMarkerSize, kMarkerSize));
    for (size_t i = 1; i < m_points.size(); ++i) {
        painter.setPen(QPen(ColorOf(m_points[i].Color), 2));
        painter.drawLine(at(m_points[i - 1].X, m_points[i - 1].Y), at(m_points[i].X, m_points[i].Y));
    }
    painter.setPen(Qt::NoPen);
    for (const auto& point : m_points) {
        painter.setBrush(ColorOf(point.Color));
        painter.drawEllipse(at(point.X, point.Y), kMarkerSize / 2.0, kMarkerSize / 2.0);
    }
}

}  // namespace qvs::app
