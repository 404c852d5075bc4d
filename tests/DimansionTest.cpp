/*
 * Checks the screen metrics that Dimansion works out from a width and a height. Dimansion is used
 * through static calls and keeps its figures between them, so each test starts with reset, then
 * calls init with the size and updateScaling before it reads a scale.
 */
#include "Dimansion.h"

#include <gtest/gtest.h>

struct ScreenCase {
    int w, h;
    double scaleMap;
    int mapW, mapH;
    double scaleGui, proportion;
    bool table, optimize, longer;
};

TEST(Dimansion, ScreenMetrics) {
    // In each row the map is 750 by 1000 times scaleMap, fractions cut: 0.96 gives 720 by 960, and
    // 1334.0 / 750 gives 1334 by 1778.
    const ScreenCase cases[] = {
        {540, 960, 0.96, 720, 960, 0.72, 960.0 / 540, false, false, true},
        {600, 800, 0.8, 600, 800, 0.8, 800.0 / 600, true, true, false},
        {480, 800, 0.8, 600, 800, 0.64, 800.0 / 480, false, false, false},
        {750, 1334, 1.334, 1000, 1334, 1.0, 1334.0 / 750, false, false, true},
        {1334, 750, 1334.0 / 750, 1334, 1778, 1.0, 1334.0 / 750, false, false,
         true},  // landscape: width rules
    };
    for (const auto& c : cases) {
        Dimansion::reset();
        Dimansion::init(c.w, c.h);
        Dimansion::updateScaling();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_DOUBLE_EQ(Dimansion::scaleMap(), c.scaleMap);
        EXPECT_EQ(Dimansion::mapWidth(), c.mapW);
        EXPECT_EQ(Dimansion::mapHeight(), c.mapH);
        EXPECT_DOUBLE_EQ(Dimansion::scaleGui(), c.scaleGui);
        EXPECT_DOUBLE_EQ(Dimansion::screenProportion(), c.proportion);
        EXPECT_EQ(Dimansion::isTable(), c.table);
        EXPECT_EQ(Dimansion::needOptimizeGameGui(), c.optimize);
        EXPECT_EQ(Dimansion::isScreenLonger(), c.longer);
    }
    // These read what the last row, 1334 by 750, left behind, so they depend on that row staying
    // last.
    EXPECT_EQ(Dimansion::minSize(), 750);
    EXPECT_EQ(Dimansion::maxSize(), 1334);
    EXPECT_EQ(Dimansion::maxFieldWidth(), 930);
    EXPECT_EQ(Dimansion::propValue(17), 17);
}

TEST(Dimansion, InterfaceScaleReturnsToOneOnALargerScreen) {
    Dimansion::reset();
    Dimansion::init(480, 800);
    Dimansion::updateScaling();
    ASSERT_DOUBLE_EQ(Dimansion::scaleGui(), 0.64);
    // No reset in between: the new size alone must lift the scale from 0.64.
    Dimansion::init(900, 1600);  // the window grew
    Dimansion::updateScaling();
    EXPECT_DOUBLE_EQ(Dimansion::scaleGui(), 1.0);
}
