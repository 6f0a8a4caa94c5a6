// Dates as the laboratory writes them, and in the names of files, where they must sort.
#include <gtest/gtest.h>

#include <string>

#include "workspace/workspace.h"

namespace lumo {
namespace {

TEST(Dates, TheStampOfAFileNameRunsFromTheYearDown) {
    struct Case {
        const char* date;
        const char* time;
        const char* stamp;
    };
    const Case cases[] = {
        {"14/12/2026", "01:51:11", "2026-12-14 01:51:11"},
        {"01/02/2027", "23:00:00", "2027-02-01 23:00:00"},
        // Any other form is kept as it came: nothing is guessed.
        {"14 Dec 2026", "01:51:11", "14 Dec 2026 01:51:11"},
        {"1/2/2027", "23:00:00", "1/2/2027 23:00:00"},
        {"14/12/26", "01:51:11", "14/12/26 01:51:11"},
        {"ab/cd/efgh", "x", "ab/cd/efgh x"},
        {"", "", " "},
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_stamp(c.date, c.time), c.stamp) << c.date;
}

TEST(Dates, StampsOfOneDaySortByTimeAndOfDaysByDate) {
    const std::string earlier = file_name_stamp("31/12/2026", "23:59:59");
    const std::string later = file_name_stamp("01/01/2027", "00:00:00");
    EXPECT_LT(earlier, later);
    EXPECT_LT(file_name_stamp("14/12/2026", "09:00:00"), file_name_stamp("14/12/2026", "10:00:00"));
}

TEST(Dates, TheFechaTextHasTheDateThenTheTimeInBrackets) {
    EXPECT_EQ(date_stamp("14/12/2026", "01:51:11"), "14/12/2026 (01:51:11)");
}

}  // namespace
}  // namespace lumo
