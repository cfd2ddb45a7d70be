// Web page scripts as a user meets them on the sample site: in the night theme today's football
// report opens with a dark body (the screenshot's pixels), and a tap on a picture of its body
// reaches the page's picture handler, which calls the app through the script bridge.

#include "tests/app/main/EndToEnd.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The sample site's report with two pictures in its body (tools/sample-site/NewsRoutes.cpp).
const std::string kReport = "江东流星主场3比1击败松原铁卫";
const std::string kAfterFirstPicture = "开场第8分钟，江东流星头球破门。";
// The news tab by position, then its football segment at the title's right.
const std::string kOpenFootballNews = e2e::waitFor({"完赛"}) + "tap 187.5 10\ntap 187.5 642\n" +
                                      e2e::waitFor({"未关注球队"}) + "tap 305 42\n" + e2e::waitFor({kReport}) +
                                      // The list may fill again once after it first shows.
                                      "wait 1\n" + e2e::waitFor({kReport});

// The frame of the dumped page text `text`; none when the dump lists no such text.
std::optional<gfx::Rect> webTextFrame(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        double x = 0, y = 0, width = 0, height = 0;
        const auto at = line.find("WebText ");
        if (at != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos &&
            std::sscanf(line.c_str() + at, "WebText %lf,%lf,%lf,%lf", &x, &y, &width, &height) == 4)
            return gfx::Rect{x, y, width, height};
    }
    return std::nullopt;
}

class WebPageScriptsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.ready()) << site.errors(); }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
};

TEST_F(WebPageScriptsEndToEndTest, TheNightReportIsDarkAndATappedPictureReachesThePageHandler) {
    const auto home = e2e::seededHome("web-night-home");
    const auto preferences = home / "Library" / "Preferences" / "com.quorvex.client.plist";
    auto defaults = fnd::PropertyList::readDictionary(preferences).value_or(fnd::Json::object());
    defaults["ThemeManagerCurrentTheme"] = "NIGHT";
    ASSERT_TRUE(fnd::PropertyList::write(preferences, defaults));
    const auto opened = qvtest::appHome() / "night-report.txt";
    const auto picture = qvtest::appHome() / "night-report.png";
    const std::string lead = kReport + "。";
    const auto first = e2e::runScript(site, home, "night-report.txt",
                                      kOpenFootballNews + "tap " + e2e::quoted(kReport) + "\n" +
                                          e2e::waitFor({lead, kAfterFirstPicture}) + "wait 1\n" + e2e::waitFor({lead, kAfterFirstPicture}) + "dump " + opened.string() +
                                          "\nscreenshot " + picture.string() + "\n");
    ASSERT_TRUE(first.status);
    ASSERT_EQ(*first.status, 0) << first.errors;
    const std::string dump = qvtest::readTextFile(opened);
    const auto leadFrame = webTextFrame(dump, lead);
    const auto nextFrame = webTextFrame(dump, kAfterFirstPicture);
    ASSERT_TRUE(leadFrame && nextFrame) << dump;

    // The body's background beside its lead is the night colour #18202E (at scale 2).
    const auto screen = gfx::Image::fromFile(picture, 1);
    const gfx::Color background = screen.colorAt(6, static_cast<int>(leadFrame->midY() * 2));
    EXPECT_NEAR(background.r, 0x18 / 255.0, 0.03);
    EXPECT_NEAR(background.g, 0x20 / 255.0, 0.03);
    EXPECT_NEAR(background.b, 0x2E / 255.0, 0.03);

    // The first picture lies between the lead and the paragraph after it.
    const double pictureY = (leadFrame->maxY() + nextFrame->minY()) / 2;
    const auto second = e2e::runScript(site, home, "night-report-tap.txt",
                                       kOpenFootballNews + "tap " + e2e::quoted(kReport) + "\n" +
                                           e2e::waitFor({lead, kAfterFirstPicture}) + "wait 1\n" +
                                           e2e::waitFor({lead, kAfterFirstPicture}) + "tap " +
                                           std::to_string(leadFrame->minX() + 20) + " " + std::to_string(pictureY) +
                                           "\nwait 1\n");
    ASSERT_TRUE(second.status);
    ASSERT_EQ(*second.status, 0) << second.errors;
    EXPECT_NE(second.errors.find("WVJB RCVD: imageClick {\"foo\":\"http://img.qvcdn.quorvex.test/news/body-zuqiu-1.png\"}"),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
