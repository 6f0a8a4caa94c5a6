/*
 * Pins the scan timer rule by its cases: the interval is 1000·duracion/n - 20 ms, cut to a whole
 * number. For example, 110 s over 500 points gives 220 - 20 = 200 ms, and 10.49 s gives 20.98 - 20
 * = 0.98, which becomes 0. An interval is usable only above 0, and 0 points raise RunError 11. The
 * cases show the period: duracion/n in ms when that duration is used and the interval is still
 * what the rule gives, otherwise the interval plus 20 ms.
 */
#include "acquisition/timer_rule.h"

#include <gtest/gtest.h>

#include "files/run_error.h"

namespace lumo {
namespace {

TEST(TimerRule, RecommendedDurationsGiveTheirIntervals) {
    struct Case {
        double duracion, n;
        std::int32_t ms;
    };
    const Case cases[] = {{110, 500, 200}, {137.5, 500, 255}, {165, 500, 310},
                          {220, 500, 420}, {220, 1000, 200},  {110, 1000, 90},
                          {0, 500, -20},   {10.5, 500, 1},    {10.49, 500, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(timer_interval(c.duracion, c.n), c.ms) << c.duracion << " s, " << c.n;
}

TEST(TimerRule, UsableIntervalsAndTheLeastDuration) {
    EXPECT_FALSE(usable_interval(0));
    EXPECT_FALSE(usable_interval(-20));
    EXPECT_TRUE(usable_interval(1));
    EXPECT_DOUBLE_EQ(least_duration(500), 10.5);
    // The least duration, as shown, is accepted for every number of points.
    for (int n = 1; n <= 5000; ++n) {
        ASSERT_TRUE(usable_interval(timer_interval(least_duration(n), n))) << n;
    }
}

TEST(TimerRule, NoPointsIsADivisionByZero) {
    try {
        timer_interval(110, 0);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 11);
    }
}

// 7 s over 3 points gives 2313, the rule's interval, so the period is 7000/3. With 110 s over 1000
// points the rule gives 90, not 200, so the period falls back to 200 + 20 = 220.
TEST(ScanPeriod, TheDurationOverThePointsOrTheIntervalPlusTwenty) {
    struct Case {
        const char* what;
        bool from_duration;
        double duracion, n;
        std::int32_t interval;
        double period;  // ms
    };
    const Case cases[] = {
        {"400 s over 1500 points", true, 400, 1500, 246, 800.0 / 3},
        {"110 s over 500 points", true, 110, 500, 200, 220},
        {"7 s over 3 points", true, 7, 3, 2313, 7000.0 / 3},
        {"an interval typed by hand", false, 400, 1500, 100, 120},
        {"no duration yet: the start interval", true, 0, 500, 50, 70},
        {"no points", true, 110, 0, 200, 220},
        // The count changed since the rule gave 200 ms (a register of 1000 points loaded).
        {"an interval the rule no longer gives", true, 110, 1000, 200, 220},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(scan_period_ms(c.from_duration, c.duracion, c.n, c.interval), c.period)
            << c.what;
}

}  // namespace
}  // namespace lumo
