/*
 * Saves pictures to the photo album, as raw bytes or as an image, and checks the resulting files,
 * their names and the answers the callers get. An answer comes later through a callback, so the
 * tests run the loop until it arrives; write wraps this into a plain call that returns an Outcome.
 * Refused saves answer with an error code and add nothing to the album. The last test hooks the
 * file writer to learn which thread does the writing.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/graphics/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "tests/support/TestEnvironment.h"

#include <mutex>
#include <thread>

using namespace svc;

namespace {

// What the callback was given: an empty code means the save succeeded.
struct Outcome {
    std::string url;
    std::optional<long> code;
};

Outcome write(const fnd::Bytes& data) {
    std::optional<Outcome> outcome;
    PhotoAlbum::shared().writeImageDataToSavedPhotosAlbum(
        data, nullptr, [&](const std::string& url, const std::optional<fnd::Error>& e) {
            outcome = Outcome{url, e ? std::optional<long>(e->code) : std::nullopt};
        });
    // The answer must not arrive from inside the call, even for data that is refused at once.
    EXPECT_FALSE(outcome.has_value());
    qvtest::runUntil([&] { return outcome.has_value(); });
    // If the wait ends without an answer, the text "never called" makes that visible in the
    // failure message.
    return outcome.value_or(Outcome{"never called", -1});
}

}  // namespace

TEST(PhotoAlbumTest, BytesAreSavedUnchangedUnderTheirKind) {
    const fnd::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    const auto first = write(gif);
    EXPECT_FALSE(first.code.has_value());
    // Saving the same bytes again is not treated as a duplicate: it makes a second item with the
    // next number.
    const auto second = write(gif);
    const auto items = PhotoAlbum::shared().savedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].filename(), "IMG_1.GIF");
    EXPECT_EQ(items[1].filename(), "IMG_2.GIF");
    EXPECT_EQ(fnd::FileSystem::readFile(items[0]), gif);
    EXPECT_EQ(first.url, "file://" + items[0].string());
    EXPECT_EQ(PhotoAlbum::shared().authorizationStatus(), PhotoAuthorizationStatus::Authorized);
}

TEST(PhotoAlbumTest, EmptyDataAndRefusedAccessStillCallBackWithAnError) {
    EXPECT_EQ(write({}).code, kPhotoAlbumErrorDataUnavailable);
    PhotoAlbum::shared().setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    // These bytes are no picture either, yet the answer is the access error, so permission is
    // checked before the content.
    EXPECT_EQ(write({1, 2, 3}).code, kPhotoAlbumErrorAccessDenied);
    EXPECT_TRUE(PhotoAlbum::shared().savedItems().empty());
}

TEST(PhotoAlbumTest, ImageIsSavedAsPng) {
    std::optional<bool> ok;
    PhotoAlbum::shared().saveImage(gfx::Image::filled(gfx::Color::black(), {2, 2}),
                                   [&](const std::optional<fnd::Error>& e) { ok = !e; });
    qvtest::runUntil([&] { return ok.has_value(); });
    EXPECT_EQ(ok, true);
    ASSERT_EQ(PhotoAlbum::shared().savedItems().size(), 1u);
    EXPECT_EQ(PhotoAlbum::shared().savedItems()[0].extension(), ".PNG");
}

TEST(PhotoAlbumTest, BytesOfNoPictureFormatAreRefused) {
    // The second sample is given its length, 16, because it contains zero bytes at which a plain C
    // string would end. It begins with RIFF, a container that also holds sound, and the third
    // shares just its first three letters with a real GIF signature.
    const std::string refused[] = {"<html><body>登录</body></html>", std::string("RIFF\x10\0\0\0WAVEfmt ", 16),
                                   "GIF7", std::string(64, '\0')};
    for (const auto& bytes : refused) {
        EXPECT_EQ(write(fnd::Bytes(bytes.begin(), bytes.end())).code, kPhotoAlbumErrorDataUnavailable) << bytes;
    }
    EXPECT_TRUE(PhotoAlbum::shared().savedItems().empty());
}

// Encoding and writing (with its flush to disk) take long for a big picture: they never hold
// up the main thread, and saves asked one after the other keep their order.
TEST(PhotoAlbumTest, SavesAreWrittenOffTheMainThreadInTheOrderAsked) {
    std::mutex mutex;
    std::vector<std::thread::id> writers;
    // The hook runs on the writing thread, hence the mutex; returning false lets the write go on
    // as usual.
    fnd::AtomicFile::setFaultHookForTesting([&](fnd::AtomicWriteStep, const std::filesystem::path&) {
        const std::lock_guard lock(mutex);
        writers.push_back(std::this_thread::get_id());
        return false;
    });
    const fnd::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    // Successes alone are counted, so a save that fails leaves this below 2 and the wait below
    // fails.
    int answers = 0;
    PhotoAlbum::shared().saveImage(gfx::Image::filled(gfx::Color::black(), {2, 2}),
                                   [&](const std::optional<fnd::Error>& e) { answers += e ? 0 : 1; });
    PhotoAlbum::shared().writeImageDataToSavedPhotosAlbum(
        gif, nullptr, [&](const std::string&, const std::optional<fnd::Error>& e) { answers += e ? 0 : 1; });
    EXPECT_TRUE(qvtest::runUntil([&] { return answers == 2; }));
    // The hook refers to locals of this test, so it is taken out before they go out of scope.
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    const auto items = PhotoAlbum::shared().savedItems();
    ASSERT_EQ(items.size(), 2u);
    // The image was asked for first and gets number 1, although it has to be encoded while the GIF
    // bytes are ready to write.
    EXPECT_EQ(items[0].filename(), "IMG_1.PNG");
    EXPECT_EQ(items[1].filename(), "IMG_2.GIF");
    const std::lock_guard lock(mutex);
    // Without this check the loop below would pass even if the hook had never been called.
    ASSERT_FALSE(writers.empty());
    for (const auto writer : writers) EXPECT_NE(writer, std::this_thread::get_id());
}
