// The sample site: its content parses for the client's readers, and its env file routes the
// client's URL loading to it over http and https with the certificates verified.

#include "LiveDay.h"
#include "app/AppDelegate.h"
#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/graphics/Image.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

// Checks the sample site at three levels. The content tests read the folder directly and pass each
// file to the parser or decoder that fits it, without a running site. The serving tests start a
// site process, route URL loading to it through environment variables, then compare the answers
// with the content files and with the request log, whose lines follow the order of the requests.
// The start test runs the program with bad arguments and reads its exit status and messages.
const std::filesystem::path kContent = QV_SAMPLE_SITE_CONTENT_DIR;

// Malformed text gives a discarded value and no exception, so callers assert that they hold an
// object or an array before reading from it.
fnd::Json jsonFile(const std::filesystem::path& path) {
    const std::string text = qvtest::readTextFile(path);
    return fnd::Json::parse(text, nullptr, false);
}

TEST(SampleSiteContentTest, EveryContentFileParsesForItsReader) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
        // Folders are skipped as entries, but the iterator still descends into them.
        if (!entry.is_regular_file()) continue;
        const auto& path = entry.path();
        const std::string extension = path.extension().string();
        const std::string bytes = qvtest::readTextFile(path);
        // The expectations below do not name the file, so the trace adds its path to any failure.
        SCOPED_TRACE(path.string());
        // An .htm file can be either a page or a JSON answer, so its first byte decides: "<" makes
        // it a page, while "[" or "{" sends it to the JSON branch. Even a blank before the "<"
        // would have it parsed as JSON.
        const bool webPage = extension == ".html" || (extension == ".htm" && bytes.rfind("<", 0) == 0);
        if (webPage) {
            // Pages the in-app browsers show.
            EXPECT_NE(bytes.find("<html"), std::string::npos);
        } else if (extension == ".json" || extension == ".htm" || extension == ".php" || extension.empty()) {
            // The client reads these answers as JSON whatever their extension.
            EXPECT_FALSE(fnd::Json::parse(bytes, nullptr, false).is_discarded());
        } else if (extension == ".png" || extension == ".jpg" || extension == ".gif" || extension == ".webp") {
            EXPECT_FALSE(gfx::Image::decode(bytes).isNull());
        } else if (extension == ".plist") {
            EXPECT_TRUE(fnd::PropertyList::parse(bytes));
        } else if (extension == ".mp4") {
            // Movies for the players, which read the file-type box first.
            EXPECT_EQ(bytes.substr(4, 4), "ftyp");
        } else if (extension == ".m3u8") {
            // HLS playlists.
            EXPECT_EQ(bytes.rfind("#EXTM3U", 0), 0u);
        } else if (extension == ".ts") {
            // MPEG transport stream segments: 188-byte packets, each starting with the sync byte.
            EXPECT_TRUE(!bytes.empty() && bytes.size() % 188 == 0 && bytes[0] == 0x47);
        } else if (extension == ".js") {
            // Scripts the site's pages include: text.
            EXPECT_TRUE(!bytes.empty() && bytes.find('\0') == std::string::npos);
        } else if (extension == ".md") {
            // Notes for the site's maintainers; never served to the client as an answer.
        } else {
            // A new kind of file in the content folder fails here until it is given a branch of
            // its own.
            ADD_FAILURE() << "no reader known for this file";
        }
        ++checked;
    }
    // Without a lower limit, a folder with no files would pass, since the loop would check
    // nothing.
    EXPECT_GE(checked, 5);
}

TEST(SampleSiteContentTest, TheRemoteConfigurationGivesAllFiveTabsAndTheAdBehaviour) {
    const fnd::Json config = jsonFile(kContent / "www.qv.quorvex.test" / "ios" / "config" / "index.json");
    ASSERT_TRUE(config.is_object());
    ui::Device::currentDevice().setPreferredLanguage("zh-Hans");
    auto delegate = AppDelegate::create();
    delegate->tabBarCtrl = ui::TabBarController::create();
    // The list holds the addresses of the delegate's own members, so the assignment through the
    // pointer fills the delegate itself. All five controllers exist before the configuration is
    // applied, which then has to put all five into the tab bar.
    for (auto* nav : {&delegate->navSaishiController, &delegate->navVideoController, &delegate->navNewsController,
                      &delegate->navcJiFengBan, &delegate->navMoreController}) {
        *nav = ui::NavigationController::create();
    }
    delegate->configManagerWithData(config, AppConfig::sharedManager());
    EXPECT_EQ(delegate->tabBarCtrl->viewControllers().size(), 5u);
    const fnd::Json& advert = AppConfig::sharedManager().advert_config;
    ASSERT_TRUE(advert.is_object());
    // The defaults, an empty string and 0, both fail these checks, so a missing key is reported
    // like a wrong value.
    EXPECT_EQ(advert.value("splash_bk", ""), "enable");
    EXPECT_GT(advert.value("splash_bk_time", 0), 0);
}

TEST(SampleSiteContentTest, TheActivityImagesArePicturesTheSiteServes) {
    const fnd::Json list = jsonFile(kContent / "www.qv.quorvex.test" / "activities" / "material" / "json.htm");
    ASSERT_TRUE(list.is_array());
    // The exact count also keeps the loop from passing over an empty list.
    ASSERT_EQ(list.size(), 2u);
    for (const auto& item : list) {
        const std::string url = item.value("img", "");
        ASSERT_EQ(url.rfind("http://", 0), 0u) << url;
        const std::string rest = url.substr(7);
        const auto slash = rest.find('/');
        // The slash itself is left out by the + 1. Joined with a path that starts with a slash,
        // std::filesystem would throw away the content folder and look from the root.
        const auto file = kContent / rest.substr(0, slash) / rest.substr(slash + 1);
        EXPECT_FALSE(gfx::Image::fromFile(file).isNull()) << file;
    }
}

// The client asks the picture host for "/logo/<sport>/<logo>.png" of each club of a match.
TEST(SampleSiteContentTest, EveryLiveDayClubHasItsLogoPicture) {
    const site::SiteDay first{2026, 12, 14};
    for (int day = 0; day < 6; ++day) {  // every pairing, home and away
        for (const auto& match : site::matchesOfDay(first.plus(day))) {
            // Whatever is not football is looked up in the basketball folder, so a third sport
            // would need a case here.
            const char* const sport = match.sport == site::Sport::Football ? "football" : "basketball";
            for (const auto& logo : {match.homeLogo, match.visitLogo}) {
                const auto file = kContent / "img.qvcdn.quorvex.test" / "logo" / sport / (logo + ".png");
                EXPECT_FALSE(gfx::Image::fromFile(file).isNull()) << file;
            }
        }
    }
}

class SampleSiteServingTest : public ::testing::Test {
protected:
    // Called by each test once its site is ready, not from a SetUp, because the tests start their
    // sites with different arguments.
    void route(const qvtest::SampleSiteProcess& site) {
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    // Runs even after a failed assertion, so later tests in the same program are not routed to a
    // site that has gone.
    void TearDown() override {
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
    }
};

TEST_F(SampleSiteServingTest, TheEnvFileRoutesUrlLoadingToTheSiteOverHttpAndHttps) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    // Without either variable the loads below would not be sent to the site or could not verify
    // its certificates, so the test stops here.
    ASSERT_EQ(site.environment().count("QUORVEX_CONNECT_TO"), 1u);
    ASSERT_EQ(site.environment().count("QUORVEX_CA_FILE"), 1u);
    route(site);
    const std::string config = qvtest::readTextFile(kContent / "www.qv.quorvex.test" / "ios" / "config" / "index.json");

    const auto plain = qvtest::load("http://www.qv.quorvex.test/ios/config/?appname=quorvex&platform=iphone");
    ASSERT_TRUE(plain.finished);
    ASSERT_FALSE(plain.error) << plain.error->localizedDescription;
    EXPECT_EQ(plain.response.statusCode, 200);
    // The folder address with a query must give the bytes of its index.json unchanged, and the
    // https load below gives the same without a query.
    EXPECT_EQ(plain.data, config);
    EXPECT_EQ(plain.response.mimeType, "application/json");

    const auto secure = qvtest::load("https://www.qv.quorvex.test/ios/config/");
    ASSERT_TRUE(secure.finished);
    ASSERT_FALSE(secure.error) << secure.error->localizedDescription;
    EXPECT_EQ(secure.data, config);

    // Another host of the host table has its own certificate.
    const auto picture = qvtest::load("https://img.qvcdn.quorvex.test/activities/fan-day.png");
    ASSERT_FALSE(picture.error) << picture.error->localizedDescription;
    EXPECT_EQ(picture.response.mimeType, "image/png");
    EXPECT_FALSE(gfx::Image::decode(picture.data).isNull());

    // The fourth request. A request that finds no file is logged as well, which the count below
    // includes.
    const auto missing = qvtest::load("http://www.qv.quorvex.test/no/such/file.json");
    EXPECT_EQ(missing.response.statusCode, 404);

    const auto lines = site.logLines();
    // One line for each load above, in order: plain, secure, picture, missing. A load added to
    // this test changes the count, and one added before the first two moves the lines that are
    // read by index.
    ASSERT_EQ(lines.size(), 4u);
    const fnd::Json first = fnd::Json::parse(lines[0]);
    EXPECT_EQ(first["method"], "GET");
    EXPECT_EQ(first["scheme"], "http");
    EXPECT_EQ(first["host"], "www.qv.quorvex.test");
    EXPECT_EQ(first["path"], "/ios/config/");
    EXPECT_EQ(first["query"], "appname=quorvex&platform=iphone");
    EXPECT_EQ(first["body_size"], 0);
    // Only the presence of the time is checked, as its value differs from run to run.
    EXPECT_TRUE(first.contains("time"));
    EXPECT_EQ(fnd::Json::parse(lines[1])["scheme"], "https");
    EXPECT_EQ(site.stop(), 0);
}

// The mobile picture host answers the client's requests with "json" in the query in code, and
// otherwise serves its own web site and the gallery file.
TEST_F(SampleSiteServingTest, TheMobilePictureHostServesItsWebSiteBesideItsAnswers) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    const auto page = qvtest::load("http://mpic.qvcdn.quorvex.test/");
    ASSERT_FALSE(page.error) << page.error->localizedDescription;
    EXPECT_EQ(page.response.mimeType, "text/html");
    EXPECT_NE(page.data.find("href=\"page2.html\""), std::string::npos);
    EXPECT_NE(page.data.find("/pic/imageClick@2x.png"), std::string::npos);
    EXPECT_EQ(qvtest::load("http://mpic.qvcdn.quorvex.test/page2.html").response.statusCode, 200);
    // The path is the same as that of the page loaded above; the query alone turns the answer from
    // HTML into JSON.
    EXPECT_TRUE(fnd::Json::parse(qvtest::load("http://mpic.qvcdn.quorvex.test/?json").data).contains("data"));
    const fnd::Json gallery =
        fnd::Json::parse(qvtest::load("http://mpic.qvcdn.quorvex.test/json/gallery/2016-10-18/86404.htm").data);
    EXPECT_EQ(gallery["status"], true);
    EXPECT_EQ(gallery["data"]["list"].size(), 4u);
    const auto placeholder = qvtest::load("http://img.qvcdn.quorvex.test/pic/imageClick@2x.png");
    EXPECT_FALSE(gfx::Image::decode(placeholder.data).isNull());
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(SampleSiteServingTest, AnOverlayReplacesContentFormsAreLoggedDecodedAndPathsStayInside) {
    const auto overlay = qvtest::appHome() / "overlay";
    std::filesystem::create_directories(overlay / "www.qv.quorvex.test" / "ios" / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the site starts.
    std::ofstream(overlay / "www.qv.quorvex.test" / "ios" / "config" / "index.json") << "{\"nav\": [\"match\"]}";
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--overlay", overlay.string()});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);

    EXPECT_EQ(qvtest::load("http://www.qv.quorvex.test/ios/config/").data, "{\"nav\": [\"match\"]}");
    // Files the overlay does not hold still come from the content folder.
    EXPECT_EQ(qvtest::load("http://www.qv.quorvex.test/activities/material/json.htm").response.statusCode, 200);

    auto post = qvtest::requestFor("http://u.qv.quorvex.test/user/login");
    post.method = "POST";
    post.setValue("application/x-www-form-urlencoded", "Content-Type");
    // Covers both encodings a form uses: the percent escapes are the UTF-8 bytes of "球迷", and the
    // plus stands for a space, so the log must show "a b".
    post.body = "name=%E7%90%83%E8%BF%B7&note=a+b";
    qvtest::load(post);

    // "%2e" is an encoded dot, so the decoded path climbs two folders with "..".
    EXPECT_EQ(qvtest::load("http://www.qv.quorvex.test/%2e%2e/%2e%2e/CMakeLists.txt").response.statusCode, 404);

    const auto lines = site.logLines();
    ASSERT_GE(lines.size(), 3u);
    // Index 2 is the POST, because two GET requests were sent before it.
    const fnd::Json form = fnd::Json::parse(lines[2]);
    EXPECT_EQ(form["method"], "POST");
    EXPECT_EQ(form["form"]["name"], "球迷");
    EXPECT_EQ(form["form"]["note"], "a b");
    // The logged size is that of the body as sent, 32 bytes here, not of the decoded fields.
    EXPECT_EQ(form["body_size"], post.body.size());
    EXPECT_EQ(site.stop(), 0);
}

TEST(SampleSiteStartTest, AStartFailureExitsOneWithAMessage) {
    const auto run = qvtest::runProgram(QV_SAMPLE_SITE_PATH, {"--content", "/nonexistent/content", "--state",
                                                              (qvtest::appHome() / "state").string()});
    // The status is optional, so it has to be present before it is read.
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 1);
    // The message must name the folder that could not be used, not just report a failure.
    EXPECT_NE(run.errors.find("/nonexistent/content"), std::string::npos);
    const auto overlay = qvtest::runProgram(QV_SAMPLE_SITE_PATH, {"--overlay", "/nonexistent/overlay", "--state",
                                                                  (qvtest::appHome() / "state").string()});
    ASSERT_TRUE(overlay.status);
    EXPECT_EQ(*overlay.status, 1);
    EXPECT_NE(overlay.errors.find("/nonexistent/overlay"), std::string::npos);
    const auto bad = qvtest::runProgram(QV_SAMPLE_SITE_PATH, {"--http-port", "http"});
    ASSERT_TRUE(bad.status);
    EXPECT_EQ(*bad.status, 1);
}

}  // namespace
