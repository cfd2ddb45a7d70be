// Today's news items as their inside pages load them: the football report's body carries two
// pictures of the site's own, the other items a paragraph.

#include "LiveDay.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace {

// The picture addresses of a body's img tags, in order.
std::vector<std::string> bodyPictures(const std::string& body) {
    std::vector<std::string> pictures;
    const std::regex source("<img src=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), source); it != std::sregex_iterator(); ++it) {
        pictures.push_back((*it)[1].str());
    }
    return pictures;
}

TEST(NewsItemSiteTest, TheFootballReportsBodyHoldsTwoServedPictures) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const auto item = [](int number) {
        const auto result = qvtest::load("http://www.qv.quorvex.test/news/ios/json/news/" + site::SiteDay::containing(std::time(nullptr)).text() + "/" +
                                         std::to_string(number) + ".htm?key=1");
        EXPECT_EQ(result.response.statusCode, 200) << number;
        return nlohmann::ordered_json::parse(result.data, nullptr, false);
    };

    const auto pictures = bodyPictures(item(103).value("content", ""));
    ASSERT_EQ(pictures.size(), 2u) << item(103).dump();
    for (const auto& picture : pictures) {
        const auto served = qvtest::load(picture);
        EXPECT_EQ(served.response.statusCode, 200) << picture;
        EXPECT_EQ(served.data.substr(1, 3), "PNG") << picture;
    }
    EXPECT_TRUE(bodyPictures(item(101).value("content", "")).empty());

    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
