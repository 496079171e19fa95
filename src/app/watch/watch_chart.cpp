#include "watch/watch_chart.h"

#include "monitor/value_chart.h"
#include "latin1_text.h"
#include "watch/watch_texts.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qvs::app {
namespace {

// Light: the rows' palette holds dark colours as well as bright ones.
const QColor kBackground(Qt::white);
const QColor kGrid(220, 220, 220);
const QColor kFrame(Qt::darkGray);
const QColor kLabels(Qt::black);
constexpr int kSwatch = 18;
constexpr int kLegendGap = 14;
constexpr size_t kThickLinesUpTo = 8;

// Seconds between the time labels: about six to twelve of them across the window.
int TimeStep(double span)
{
    for (int step : {5, 10, 15, 30, 60, 120, 300, 600, 900})
        if (span / step <= 12)
            return step;
    return 1800;
}

int LabelWidth(const QFontMetrics& metrics, const std::vector<double>& values)
{
    int width = 0;
    for (double v : values)
        width = std::max(width, metrics.horizontalAdvance(AxisLabel(v)));
    return width;
}

// The screen line of one series, in whole pixels: per pixel column its first, lowest, highest
// and last point, so the line looks as drawn point by point; a digital series turns at each
// change (a step). Points on one row of pixels in a row become one segment.
template <class ToX, class ToY>
QPolygon SeriesLine(const WatchSeries& series, double left, const ToX& toX, const ToY& toY)
{
    QPolygon line;
    line.reserve(4096);
    const auto add = [&line](int x, int y) {
        const qsizetype n = line.size();
        if (n > 0 && line[n - 1] == QPoint(x, y))
            return;
        if (n > 1 && line[n - 1].y() == y && line[n - 2].y() == y) {
            line[n - 1].setX(x);
            return;
        }
        line << QPoint(x, y);
    };
    const auto& points = series.Points;
    auto from = std::lower_bound(points.begin(), points.end(), left,
                                 [](const WatchPoint& p, double t) { return p.T < t; });
    if (from != points.begin())
        --from;  // the line enters from the left edge
    int column = INT_MIN;
    int first = 0, low = 0, high = 0, last = 0;
    bool open = false;
    const auto flush = [&] {
        if (!open)
            return;
        add(column, first);
        // Lowest and highest in the order they came.
        add(column, low);
        add(column, high);
        add(column, last);
    };
    for (auto it = from; it != points.end(); ++it) {
        const int x = static_cast<int>(std::floor(toX(it->T)));
        const int y = static_cast<int>(std::lround(toY(it->Y)));
        if (x == column) {
            low = std::min(low, y);
            high = std::max(high, y);
            last = y;
            continue;
        }
        flush();
        if (series.Digital && open && y != last)
            add(x, last);
        column = x;
        first = low = high = last = y;
        open = true;
    }
    flush();
    return line;
}

}  // namespace

TWatchChart::TWatchChart(const TWatchChartModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TWatchChart::Picture()
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    Paint(painter);
    return image;
}

QStringList TWatchChart::LegendTexts() const
{
    return LegendTexts(m_model.Layout());
}

QStringList TWatchChart::LegendTexts(const TWatchChartModel::TLayout& layout)
{
    QStringList texts;
    for (size_t i = 0; i < layout.Charted.size(); ++i) {
        QString text = Latin1Text(layout.Charted[i]->Label);
        if (layout.Axes[i] == WatchAxis::Right)
            text += QString::fromUtf8(::qvs::app::texts::watch_window::kLegendRight);
        texts << text;
    }
    return texts;
}

bool TWatchChart::ShowsRightAxis() const
{
    return m_model.AxisScale(WatchAxis::Right).has_value();
}

void TWatchChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TWatchChart::Paint(QPainter& painter)
{
    const QRect whole(QPoint(0, 0), size());
    painter.fillRect(whole, kBackground);
    const QFontMetrics metrics = painter.fontMetrics();
    const TWatchChartModel::TLayout layout = m_model.Layout();
    const auto& charted = layout.Charted;
    const auto& axes = layout.Axes;

    // The legend, wrapped over as many lines as it needs.
    const QStringList legend = LegendTexts(layout);
    int x = 8, y = 6;
    const int lineHeight = metrics.height() + 4;
    std::vector<QPoint> entryAt;
    for (const QString& text : legend) {
        const int width = kSwatch + 6 + metrics.horizontalAdvance(text);
        if (x > 8 && x + width > whole.width() - 8) {
            x = 8;
            y += lineHeight;
        }
        entryAt.emplace_back(x, y);
        x += width + kLegendGap;
    }
    const int legendBottom = legend.isEmpty() ? 0 : y + lineHeight;
    for (size_t i = 0; i < charted.size(); ++i) {
        const QPoint at = entryAt[i];
        const int middle = at.y() + metrics.height() / 2;
        painter.setPen(QPen(ColorOf(charted[i]->Color), 3));
        painter.drawLine(at.x(), middle, at.x() + kSwatch, middle);
        painter.setPen(kLabels);
        painter.drawText(QRect(at.x() + kSwatch + 6, at.y(), whole.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, legend[static_cast<int>(i)]);
    }

    const auto& leftScale = layout.Left;
    const auto& rightScale = layout.Right;
    const std::vector<double> leftValues = leftScale ? AxisValues(*leftScale) : std::vector<double>{};
    const std::vector<double> rightValues = rightScale ? AxisValues(*rightScale) : std::vector<double>{};
    const int leftWidth = std::max(LabelWidth(metrics, leftValues), metrics.horizontalAdvance("0"));
    const int rightWidth = rightScale ? LabelWidth(metrics, rightValues) + 12 : 12;
    const QRect plot = whole.adjusted(leftWidth + 12, legendBottom + 8, -rightWidth, -(metrics.height() + 10));
    if (plot.width() < 2 || plot.height() < 2)
        return;

    const double tMax = m_model.Now();
    const double tMin = m_model.Left();
    const auto toX = [&](double t) { return plot.left() + (t - tMin) / (tMax - tMin) * plot.width(); };
    const auto scaleY = [&](const monitor::TValueAxis& axis) {
        const double range = axis.Max > axis.Min ? axis.Max - axis.Min : 1;
        return [&plot, axis, range](double v) { return plot.bottom() - (v - axis.Min) / range * plot.height(); };
    };

    // The grid follows the left axis (the right one where only it is drawn); labels on both.
    painter.setPen(kGrid);
    if (leftScale || rightScale) {
        const auto& gridScale = leftScale ? *leftScale : *rightScale;
        const auto gridY = scaleY(gridScale);
        for (double v : leftScale ? leftValues : rightValues)
            painter.drawLine(QPointF(plot.left(), gridY(v)), QPointF(plot.right(), gridY(v)));
    }
    const int timeStep = TimeStep(tMax - tMin);
    const double firstTime = std::ceil(tMin / timeStep) * timeStep;
    for (double t = firstTime; t <= tMax; t += timeStep)
        painter.drawLine(QPointF(toX(t), plot.top()), QPointF(toX(t), plot.bottom()));
    painter.setPen(kFrame);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (rightScale)
        painter.drawLine(plot.bottomRight(), plot.topRight());
    painter.setPen(kLabels);
    if (leftScale) {
        const auto toY = scaleY(*leftScale);
        for (double v : leftValues)
            painter.drawText(QRectF(0, toY(v) - metrics.height() / 2.0, leftWidth + 6, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, AxisLabel(v));
    }
    if (rightScale) {
        const auto toY = scaleY(*rightScale);
        for (double v : rightValues)
            painter.drawText(QRectF(plot.right() + 6, toY(v) - metrics.height() / 2.0, rightWidth, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, AxisLabel(v));
    }
    for (double t = firstTime; t <= tMax; t += timeStep)
        painter.drawText(QRectF(toX(t) - 40, plot.bottom() + 4, 80, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(t, 'f', 0));

    // The lines, the first series on top.
    painter.setClipRect(plot.adjusted(-1, -2, 1, 2));
    for (size_t i = charted.size(); i-- > 0;) {
        const auto& scale = axes[i] == WatchAxis::Left ? leftScale : rightScale;
        if (!scale)
            continue;
        const auto toY = scaleY(*scale);
        QPolygon line = SeriesLine(*charted[i], tMin, toX, toY);
        // Two one-pixel lines a pixel apart: as thick as a pen of 2, drawn by the fast line
        // drawing of the raster engine instead of being stroked as a path. With many series,
        // one: they stay apart, and a repaint of hours of them stays within a frame.
        painter.setPen(QPen(ColorOf(charted[i]->Color), 0));
        if (line.size() == 1) {
            painter.drawPoint(line.front());
            continue;
        }
        painter.drawPolyline(line);
        if (charted.size() <= kThickLinesUpTo) {
            line.translate(0, 1);
            painter.drawPolyline(line);
        }
    }
}

}  // namespace qvs::app
