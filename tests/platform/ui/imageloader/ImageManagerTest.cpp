/*
 * Follows picture loads through the manager, from memory to disk to a download from a local test
 * server, and checks which of these answered. The server's request count shows when a cache was
 * used in place of the network, while the result carries the cache type, the picture or the error.
 * Waiting on loads takes real time by running the main loop; ages on disk follow the manual clock.
 * Many tests share one manager and one downloader, so distinct URLs keep cases from answering one
 * another.
 */
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/NetworkTesting.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/graphics/DrawingContext.h"
#include "tests/platform/ui/imageloader/ImageLoaderTestSupport.h"
#include "tests/support/net/ByteLimitReplies.h"
#include "tests/support/net/ReplyGate.h"

#include <filesystem>

using namespace imageloadertest;
using qvtest::LoopbackServer;
using ui::ImageCacheType;
using ui::ImageManager;

class ImageManagerTest : public ManualClockTest {
protected:
    void SetUp() override {
        server.route("GET", "/red.png", [](const auto&) { return picture(pngBytes(gfx::Color::red(), {8, 6})); });
    }
    // The variable belongs to the whole process; clearing it here keeps it from later tests even
    // when an assertion ends a test early.
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }
    LoopbackServer server;
};

TEST_F(ImageManagerTest, NetworkThenMemoryThenDiskAfterClearingMemory) {
    auto manager = ImageManager::shared();
    const std::string url = server.url("/red.png");
    std::int64_t received = 0;
    std::optional<ui::ImageLoadResult> first;
    manager->loadImage(url, ui::ImageLoadOption::None, [&](std::int64_t r, std::int64_t) { received = r; },
                       [&](const ui::ImageLoadResult& r) { first = r; });
    ASSERT_TRUE(qvtest::runUntil([&] { return first.has_value(); }));
    ASSERT_FALSE(first->error.has_value());
    EXPECT_EQ(first->cacheType, ImageCacheType::none);
    // The numeric value is pinned beside the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(first->cacheType), 4);
    EXPECT_EQ(first->url, url);
    EXPECT_EQ(first->image.pixelWidth(), 8);
    EXPECT_GT(received, 0);

    // A memory hit is delivered at once, before the call returns.
    std::optional<ui::ImageLoadResult> second;
    manager->loadImage(url, ui::ImageLoadOption::None, nullptr, [&](const ui::ImageLoadResult& r) { second = r; });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->cacheType, ImageCacheType::memory);
    // Shared pixels show that memory hands out the picture already decoded, not a second decode of
    // the same bytes.
    EXPECT_TRUE(second->image.sharesPixelsWith(first->image));

    // Only memory is emptied, so the next load has to fall through to the file on disk.
    manager->clearMemory();
    const auto third = loadAndWait(*manager, url);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->cacheType, ImageCacheType::disk);
    EXPECT_EQ(third->image.pixelHeight(), 6);
    // Three loads made one request: the second and third were answered from memory and disk.
    EXPECT_EQ(server.requestCount(), 1u);

    // An entry's file is named by the MD5 of the whole URL, in hex, inside the manager's folder;
    // changing either would orphan the files already stored.
    const auto file = fnd::AppFolders::caches() / "default.images" / fnd::md5Hex(url);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(manager->diskImageExists(url));
    EXPECT_GT(manager->diskSize(), 0u);
    manager->clearDisk();
    EXPECT_FALSE(manager->diskImageExists(url));
    EXPECT_EQ(manager->diskSize(), 0u);
}

TEST_F(ImageManagerTest, FailuresAreReportedAndNothingIsCached) {
    server.route("GET", "/text", [](const auto&) { return qvtest::Reply::text("not a picture"); });
    server.route("GET", "/missing.png", [](const auto&) { return qvtest::Reply::text("gone", 404); });
    struct Case {
        std::string url;
        std::string domain;
        long code;
    };
    // An HTTP failure carries its status as the code in the loader's domain, and so do bodies that
    // don't decode and malformed or empty URLs, with codes of their own. A refused connection
    // keeps the network layer's domain and code.
    const std::vector<Case> cases = {
        {server.url("/text"), ui::kImageLoaderErrorDomain, ui::kImageLoaderErrorUndecodable},
        {server.url("/missing.png"), ui::kImageLoaderErrorDomain, 404},
        {"", ui::kImageLoaderErrorDomain, ui::kImageLoaderErrorBadUrl},
        {"not a url", ui::kImageLoaderErrorDomain, ui::kImageLoaderErrorBadUrl},
        {"http://127.0.0.1:1/refused.png", fnd::kUrlErrorDomain, fnd::kUrlErrorCannotConnectToHost},
    };
    auto manager = ImageManager::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto result = loadAndWait(*manager, c.url);
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->domain, c.domain);
        EXPECT_EQ(result->error->code, c.code);
        EXPECT_TRUE(result->image.isNull());
        EXPECT_EQ(result->cacheType, ImageCacheType::none);
        // A failure must leave no trace in either cache, or a later load could be answered with it
        // instead of trying again.
        EXPECT_FALSE(manager->diskImageExists(c.url));
        EXPECT_FALSE(manager->imageFromMemoryCache(c.url).has_value());
    }
}

// A picture is downloaded up to its byte limit: past it, announced or not, the load fails
// without reading the body to its end. The limit is set small here: the real one would only
// make the case slow.
TEST_F(ImageManagerTest, PicturesPastTheDownloadLimitFailUnread) {
    auto& downloader = ui::ImageDownloader::shared();
    // The default limit is 20 MiB, 20 * 1,048,576 = 20,971,520 bytes; it is checked before being
    // lowered.
    EXPECT_EQ(downloader.maximumBodyBytes(), std::size_t{20} << 20);
    constexpr std::size_t kLimit = 1000;
    downloader.setMaximumBodyBytes(kLimit);
    // Zero bytes after a complete PNG give a body of an exact size that still decodes, so the size
    // alone decides the outcome.
    const auto padded = [](std::size_t size) {
        std::string bytes = pngBytes(gfx::Color::red(), {4, 3});
        bytes.resize(size, '\0');
        return picture(bytes);
    };
    // The PNG's own length is passed too, since a smaller size would make resize cut the picture
    // short instead of padding it.
    const auto cases = qvtest::byteLimitReplies(padded, kLimit, pngBytes(gfx::Color::red(), {4, 3}).size());
    auto manager = ImageManager::shared();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A path for each case keeps a picture cached by one from answering the next.
        const std::string path = "/limit-" + std::to_string(i) + ".png";
        // The reply is copied into the handler because the server, a fixture member, outlives this
        // test's local list.
        server.route("GET", path, [reply = cases[i].reply](const auto&) { return reply; });
        const auto result = loadAndWait(*manager, server.url(path));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->image.isNull(), !cases[i].withinLimit);
        if (cases[i].withinLimit) continue;
        // A missing error is replaced by a default one, so the comparison fails cleanly instead of
        // reading an empty optional.
        EXPECT_EQ(result->error.value_or(fnd::Error()).code, fnd::kUrlErrorDataLengthExceedsMaximum);
    }
    // The endless picture was left after what the sockets between hold.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{32} << 20);
}

TEST_F(ImageManagerTest, DecodesWebpAndAnimatedGif) {
    server.route("GET", "/blue.webp", [](const auto&) { return picture(fixture("blue_4x3.webp"), "image/webp"); });
    server.route("GET", "/anim.gif", [](const auto&) { return picture(fixture("three_frames.gif"), "image/gif"); });
    auto manager = ImageManager::shared();
    const auto webp = loadAndWait(*manager, server.url("/blue.webp"));
    ASSERT_TRUE(webp && !webp->error);
    EXPECT_EQ(webp->image.pixelWidth(), 4);
    EXPECT_EQ(webp->image.pixelHeight(), 3);
    const gfx::Color pixel = webp->image.colorAt(1, 1);
    EXPECT_EQ(pixel.blue255(), 255);
    EXPECT_EQ(pixel.green255(), 128);

    const auto gif = loadAndWait(*manager, server.url("/anim.gif"));
    ASSERT_TRUE(gif && !gif->error);
    EXPECT_TRUE(gif->image.isAnimated());
    EXPECT_EQ(gif->image.frames().size(), 3u);
    // The original bytes are kept on disk, so the animation survives the disk cache.
    manager->clearMemory();
    const auto fromDisk = loadAndWait(*manager, server.url("/anim.gif"));
    ASSERT_TRUE(fromDisk && !fromDisk->error);
    EXPECT_EQ(fromDisk->cacheType, ImageCacheType::disk);
    EXPECT_EQ(fromDisk->image.frames().size(), 3u);
}

TEST_F(ImageManagerTest, OwnFolderAndTransformAppliedBeforeCaching) {
    auto avatars = ImageManager::create("icon.avatar");
    int transformed = 0;
    // Counting the calls shows whether a picture read back from disk goes through the transform
    // again.
    avatars->setTransform([&transformed](const gfx::Image& image, const std::string&) {
        ++transformed;
        return image.scaledTo({4, 3});
    });
    const std::string url = server.url("/red.png");
    const auto first = loadAndWait(*avatars, url);
    ASSERT_TRUE(first && !first->error);
    EXPECT_EQ(first->image.pixelWidth(), 4);
    EXPECT_TRUE(std::filesystem::exists(fnd::AppFolders::caches() / "icon.avatar" / fnd::md5Hex(url)));
    // The shared manager keeps a different folder, so a picture stored by one manager is unknown
    // to the other.
    EXPECT_FALSE(ImageManager::shared()->diskImageExists(url));

    avatars->clearMemory();
    const auto second = loadAndWait(*avatars, url);
    ASSERT_TRUE(second && !second->error);
    EXPECT_EQ(second->cacheType, ImageCacheType::disk);
    EXPECT_EQ(second->image.pixelWidth(), 4);  // stored already transformed
    // One call across both loads means the disk copy was used as it stood; another would scale an
    // already scaled picture.
    EXPECT_EQ(transformed, 1);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ImageManagerTest, CancelledLoadNeverCompletesAndPrefetchFillsTheCache) {
    auto manager = ImageManager::shared();
    const std::string url = server.url("/red.png");
    bool called = false;
    auto op = manager->loadImage(url, ui::ImageLoadOption::None, nullptr, [&](const auto&) { called = true; });
    // The main loop has not run since the load began, so the cancel comes before any completion
    // could be delivered.
    op->cancel();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(called);

    // The same URL is used again on purpose: a cancelled load must not block a later one.
    manager->prefetch({url});
    ASSERT_TRUE(qvtest::runUntil([&] { return manager->imageFromMemoryCache(url).has_value(); }));
    EXPECT_TRUE(manager->diskImageExists(url));
}

TEST_F(ImageManagerTest, ALoadWhoseTransferIsTornDownHoldsNothingOnceItsManagerIsGone) {
    qvtest::ReplyGate gate;
    server.route("GET", "/held.png", [&](const auto&) { return gate.pass(picture(pngBytes(gfx::Color::red(), {2, 2}))); });
    auto manager = ImageManager::create("held.images");
    // A weak pointer keeps nothing alive, and the returned owner goes at the end of this
    // statement, so whether it expires depends on who else still holds the operation.
    const std::weak_ptr<ui::ImageLoadOperation> weakOp =
        manager->loadImage(server.url("/held.png"), ui::ImageLoadOption::None, nullptr, [](const auto&) {});
    // Waiting until the server holds the reply makes sure the transfer is under way when it is
    // torn down.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() == 1; }));
    // Torn down without reporting, as at the end of the process; then the owners go.
    fnd::endTransfersForTesting();
    manager.reset();
    ui::ImageDownloader::shared().resetForTesting();
    // With the transfers, the manager and the downloader's state gone, no owner may remain; a
    // callback that captured its own operation would keep it alive here.
    EXPECT_TRUE(weakOp.expired());
    // The held reply is let go last, so it can't finish the load early and hide a leak.
    gate.open();
}

TEST_F(ImageManagerTest, ExpiredDiskEntriesCountAsMissing) {
    auto manager = ImageManager::shared();
    const std::string url = server.url("/red.png");
    ASSERT_TRUE(loadAndWait(*manager, url));
    manager->cache().setMaxCacheAge(60);
    EXPECT_TRUE(manager->diskImageExists(url));
    advance(61);
    // Age alone makes the entry count as missing, 61 seconds against a limit of 60, before any
    // cleanup has been asked for.
    EXPECT_FALSE(manager->diskImageExists(url));
    manager->cache().cleanExpired();
    EXPECT_EQ(manager->cache().diskCount(), 0u);
}

TEST_F(ImageManagerTest, MemoryCacheEvictsLeastRecentlyUsedOverTheCostLimit) {
    ui::ImageCache cache(fnd::AppFolders::caches() / "cost");
    const gfx::Image picture = gfx::Image::filled(gfx::Color::red(), {10, 10});  // 400 bytes
    cache.setTotalCostLimit(1000);
    cache.storeInMemory("a", picture);
    cache.storeInMemory("b", picture);
    // Reading from memory renews an entry, unlike on disk, where the oldest written goes first
    // whatever has been read.
    ASSERT_TRUE(cache.memoryImage("a"));  // "a" is now the most recent
    // The third picture brings the cost to 3 * 400 = 1200, over 1000; dropping "b", the least
    // recently used, leaves 800.
    cache.storeInMemory("c", picture);
    EXPECT_TRUE(cache.memoryImage("a"));
    EXPECT_FALSE(cache.memoryImage("b"));
    EXPECT_TRUE(cache.memoryImage("c"));
    EXPECT_EQ(cache.memoryCost(), 800u);
}

// A picture a stranger named reaches no address of this machine: not by the address itself, not
// by a name that resolves there, not by a redirect; the app's own pictures still load from here.
// A host placed on the test server by a connect-to entry stands for a server of the web.
TEST_F(ImageManagerTest, OutsideContentLoadsNothingFromThisMachine) {
    // The redirect target is the server's own loopback URL, so a host that is allowed at first
    // leads back to this machine.
    server.route("GET", "/hop.png", [this](const auto&) { return qvtest::Reply::redirect(server.url("/red.png")); });
    const std::string port = std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", ("pictures.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
    const std::string web = "http://pictures.quorvex.test:" + port;
    struct Case {
        std::string url;
        ui::ImageLoadOptions options;
        bool loads;
    };
    // The order and the query strings matter: "?outside" and "?app" make new cache keys, so a
    // picture stored by an earlier row can't answer a later one and hide a refusal or a request.
    const std::vector<Case> cases = {
        {server.url("/red.png"), ui::ImageLoadOption::None, true},
        {server.url("/red.png?outside"), ui::ImageLoadOption::OutsideContent, false},
        {"http://localhost:" + port + "/red.png", ui::ImageLoadOption::OutsideContent, false},
        {web + "/red.png", ui::ImageLoadOption::OutsideContent, true},
        {web + "/hop.png", ui::ImageLoadOption::OutsideContent | ui::ImageLoadOption::LowPriority, false},
        {web + "/hop.png?app", ui::ImageLoadOption::None, true},
    };
    auto manager = ImageManager::shared();
    for (const auto& c : cases) {
        const auto result = loadAndWait(*manager, c.url, c.options);
        ASSERT_TRUE(result.has_value()) << c.url;
        EXPECT_EQ(result->image.isNull(), !c.loads) << c.url;
        // A refused address is reported like a host that can't be reached, with no code of its
        // own.
        if (!c.loads) EXPECT_EQ(result->error->code, fnd::kUrlErrorCannotConnectToHost) << c.url;
    }
    // The rows add 1, 0, 0, 1, 1 and 2 requests; the two zeros show that direct loopback URLs are
    // refused before anything is sent.
    EXPECT_EQ(server.requestCount(), 5u);  // the app's picture, the web's, a refused hop, the app's hop and its picture
}
