// The network library is loaded once per process: a load started ahead on a worker thread and
// first uses on several threads at once all meet in that one load.

#include "platform/foundation/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

TEST(CurlLibraryTest, ALoadStartedAheadAndFirstUsesOnSeveralThreadsMeetInOneLoad) {
    fnd::startLoadingCurlLibrary();
    std::array<const fnd::CurlLibrary*, 4> seen{};
    std::vector<std::thread> users;
    for (std::size_t i = 0; i < seen.size(); ++i) users.emplace_back([&seen, i] { seen[i] = &fnd::curl(); });
    fnd::startLoadingCurlLibrary();
    for (auto& user : users) user.join();

    for (const auto* functions : seen) EXPECT_EQ(functions, &fnd::curl());
    CURL* const easy = fnd::curl().curl_easy_init();
    ASSERT_NE(easy, nullptr);
    fnd::curl().curl_easy_cleanup(easy);
}

}  // namespace
