// The picture files: the downloads into "imgAlbum" and the saved-photos album, their refusals
// and the names taken from picture addresses, against a loopback picture host.

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PictureFetch.h"
#include "core/TextDigests.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/core/Window.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "tests/support/net/ReplyGate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using picturetest::PictureServerTest;

// Exercises saving pictures to the "imgAlbum" folder and to the saved-photos album, with
// downloads, pictures in memory, refusals, failures and limits. A test serves bytes, calls save(),
// waits with finished() and then reads the shared Outcome, the folder and the album. The manager
// is one shared object that refuses a download while another runs, so the tests check after
// failures that it is no longer busy. The write-fault hook is global too and is cleared once the
// write under test is over. The helper below reads a file as raw bytes and gives empty text if it
// cannot be opened.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// No toast gives empty text, so comparing with "" checks that nothing is showing on the view.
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
    // `called` is kept apart from `success` because a failed save and one that has not ended yet
    // both have `success` false.
    struct Outcome {
        bool called = false;
        bool success = false;
        std::optional<fnd::Error> error;
    };
    // Starts a download; the outcome fills when the block is called.
    std::shared_ptr<Outcome> save(const std::string& url) {
        // The block holds the outcome by shared pointer, so it has somewhere to write even if the
        // test has already returned. A refusal calls the block before imageDownWithURL returns, so
        // the outcome can be filled by the time the caller gets it.
        auto outcome = std::make_shared<Outcome>();
        manager().imageDownWithURL(url, view, [outcome](bool success, const std::optional<fnd::Error>& error) {
            outcome->called = true;
            outcome->success = success;
            outcome->error = error;
        });
        return outcome;
    }
    // The limit counts real seconds and not the clock that qvtest::advance moves. The result is
    // false if the block was not called in time, so callers assert on it before they read the
    // outcome.
    static bool finished(const std::shared_ptr<Outcome>& outcome, double realTimeoutSeconds = 30) {
        return qvtest::runUntil([&] { return outcome->called; }, realTimeoutSeconds);
    }
    static ImageManger& manager() { return ImageManger::sharedManager(); }
    static std::filesystem::path album() { return fnd::AppFolders::documents() / "imgAlbum"; }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    // Passed to each save; the messages of refused saves are looked up on this view.
    std::shared_ptr<ui::View> view = ui::View::create({0, 0, 320, 480});
};

TEST_F(PictureFilesTest, ASaveKeepsTheServedBytesInTheFolderAndTheAlbum) {
    // An animated picture shows whether the bytes are kept as served: encoding it again as a still
    // picture would change the file and lose two of its three frames.
    const std::string gif = readFile(qvtest::fixturePath("graphics/three_frames.gif"));
    serveBytes("/pics/moving.gif", gif, "image/gif");
    const auto outcome = save("http://img.qvcdn.quorvex.test/pics/moving.gif");
    // The busy mark and the progress display are set before save() returns, so they have to be
    // checked here, before the loop runs and the download can end.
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
    // The delayed answer keeps the first download running while the second is asked for.
    serveBytes("/slow.png", pngBytes(gfx::Color::black()), "image/png", 0.3);
    const auto first = save("http://img.qvcdn.quorvex.test/slow.png");
    const auto busy = save("http://img.qvcdn.quorvex.test/other.png");
    // There is no wait before this check: a refusal calls back within the call itself.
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
    // The folder and the query do not count towards the file name. "/elsewhere/slow.png?v=2" gives
    // "slow.png", which the first save has already put in the folder.
    ASSERT_TRUE(again->called);
    EXPECT_FALSE(again->success);
    EXPECT_EQ(again->error->code, ImageManger::kRefusalAlreadySaved);
    EXPECT_EQ(toastOn(view), "图片已下载过");
    // A count of one for three saves shows that neither refusal reached the host.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(svc::PhotoAlbum::shared().savedItems().size(), 1u);
}

TEST_F(PictureFilesTest, FailedFetchesWriteNothingAndBlockNoLaterSave) {
    server.route("GET", "/missing.png", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("没有", 404); });
    // An error status, a local file and inline data must all end the same way: an error for the
    // block, no progress display, no busy mark and nothing stored.
    for (const std::string url : {"http://img.qvcdn.quorvex.test/missing.png", "file:///etc/hostname",
                                  "data:image/png;base64,iVBORw0KGgo="}) {
        const auto outcome = save(url);
        ASSERT_TRUE(finished(outcome)) << url;
        EXPECT_FALSE(outcome->success) << url;
        EXPECT_TRUE(outcome->error) << url;
        EXPECT_FALSE(manager().isDowning()) << url;
        // The display may be gone altogether or still exist hidden; both are accepted.
        EXPECT_FALSE(ui::ProgressHUD::statusHUD() && ui::ProgressHUD::statusHUD()->isShowing()) << url;
        // Unlike a refusal, a failed fetch puts no toast on the view and tells only the block.
        EXPECT_EQ(toastOn(view), "") << url;
    }
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());
    EXPECT_TRUE(svc::PhotoAlbum::shared().savedItems().empty());
    EXPECT_EQ(server.requestCount(), 1u) << "only the http address was fetched";
    // The same address now serves a real picture. Had the 404 body been written as "missing.png",
    // this save would be refused as already saved.
    serveBytes("/missing.png", pngBytes(gfx::Color::white()));
    const auto retry = save("http://img.qvcdn.quorvex.test/missing.png");
    ASSERT_TRUE(finished(retry));
    EXPECT_TRUE(retry->success) << "an error page is not a saved picture";
}

TEST(PictureFileNamesTest, AddressesBecomeSafeFileNames) {
    const std::string longName(300, 'a');
    // The last part of the path is kept as the name, without query and fragment. It is replaced by
    // the digest of the whole address, plus the extension if there is one, when it is empty,
    // starts with a dot, contains percent escapes or a control character, or is too long. The
    // limit shows in two rows: 203 + 4 = 207 bytes are kept, 208 are not. Characters outside ASCII
    // are allowed.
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
        // The temporary an atomic write makes is longer than the name: long names are digests.
        {"http://h.quorvex.test/" + std::string(203, 'b') + ".png", std::string(203, 'b') + ".png"},
        {"http://h.quorvex.test/" + std::string(204, 'b') + ".png",
         md5("http://h.quorvex.test/" + std::string(204, 'b') + ".png") + ".png"},
        {"http://h.quorvex.test/" + std::string(246, 'c'), md5("http://h.quorvex.test/" + std::string(246, 'c'))},
    };
    for (const auto& row : cases) EXPECT_EQ(ImageManger::albumNameForURL(row.url), row.name) << row.url;
}

TEST_F(PictureFilesTest, HiddenNamesAreNeverListedAndDeletesRemoveFiles) {
    ASSERT_TRUE(manager().imageAblumSaveToPathWithImageName("a.png", {1, 2, 3}));
    // The hidden file can be saved and found by its exact name, but the listing must leave it out.
    ASSERT_TRUE(manager().imageAblumSaveToPathWithImageName(".DS_Store", {4}));
    // Saving no bytes is refused, so no empty file turns up in the listing.
    EXPECT_FALSE(manager().imageAblumSaveToPathWithImageName("empty.png", {}));
    EXPECT_TRUE(manager().imageAblumExitAtPathWithImageName(".DS_Store"));
    EXPECT_EQ(manager().imageAblumALlImageNames(), std::vector<std::string>{"a.png"});
    manager().imageDeleteAtPath(manager().imageAblumPathWithImageName("a.png"));
    // Deleting a name that was never saved must pass without effect.
    manager().imageDeleteAtPath(manager().imageAblumPathWithImageName("never.png"));
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());
    EXPECT_FALSE(manager().imageAblumExitAtPathWithImageName("a.png"));
}

// Both files (the folder's and the album's) are encoded and written off the main thread.
TEST_F(PictureFilesTest, APictureInMemoryIsSavedAsPngOffTheMainThread) {
    // The hook may run on other threads while the test's thread goes on, so the list it fills is
    // guarded.
    std::mutex mutex;
    std::vector<std::filesystem::path> writtenOnMain;
    // The thread id is taken when the hook is created, which happens on the test's own thread; the
    // hook compares each writing thread with it.
    fnd::AtomicFile::setFaultHookForTesting(
        [&, main = std::this_thread::get_id()](fnd::AtomicWriteStep, const std::filesystem::path& target) {
            const std::lock_guard lock(mutex);
            if (std::this_thread::get_id() == main) writtenOnMain.push_back(target);
            // False lets the write go ahead, so this hook only records. The tests of failed writes
            // return true to make a step fail.
            return false;
        });
    const auto picture = gfx::Image::filled(gfx::Color::rgb255(10, 20, 30), gfx::Size{4, 4});
    bool saved = false;
    manager().imageDownWithImage(picture, view, "1700000000",
                                 [&saved](bool success, const std::optional<fnd::Error>&) { saved = success; });
    ASSERT_TRUE(qvtest::runUntil([&] { return saved; }));
    // The hook holds the mutex and the list by reference, so it has to be removed before they go
    // out of scope.
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    const auto bytes = fnd::FileSystem::readFile(album() / "1700000000");
    ASSERT_TRUE(bytes);
    // The name is used as given, without an added extension, and the file holds the picture's PNG
    // encoding.
    EXPECT_EQ(*bytes, picture.pngData());
    EXPECT_EQ(svc::PhotoAlbum::shared().savedItems().size(), 1u);
    const std::lock_guard lock(mutex);
    // The text after << is evaluated only if the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(writtenOnMain.empty()) << writtenOnMain.front();
}

TEST_F(PictureFilesTest, AnswersThatAreNoPictureAreNeitherWrittenNorSaved) {
    // Both addresses are answered, so the fetch itself does not fail. The save is refused for what
    // came back: a web page under a picture's name, and a body of no bytes.
    serveBytes("/page.jpg", "<html><body>登录</body></html>", "text/html");
    serveBytes("/empty.png", "", "image/png");
    for (const std::string url : {"http://img.qvcdn.quorvex.test/page.jpg", "http://img.qvcdn.quorvex.test/empty.png"}) {
        const auto outcome = save(url);
        ASSERT_TRUE(finished(outcome)) << url;
        EXPECT_FALSE(outcome->success) << url;
        ASSERT_TRUE(outcome->error) << url;
        // The code is the photo album's own for unavailable data, which tells this case from a
        // network error.
        EXPECT_EQ(outcome->error->code, svc::kPhotoAlbumErrorDataUnavailable) << url;
        EXPECT_FALSE(manager().isDowning()) << url;
    }
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());
    EXPECT_TRUE(svc::PhotoAlbum::shared().savedItems().empty());
}

// A write to the album folder that fails (a full disk, a name too long for the temporary
// beside it) is a failed save: NO with the system's reason, nothing in the album, and the
// next save goes ahead.
TEST_F(PictureFilesTest, AFailedWriteCallsBackNoWithItsError) {
    serveBytes("/a.png", pngBytes(gfx::Color::red()));
    // The hook sets errno before it fails the write step because the error given to the block
    // takes its code from there, as the check for ENOSPC below shows. The other steps go through.
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep step, const std::filesystem::path&) {
        if (step == fnd::AtomicWriteStep::write) errno = ENOSPC;
        return step == fnd::AtomicWriteStep::write;
    });
    const auto failed = save("http://img.qvcdn.quorvex.test/a.png");
    ASSERT_TRUE(finished(failed));
    // Cleared as soon as the outcome is in, so that the injected fault does not reach later
    // writes.
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    EXPECT_FALSE(failed->success);
    ASSERT_TRUE(failed->error);
    EXPECT_EQ(failed->error->code, ENOSPC);
    EXPECT_FALSE(manager().isDowning());
    EXPECT_FALSE(ui::ProgressHUD::statusHUD() && ui::ProgressHUD::statusHUD()->isShowing());
    EXPECT_TRUE(svc::PhotoAlbum::shared().savedItems().empty());
    EXPECT_TRUE(manager().imageAblumALlImageNames().empty());

    Outcome inMemory;
    // This time the rename step fails, and for a picture in memory instead of a download. The hook
    // sets no errno, so the test asks only that there is an error and not which one.
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep step, const std::filesystem::path&) {
        return step == fnd::AtomicWriteStep::rename;
    });
    manager().imageDownWithImage(gfx::Image::filled(gfx::Color::red(), gfx::Size{2, 2}), view, "1700000000",
                                 [&](bool success, const std::optional<fnd::Error>& error) {
                                     inMemory = Outcome{true, success, error};
                                 });
    // The block writes to a local by reference, which is sound only because the test waits here
    // for it to be called.
    ASSERT_TRUE(qvtest::runUntil([&] { return inMemory.called; }));
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    EXPECT_FALSE(inMemory.success);
    EXPECT_TRUE(inMemory.error);
    EXPECT_TRUE(svc::PhotoAlbum::shared().savedItems().empty());

    // A name of 250 bytes is saved under its digest, which leaves room for the temporary.
    const std::string longURL = "http://img.qvcdn.quorvex.test/" + std::string(246, 'n') + ".png";
    serveBytes("/" + std::string(246, 'n') + ".png", pngBytes(gfx::Color::green()));
    const auto longName = save(longURL);
    ASSERT_TRUE(finished(longName));
    EXPECT_TRUE(longName->success);
    // Besides checking the digest name, the exact list shows that neither failed save left a file
    // behind.
    EXPECT_EQ(manager().imageAblumALlImageNames(), std::vector<std::string>{md5(longURL) + ".png"});
}

TEST_F(PictureFilesTest, TwoPicturesSavedUnderOneNameBothStay) {
    const auto red = gfx::Image::filled(gfx::Color::red(), gfx::Size{2, 2});
    const auto blue = gfx::Image::filled(gfx::Color::blue(), gfx::Size{2, 2});
    const auto green = gfx::Image::filled(gfx::Color::green(), gfx::Size{2, 2});
    int saved = 0;
    // Only successes are counted, so a refused or failed save keeps the waits below from ending
    // and makes the test fail.
    const auto count = [&saved](bool success, const std::optional<fnd::Error>&) { saved += success ? 1 : 0; };
    // The three saves start without waiting for each other, so pictures in memory are not refused
    // while another save is running. They get their names in the order of the calls: the plain
    // name, then "-1", then "-2".
    manager().imageDownWithImage(red, view, "1700000000", count);
    manager().imageDownWithImage(blue, view, "1700000000", count);
    manager().imageDownWithImage(green, view, "1700000000", count);
    ASSERT_TRUE(qvtest::runUntil([&] { return saved == 3; }));
    EXPECT_EQ(fnd::FileSystem::readFile(album() / "1700000000"), red.pngData());
    EXPECT_EQ(fnd::FileSystem::readFile(album() / "1700000000-1"), blue.pngData());
    EXPECT_EQ(fnd::FileSystem::readFile(album() / "1700000000-2"), green.pngData());
    // Here the name is already taken by a file on disk and not by a save still under way. The
    // number goes before the extension, which gives "shot-1.png" and not "shot.png-1".
    ASSERT_TRUE(manager().imageAblumSaveToPathWithImageName("shot.png", red.pngData()));
    manager().imageDownWithImage(blue, view, "shot.png", count);
    ASSERT_TRUE(qvtest::runUntil([&] { return saved == 4; }));
    EXPECT_EQ(fnd::FileSystem::readFile(album() / "shot-1.png"), blue.pngData());
}

// A picture download is bounded in size (refused as soon as it is known to be longer) and in
// time (ended at its deadline on the clock however slowly the bytes come).
TEST_F(PictureFilesTest, APictureDownloadHasASizeCapAndADeadline) {
    const std::string png = pngBytes(gfx::Color::red());
    // Zero bytes fill the picture up to a chosen length: png.size() + (kLongestBody + 1 -
    // png.size()) is one byte over the cap, and the next body is exactly as long as the cap. The
    // picture at the front stays whole, so only the length decides.
    serveBytes("/huge.png", png + std::string(PictureFetch::kLongestBody + 1 - png.size(), '\0'));
    serveBytes("/limit.png", png + std::string(PictureFetch::kLongestBody - png.size(), '\0'));
    const auto huge = save("http://img.qvcdn.quorvex.test/huge.png");
    ASSERT_TRUE(finished(huge));
    EXPECT_FALSE(huge->success);
    ASSERT_TRUE(huge->error);
    EXPECT_EQ(huge->error->code, PictureFetch::kUrlErrorDataLengthExceedsMaximum);
    EXPECT_FALSE(manager().isDowning());
    const auto limit = save("http://img.qvcdn.quorvex.test/limit.png");
    // Twenty megabytes written and synced: on a disk busy with other builds and tests that can
    // take well over the usual wait.
    ASSERT_TRUE(finished(limit, 180));
    // The cap itself is allowed; only a longer body is refused.
    EXPECT_TRUE(limit->success);

    // The gate keeps the reply back until it is opened. The route's handler holds it by shared
    // pointer, so it lives as long as either side needs it.
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    server.route("GET", "/held.png", [gate, png](const qvtest::ReceivedRequest&) {
        return gate->pass(qvtest::Reply{200, png, "image/png"});
    });
    const auto held = save("http://img.qvcdn.quorvex.test/held.png");
    // The clock must not be moved before the request has reached the host, or the download might
    // not have begun when the time passes.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }));
    // One second short of the deadline the block must not have been called; the second added below
    // reaches the deadline exactly.
    qvtest::advance(PictureFetch::kDeadlineSeconds - 1);
    EXPECT_FALSE(held->called);
    qvtest::advance(1);
    ASSERT_TRUE(finished(held));
    // Opened only after the download has ended, so the held reply cannot be what ended it; this
    // also lets the waiting handler finish.
    gate->open();
    EXPECT_FALSE(held->success);
    ASSERT_TRUE(held->error);
    EXPECT_EQ(held->error->code, fnd::kUrlErrorTimedOut);
    EXPECT_FALSE(manager().isDowning());
    EXPECT_FALSE(manager().imageAblumExitAtPathWithImageName("held.png"));
}

}  // namespace
