// The watch chart: which axis each series is drawn against, the visible window, and what the
// widget draws of them.
#include "monitor/value_chart.h"
#include "watch/watch_chart.h"
#include "watch/watch_chart_model.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace qvs::app {
namespace {

WatchSeries Series(std::vector<double> values, bool digital = false, std::optional<WatchAxis> chosen = {})
{
    WatchSeries series;
    series.Digital = digital;
    series.Chosen = chosen;
    double t = 0;
    for (double v : values)
        series.Points.push_back({t++, v});
    return series;
}

// The first series decides; a series whose largest value is more than ten times larger or
// smaller goes to the other axis, unless the user put it somewhere.
TEST(WatchAxes, RangeRuleTable)
{
    using A = WatchAxis;
    struct Case {
        const char* name;
        std::vector<WatchSeries> series;
        std::vector<WatchAxis> expected;
    };
    const Case cases[] = {
        {"alone", {Series({1, 500})}, {A::Left}},
        {"same range", {Series({0, 99}), Series({20, 60})}, {A::Left, A::Left}},
        {"exactly ten times", {Series({0, 100}), Series({10})}, {A::Left, A::Left}},
        {"more than ten times smaller", {Series({0, 100}), Series({9.9})}, {A::Left, A::Right}},
        {"more than ten times larger", {Series({5}), Series({-60})}, {A::Left, A::Right}},
        {"digital beside a level", {Series({0, 99}), Series({0, 1}, true)}, {A::Left, A::Right}},
        {"digital beside digital", {Series({0}, true), Series({1}, true)}, {A::Left, A::Left}},
        {"nothing shown yet goes with the first", {Series({0, 1000}), Series({})}, {A::Left, A::Left}},
        {"a first series at zero fits anything", {Series({0, 0}), Series({1000})}, {A::Left, A::Left}},
        {"chosen beats the rule", {Series({0, 100}), Series({1}, false, A::Left)}, {A::Left, A::Left}},
        {"chosen right with a like range", {Series({0, 100}), Series({50}, false, A::Right)}, {A::Left, A::Right}},
        {"first on the right: the others follow it",
         {Series({0, 100}, false, A::Right), Series({70}), Series({1}, true)},
         {A::Right, A::Right, A::Left}},
    };
    for (const Case& c : cases) {
        std::vector<const WatchSeries*> charted;
        for (const WatchSeries& s : c.series)
            charted.push_back(&s);
        EXPECT_EQ(ResolveAxes(charted), c.expected) << c.name;
    }
}

TEST(WatchChartModel, KeepsPointsOfRowsThatStayAndOnlyAnHourOfThem)
{
    TWatchChartModel model;
    model.SetSeries({{1, "a", {}, false, {}, true}, {2, "b", {}, false, {}, true}});
    for (int t = 0; t <= 4000; ++t) {
        model.Append(1, t, t);
        model.Append(2, t, -t);
    }
    model.Append(3, 1, 1);                 // no such series: nothing
    model.Append(1, 4001, std::nan(""));  // a value that is no number: no point
    // The row order changes and row 2 goes; row 1 keeps its points.
    model.SetSeries({{5, "c", {}, false, {}, true}, {1, "a", {}, false, {}, false}});
    ASSERT_EQ(model.Series().size(), 2u);
    EXPECT_TRUE(model.Series()[0].Points.empty());
    const auto& kept = model.Series()[1].Points;
    // An hour, and the point before it so the line enters the view from its edge.
    EXPECT_EQ(kept.front(), (WatchPoint{400, 400}));
    EXPECT_EQ(kept.back(), (WatchPoint{4000, 4000}));
    // Unchecked rows are not drawn.
    ASSERT_EQ(model.Charted().size(), 1u);
    EXPECT_EQ(model.Charted()[0]->Id, 5);
}

TEST(WatchChartModel, TheAxesScaleToTheVisibleWindowAndDigitalAloneIsFixed)
{
    TWatchChartModel model;
    model.SetSeries({{1, "level", {}, false, {}, true}, {2, "pump", {}, true, {}, true}});
    EXPECT_TRUE(model.AxisScale(WatchAxis::Left));
    EXPECT_FALSE(model.AxisScale(WatchAxis::Right)) << "no values yet: both series go with the first";
    model.SetSpan(10);  // below the least window
    EXPECT_EQ(model.Span(), TWatchChartModel::kMinSpan);
    model.SetSpan(100000);
    EXPECT_EQ(model.Span(), TWatchChartModel::kMaxSpan);
    model.SetSpan(60);
    // A large value long ago, then small ones within the last minute.
    model.Append(1, 0, 5000);
    for (int t = 100; t <= 200; ++t) {
        model.Append(1, t, t % 20);
        model.Append(2, t, t % 2);
    }
    EXPECT_EQ(model.Now(), 200);
    EXPECT_EQ(model.Left(), 140);
    const auto left = model.AxisScale(WatchAxis::Left);
    ASSERT_TRUE(left);
    EXPECT_LE(left->Min, 0);
    EXPECT_GE(left->Max, 19);
    EXPECT_LT(left->Max, 100) << "the point of long ago is out of the window";
    const auto right = model.AxisScale(WatchAxis::Right);
    ASSERT_TRUE(right) << "the digital series goes right of a 0..19 level";
    EXPECT_EQ(*right, (monitor::TValueAxis{-0.5, 1.5, 0.5}));
    // Before a whole window has passed, the time axis still shows one window from 0.
    model.ClearPoints();
    model.Append(1, 5, 1);
    EXPECT_EQ(model.Now(), 60);
    EXPECT_EQ(model.Left(), 0);
}

// The widget: a legend entry per drawn series, the right axis only when a series is on it, and
// each series' line in its colour where its values lie.
TEST(WatchChartWidget, DrawsEachSeriesInItsColourOnItsAxis)
{
    TWatchChartModel model;
    const monitor::Rgb red{255, 0, 0}, blue{0, 0, 255};
    model.SetSeries({{1, "gw/LEVEL (Integer)", red, false, {}, true}, {2, "gw/PUMP (Digital)", blue, true, {}, true}});
    TWatchChart chart(model);
    chart.resize(600, 300);
    EXPECT_EQ(chart.LegendTexts(), (QStringList{"gw/LEVEL (Integer)", "gw/PUMP (Digital)"}));
    EXPECT_FALSE(chart.ShowsRightAxis());
    for (int t = 0; t <= 60; ++t) {
        model.Append(1, t, 50);
        model.Append(2, t, t < 30 ? 0 : 1);
    }
    EXPECT_EQ(chart.LegendTexts(), (QStringList{"gw/LEVEL (Integer)", "gw/PUMP (Digital) [right axis]"}));
    EXPECT_TRUE(chart.ShowsRightAxis());
    const QImage picture = chart.Picture();
    const auto count = [&](const QColor& colour, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += picture.pixelColor(x, y) == colour;
        return n;
    };
    // The level's flat line crosses the whole width; the pump steps up half-way.
    const int w = picture.width();
    EXPECT_GT(count(ColorOf(red), w / 4, w / 4 + 20), 20);
    EXPECT_GT(count(ColorOf(red), 3 * w / 4, 3 * w / 4 + 20), 20);
    EXPECT_GT(count(ColorOf(blue), w / 4, w / 4 + 20), 20);
    EXPECT_GT(count(ColorOf(blue), 3 * w / 4, 3 * w / 4 + 20), 20);
    // Unchecking the pump takes it, its legend entry and the right axis away.
    model.SetSeries({{1, "gw/LEVEL (Integer)", red, false, {}, true}, {2, "gw/PUMP (Digital)", blue, true, {}, false}});
    EXPECT_EQ(chart.LegendTexts(), (QStringList{"gw/LEVEL (Integer)"}));
    EXPECT_FALSE(chart.ShowsRightAxis());
    const QImage without = chart.Picture();
    int blues = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            blues += without.pixelColor(x, y) == ColorOf(blue);
    EXPECT_EQ(blues, 0);
}

}  // namespace
}  // namespace qvs::app
