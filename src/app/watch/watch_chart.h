#pragma once

#include "watch/watch_chart_model.h"

#include <QImage>
#include <QWidget>

namespace qvs::app {

// The watch chart: every charted series as a line in its colour (a digital one as steps) over the
// last minutes, against the left value axis or the one on the right, a legend entry per series
// above the plot, time in seconds below it. A series of
// thousands of points is drawn as at most four points per pixel column (first, lowest, highest,
// last), so a repaint costs the width of the plot, not the length of the history.
class TWatchChart : public QWidget {
    Q_OBJECT
public:
    explicit TWatchChart(const TWatchChartModel& model, QWidget* parent = nullptr);

    // The chart as it is now, at its size, for Export Picture.
    QImage Picture();
    // The legend's texts as drawn, in order ("gateway/tag (kind)", with " [right]" for a series
    // on the right axis).
    QStringList LegendTexts() const;
    // Whether the right value axis is drawn.
    bool ShowsRightAxis() const;

    QSize sizeHint() const override { return {640, 300}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter);
    static QStringList LegendTexts(const TWatchChartModel::TLayout& layout);

    const TWatchChartModel& m_model;
};

}  // namespace qvs::app
