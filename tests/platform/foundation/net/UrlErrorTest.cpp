/*
 * Runs a table of errors through fnd::isTimeOut and checks which of them count as a time-out.
 */
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"

#include <vector>

TEST(UrlErrorTest, TimeOutIsKnownByItsCodeOrEitherText) {
    // Sets code and text apart from each other, so a row can offer just one of the two signs.
    const auto withText = [](long code, const std::string& text) {
        fnd::Error error;
        error.code = code;
        error.localizedDescription = text;
        return error;
    };
    // The last row's text is only the end of the third row's, and it must not count.
    const std::vector<std::pair<fnd::Error, bool>> cases = {
        {fnd::makeUrlError(fnd::kUrlErrorTimedOut, "http://127.0.0.1/"), true},
        {withText(fnd::kUrlErrorTimedOut, ""), true},
        {withText(0, "加载失败：请求超时"), true},
        {withText(0, "The request timed out."), true},
        {fnd::makeUrlError(fnd::kUrlErrorCannotConnectToHost, "http://127.0.0.1/"), false},
        {fnd::makeUrlError(fnd::kUrlErrorNotConnectedToInternet, "http://127.0.0.1/"), false},
        {withText(0, "超时"), false},
    };
    for (const auto& [error, timedOut] : cases) {
        EXPECT_EQ(fnd::isTimeOut(error), timedOut) << error.code << " " << error.localizedDescription;
    }
}
