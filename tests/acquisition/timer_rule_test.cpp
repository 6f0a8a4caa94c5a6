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

}  // namespace
}  // namespace lumo
