// The picture files: the downloads into "imgAlbum" and the saved-photos album, their refusals
// and the names taken from picture addresses, against a loopback picture host.

#include "PictureChannel/ImageManger.h"
#include "core/TextDigests.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/core/Window.h"
#include "tests/PictureChannel/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using picturetest::PictureServerTest;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string toastOn(const std::shared_ptr<ui::View>& view) {
    const auto toast = ui::Toast::currentToast(*view);
    return toast ? toast->text() : "";
}

class PictureFilesTest : public PictureServerTest {
protected:
    void SetUp() override {
        PictureServerTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(view);
    }
    struct Outcome {
        bool called = false;
        bool success = false;
        std::optional<fnd::Error> error;
    };
    // Starts a download; the outcome fills when the block is called.
    std::shared_ptr<Outcome> save(const std::string& url) {
        auto outcome = std::make_shared<Outcome>();
        manager().imageDownWithURL(url, view, [outcome](bool success, const std::optional<fnd::Error>& error) {
            outcome->called = true;
            outcome->success = success;
            outcome->error = error;
        });
        return outcome;
    }
    static bool finished(const std::shared_ptr<Outcome>& outcome) {
        return qvtest::runUntil([&] { return outcome->called; });
    }
    static ImageManger& manager() { return ImageManger::sharedManager(); }
    static std::filesystem::path album() { return fnd::AppFolders::documents() / "imgAlbum"; }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::View> view = ui::View::create({0, 0, 320, 480});
};

TEST_F(PictureFilesTest, ASaveKeepsTheServedBytesInTheFolderAndTheAlbum) {
    const std::string gif = readFile(qvtest::fixturePath("graphics/three_frames.gif"));
    serveBytes("/pics/moving.gif", gif, "image/gif");
    const auto outcome = save("http://img.qvcdn.quorvex.test/pics/moving.gif");
    EXPECT_TRUE(manager().isDowning());
    ASSERT_TRUE(ui::ProgressHUD::statusHUD());
    EXPECT_EQ(ui::ProgressHUD::statusHUD()->labelText(), "正在下载图片");
    EXPECT_FALSE(ui::ProgressHUD::statusHUD()->blocksTouches());
    ASSERT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome->success);
    EXPECT_FALSE(outcome->error);
    EXPECT_FALSE(manager().isDowning());
    EXPECT_EQ(readFile(album() / "moving.gif"), gif);
    const auto saved = svc::PhotoAlbum::shared().savedItems();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(readFile(saved[0]), gif);
    EXPECT_EQ(manager().imageAblumReadFromPathWithImageName("moving.gif").frames().size(), 3u);
    EXPECT_EQ(manager().imageAblumALlImageNames(), std::vector<std::string>{"moving.gif"});
    EXPECT_EQ(manager().imageAblumURLWithImageName("moving.gif"), "file://" + (album() / "moving.gif").string());
}

TEST_F(PictureFilesTest, RefusalsToastAndCallBackWithoutFetching) {
    serveBytes("/slow.png", pngBytes(gfx::Color::black()), "image/png", 0.3);
    const auto first = save("http://img.qvcdn.quorvex.test/slow.png");
    const auto busy = save("http://img.qvcdn.quorvex.test/other.png");
    ASSERT_TRUE(busy->called);
    EXPECT_FALSE(busy->success);
    ASSERT_TRUE(busy->error);
    EXPECT_EQ(busy->error->code, ImageManger::kRefusalBusy);
    EXPECT_EQ(toastOn(view), "正在下载请等待");
    ASSERT_TRUE(finished(first));
    EXPECT_TRUE(first->success);
    qvtest::advance(2);
    // The same file name from another address is the same picture.
    const auto again = save("http://img.qvcdn.quorvex.test/elsewhere/slow.png?v=2");
    ASSERT_TRUE(again->called);
    EXPECT_FALSE(again->success);
    EXPECT_EQ(again->error->code, ImageManger::kRefusalAlreadySaved);
    EXPECT_EQ(toastOn(view), "图片已下载过");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(svc::PhotoAlbum::shared().savedItems().size(), 1u);
}

TEST_F(PictureFilesTest, FailedFetchesWriteNothingAndBlockNoLaterSave) {
    server.route("GET", "/missing.png", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("没有", 404); });
    for (const std::string url : {"http://img.qvcdn.quorvex.test/missing.png", "file:///etc/hostname",
                                  "data:image/png;base64,iVBORw0KGgo="}) {
        const auto outcome = save(url);
        ASSERT_TRUE(finished(outcome)) << url;
        EXPECT_FALSE(outcome->success) << url;
        EXPECT_TRUE(outcome->error) << url;
        EXPECT_FALSE(manager().isDowning()) << url;
        EXPECT_FALSE(ui::ProgressHUD::statusHUD() && ui::ProgressHUD::statusHUD()->isShowing()) << url;
        EXPECT_EQ(toastOn(view), "") << url;
    }
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());
    EXPECT_TRUE(svc::PhotoAlbum::shared().savedItems().empty());
    EXPECT_EQ(server.requestCount(), 1u) << "only the http address was fetched";
    serveBytes("/missing.png", pngBytes(gfx::Color::white()));
    const auto retry = save("http://img.qvcdn.quorvex.test/missing.png");
    ASSERT_TRUE(finished(retry));
    EXPECT_TRUE(retry->success) << "an error page is not a saved picture";
}

TEST(PictureFileNamesTest, AddressesBecomeSafeFileNames) {
    const std::string longName(300, 'a');
    const struct {
        std::string url;
        std::string name;
    } cases[] = {
        {"http://h.quorvex.test/a/b.jpg?x=1#f", "b.jpg"},
        {"http://h.quorvex.test/pics/", md5("http://h.quorvex.test/pics/")},
        {"http://h.quorvex.test/.", md5("http://h.quorvex.test/.")},
        {"http://h.quorvex.test/..", md5("http://h.quorvex.test/..")},
        {"http://h.quorvex.test/.h.jpg", md5("http://h.quorvex.test/.h.jpg") + ".jpg"},
        {"http://h.quorvex.test/" + longName + ".png", md5("http://h.quorvex.test/" + longName + ".png") + ".png"},
        {"http://h.quorvex.test/%2e%2e", md5("http://h.quorvex.test/%2e%2e")},
        {"http://h.quorvex.test/a%2fb.gif", md5("http://h.quorvex.test/a%2fb.gif") + ".gif"},
        {"http://h.quorvex.test/tab\tname.jpg", md5("http://h.quorvex.test/tab\tname.jpg") + ".jpg"},
        {"http://h.quorvex.test/照片.jpeg", "照片.jpeg"},
    };
    for (const auto& row : cases) EXPECT_EQ(ImageManger::albumNameForURL(row.url), row.name) << row.url;
}

TEST_F(PictureFilesTest, HiddenNamesAreNeverListedAndDeletesRemoveFiles) {
    ASSERT_TRUE(manager().imageAblumSaveToPathWithImageName("a.png", {1, 2, 3}));
    ASSERT_TRUE(manager().imageAblumSaveToPathWithImageName(".DS_Store", {4}));
    EXPECT_FALSE(manager().imageAblumSaveToPathWithImageName("empty.png", {}));
    EXPECT_TRUE(manager().imageAblumExitAtPathWithImageName(".DS_Store"));
    EXPECT_EQ(manager().imageAblumALlImageNames(), std::vector<std::string>{"a.png"});
    manager().imageDeleteAtPath(manager().imageAblumPathWithImageName("a.png"));
    manager().imageDeleteAtPath(manager().imageAblumPathWithImageName("never.png"));
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());
    EXPECT_FALSE(manager().imageAblumExitAtPathWithImageName("a.png"));
}

TEST_F(PictureFilesTest, APictureInMemoryIsSavedAsPng) {
    const auto picture = gfx::Image::filled(gfx::Color::rgb255(10, 20, 30), gfx::Size{4, 4});
    bool saved = false;
    manager().imageDownWithImage(picture, view, "1700000000",
                                 [&saved](bool success, const std::optional<fnd::Error>&) { saved = success; });
    ASSERT_TRUE(qvtest::runUntil([&] { return saved; }));
    const auto bytes = fnd::FileSystem::readFile(album() / "1700000000");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, picture.pngData());
}

}  // namespace
