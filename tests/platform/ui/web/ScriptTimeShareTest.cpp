#include "platform/ui/web/script/ScriptTimeShare.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using ui::script::ScriptTimeShare;

// Each row: spans of work (start, end) on one clock, and whether the last takes the work in the
// 5 s before its end past half of them.
TEST(ScriptTimeShareTest, WorkPastHalfOfTheWindowIsTold) {
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> spans;
        bool past;
    };
    const std::vector<Row> rows = {
        {"half exactly", {{0, 1}, {2, 3}, {4, 4.5}}, false},
        {"a little more than half", {{0, 1}, {2, 3}, {4, 4.5001}}, true},
        {"one long span", {{0, 2.6}}, true},
        {"work older than the window is forgotten", {{0, 2.4}, {6, 7}, {8, 9}}, false},
        {"a span reaching into the window counts by its part inside", {{0, 3}, {4, 5}, {6.5, 7.5}}, false},
        {"the same, a little more inside", {{0, 3}, {4, 5.01}, {6.5, 7.5}}, true},
        {"busy 0.9 s of every second", {{0, 0.9}, {1, 1.9}, {2, 2.9}}, true},
        {"busy 0.4 s of every second", {{0, 0.4}, {1, 1.4}, {2, 2.4}, {3, 3.4}, {4, 4.4}, {5, 5.4}, {6, 6.4}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptTimeShare share(5.0, 0.5);
        bool past = false;
        for (const auto& [start, end] : row.spans) past = share.add(start, end);
        EXPECT_EQ(past, row.past);
    }
}
