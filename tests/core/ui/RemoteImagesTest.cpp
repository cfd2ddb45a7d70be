/*
 * Checks how image views and buttons load pictures by URL, and how the avatar manager caches them.
 * A loopback server delivers one green picture, and environment variables steer where connections
 * go and which certificate authority is trusted. Loads finish asynchronously, so each test waits
 * with runUntil for the result callback before it looks at the picture. The red placeholder shows
 * whether a picture was replaced, since sharing its pixels means that nothing else was set.
 */
#include "core/AppConfig.h"
#include "core/RemoteImages.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/imageloader/WebImage.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gfx::Color;
using gfx::Image;

class RemoteImages : public ::testing::Test {
protected:
    // Tests set these variables for the whole process and do not restore them, so each test starts
    // by clearing both. Otherwise a redirect or a trusted authority from an earlier test would
    // change the outcome of a later one.
    void SetUp() override {
        unsetenv("QUORVEX_CA_FILE");
        unsetenv("QUORVEX_CONNECT_TO");
    }

    // A server answering "/p.png" with a green picture of 40 x 40 pixels.
    static std::unique_ptr<qvtest::LoopbackServer> pictureServer(qvtest::LoopbackServer::Scheme scheme) {
        auto server = std::make_unique<qvtest::LoopbackServer>(scheme);
        const auto png = Image::filled(Color::green(), {40, 40}).pngData();
        // The handler outlives this function, so it captures the bytes by value.
        const std::string body(png.begin(), png.end());
        server->route("GET", "/p.png", [body](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply;
            reply.body = body;
            reply.contentType = "image/png";
            return reply;
        });
        return server;
    }

    static std::string httpsUrl(const qvtest::LoopbackServer& server) {
        return "https://127.0.0.1:" + std::to_string(server.port()) + "/p.png";
    }

    const Image placeholder = Image::filled(Color::red(), {4, 4});
};

// Without a URL not even the placeholder passed in is applied: the view keeps its earlier picture,
// the button stays without one, and no URL is recorded.
TEST_F(RemoteImages, AMissingUrlLeavesTheViewAlone) {
    auto view = ui::ImageView::create();
    view->setImage(placeholder);
    imageWithUrlStr(view, std::nullopt, Image::filled(Color::blue(), {2, 2}));
    imageWithUrlStr(view, std::nullopt, Image{}, nullptr, nullptr);
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    auto button = ui::Button::create();
    imageWithUrlStr(button, std::nullopt, placeholder);
    imageWithUrlStr(button, std::nullopt, placeholder, ui::ControlStates::Selected, nullptr);
    EXPECT_TRUE(button->imageForState(ui::ControlStates::Normal).isNull());
    EXPECT_EQ(ui::imageUrlOf(*view), "");
}

TEST_F(RemoteImages, OwnDomainUrlsFollowTheConnectionSetting) {
    const auto server = pictureServer(qvtest::LoopbackServer::Scheme::Http);
    const std::string port = std::to_string(server->port());
    // Sends connections for the image host and port to the loopback server, as
    // host:port:target:port. The URL keeps its own host name, which is what makes it count as an
    // own-domain URL.
    setenv("QUORVEX_CONNECT_TO", ("img.qvcdn.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
    // This setting replaces the scheme of own-domain URLs, so the https URL below is requested
    // over http. That is also why a plain HTTP server can answer it.
    AppConfig::sharedManager().protocol = "http";
    auto view = ui::ImageView::create();
    std::optional<ui::ImageLoadResult> result;
    imageWithUrlStr(view, "https://img.qvcdn.quorvex.test:" + port + "/p.png", placeholder, nullptr,
                    [&](const ui::ImageLoadResult& r) { result = r; });
    EXPECT_EQ(ui::imageUrlOf(*view), "http://img.qvcdn.quorvex.test:" + port + "/p.png");
    // The placeholder is there as soon as the call returns, before the loop has run.
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->error);
    // The width tells the pictures apart: 40 pixels for the server's, 4 for the placeholder.
    EXPECT_EQ(view->image().pixelWidth(), 40);
    EXPECT_EQ(server->requestCount(), 1u);

    // A foreign URL keeps its scheme.
    auto other = ui::ImageView::create();
    // Only the recorded URL is checked, so the test does not wait for this load.
    imageWithUrlStr(other, std::string("https://other.test/x.png"), placeholder);
    EXPECT_EQ(ui::imageUrlOf(*other), "https://other.test/x.png");
}

// Runs against one HTTPS server twice, first with its authority unknown, then trusted. Failed
// loads must report an error and leave the placeholder in place.
TEST_F(RemoteImages, CertificatesAreAlwaysVerified) {
    const auto server = pictureServer(qvtest::LoopbackServer::Scheme::Https);
    auto view = ui::ImageView::create();
    auto button = ui::Button::create();
    std::optional<ui::ImageLoadResult> viewResult;
    std::optional<ui::ImageLoadResult> buttonResult;
    // Both of these ask the loader to accept invalid certificates: the option is ignored.
    imageWithUrlStr(view, httpsUrl(*server), placeholder, nullptr,
                    [&](const ui::ImageLoadResult& r) { viewResult = r; });
    imageWithUrlStr(button, httpsUrl(*server), placeholder, ui::ControlStates::Normal,
                    [&](const ui::ImageLoadResult& r) { buttonResult = r; });
    ASSERT_TRUE(qvtest::runUntil([&] { return viewResult && buttonResult; }));
    EXPECT_TRUE(viewResult->error);
    EXPECT_TRUE(buttonResult->error);
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    EXPECT_TRUE(button->imageForState(ui::ControlStates::Normal).sharesPixelsWith(placeholder));

    // Once the server's authority is trusted, the same pictures arrive.
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    // Without the reset the old result would end the wait at once, and the checks would see the
    // earlier error.
    viewResult.reset();
    imageWithUrlStr(view, httpsUrl(*server), placeholder, nullptr,
                    [&](const ui::ImageLoadResult& r) { viewResult = r; });
    ASSERT_TRUE(qvtest::runUntil([&] { return viewResult.has_value(); }));
    EXPECT_FALSE(viewResult->error);
    EXPECT_EQ(view->image().pixelWidth(), 40);
}

// Loads the same URL twice through the avatar manager, which is one shared object separate from
// the general manager.
TEST_F(RemoteImages, AvatarsAreCachedCircularInTheirOwnFolder) {
    const auto server = pictureServer(qvtest::LoopbackServer::Scheme::Http);
    const auto manager = avatarImageManager();
    EXPECT_EQ(avatarImageManager(), manager);
    EXPECT_NE(manager, ui::ImageManager::shared());
    const std::string url = server->url("/p.png");
    std::vector<ui::ImageLoadResult> results;
    const auto collect = [&](const ui::ImageLoadResult& r) { results.push_back(r); };
    manager->loadImage(url, ui::ImageLoadOption::None, nullptr, collect);
    ASSERT_TRUE(qvtest::runUntil([&] { return results.size() == 1; }));
    // The second load starts only after the first has finished; started together, both could miss
    // the cache. One request and the memory cache type then prove that it was served locally.
    manager->loadImage(url, ui::ImageLoadOption::None, nullptr, collect);
    ASSERT_TRUE(qvtest::runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(results[1].cacheType, ui::ImageCacheType::memory);
    // Both results are checked, the downloaded one and the cached one, so the circular form must
    // be what the cache holds and not something done on the first delivery only.
    for (const auto& r : results) {
        ASSERT_FALSE(r.image.isNull());
        EXPECT_EQ(r.image.colorAt(0, 0).a, 0);                  // the corner is cut away
        EXPECT_NEAR(r.image.colorAt(20, 20).g, 1, 0.02);        // the middle stays
    }
    EXPECT_TRUE(manager->diskImageExists(url));
    EXPECT_TRUE(std::filesystem::is_directory(fnd::AppFolders::caches() / "icon.avatar"));
}

}  // namespace
