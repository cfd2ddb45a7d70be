// Web page scripts as a user meets them on the sample site: in the night theme today's football
// report opens with a dark body (the screenshot's pixels), and a tap on a picture of its body
// reaches the page's picture handler, which calls the app through the script bridge.

#include "tests/program/EndToEnd.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The sample site's report with two pictures in its body (tools/sample-site/NewsRoutes.cpp).
const std::string kReport = "江东流星主场3比1击败松原铁卫";
const std::string kAfterFirstPicture = "开场第8分钟，江东流星头球破门。";
// The news tab, then its football segment of the title's segmented control. The list slides in as
// it first shows; its rows are tapped once it stands still. On the app folder's first run the
// schedule's guide lies over the window first.
std::string openFootballNews(bool firstRun) {
    return (firstRun ? e2e::scheduleReady() : e2e::waitFor({"主页"})) + e2e::tapTab(e2e::kNewsTab) +
           e2e::waitFor({"未关注球队"}) + "tap \"足球新闻\"\n" + e2e::waitFor({kReport}) + "waitstill " +
           std::to_string(e2e::kScreenSeconds) + "\n";
}

// The report opened from the list, laid out for good: the body's pictures load after it shows
// (each loaded picture has the page lay out its body again), so the page is read once the site
// has answered both and the screen stands still. Each run asks for both again; the site's log
// of a later run holds the first run's two as well.
std::string openReport(bool firstRun) {
    return openFootballNews(firstRun) + "tap " + e2e::quoted(kReport) + "\n" +
           e2e::waitFor({kReport + "。", kAfterFirstPicture}) + "waitlog \"/news/body-zuqiu-\" " +
           (firstRun ? "2 " : "4 ") +
           std::to_string(e2e::kScreenSeconds) + "\nwaitstill " + std::to_string(e2e::kScreenSeconds) + "\n";
}

// The dump line (without its indentation) of the page text `text`; "" when there is none.
std::string webTextLine(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("WebText ");
        if (at != std::string::npos && line.find(e2e::quoted(text)) != std::string::npos) return line.substr(at);
    }
    return {};
}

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
                                      openReport(true) + "dump " + opened.string() + "\nscreenshot " + picture.string() + "\n");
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

    // The first picture lies between the lead and the paragraph after it: nothing names it, so it
    // is tapped by position once the second run's page lies as the first run's did (the same
    // app folder: no first-run guide). The handler opens the picture browser ("Save").
    const double pictureY = (leadFrame->maxY() + nextFrame->minY()) / 2;
    const auto second = e2e::runScript(
        site, home, "night-report-tap.txt",
        openReport(false) + "waitview " + e2e::quoted(webTextLine(dump, lead)) + " " +
            std::to_string(e2e::kScreenSeconds) + "\nwaitview " + e2e::quoted(webTextLine(dump, kAfterFirstPicture)) + " " +
            std::to_string(e2e::kScreenSeconds) + "\ntap " + std::to_string(leadFrame->minX() + 20) + " " +
            std::to_string(pictureY) + "\n" + e2e::waitFor({"Save"}));
    ASSERT_TRUE(second.status);
    ASSERT_EQ(*second.status, 0) << second.errors;
    EXPECT_NE(second.errors.find("WVJB RCVD: imageClick {\"foo\":\"http://img.qvcdn.quorvex.test/news/body-zuqiu-1.png\"}"),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
