/*
 * Writes small movie files into the app's documents folder, opens them as assets, joins them into
 * a composition and exports the result, checking both the reported status and what is left on
 * disk. The helpers feed one another: moviePart copies a fixture through part, joinAtZero turns
 * paths into a composition with a video and an audio track, and exportTo runs a session over it to
 * its final status. An export reports its end on the main run loop, so its outcome can be read
 * only once that loop has run. The failing cases check that source parts and a file already at the
 * output path stay as they were.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/MediaComposition.h"
#include "tests/support/TestEnvironment.h"

using namespace svc;

namespace {

std::filesystem::path part(const std::string& name, const std::string& bytes) {
    const auto folder = fnd::AppFolders::documents() / "videos";
    fnd::FileSystem::createDirectory(folder);
    fnd::AtomicFile::write(folder / name, bytes);
    return folder / name;
}

// A copy of a real movie (H.264 and AAC, 4 s; or video alone, 1 s) under the name.
std::filesystem::path moviePart(const std::string& name, bool withSound = true) {
    const std::filesystem::path source = withSound ? std::filesystem::path(QV_RESOURCES_DIR) /
                                                         "../tools/sample-site/content/vod.quorvex.test/media/match.mp4"
                                                   : std::filesystem::path(QV_TEST_FIXTURES_DIR) / "video/video-only.mp4";
    const auto bytes = fnd::FileSystem::readFile(source);
    EXPECT_TRUE(bytes.has_value()) << source;
    // A fixture that cannot be read fails the expectation above but does not end the test, so an
    // empty file is written here instead of reading an empty optional.
    return part(name, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
}

// Inserts each part's whole range at time 0 of both tracks, as the join does.
std::shared_ptr<MediaComposition> joinAtZero(const std::vector<std::filesystem::path>& parts) {
    auto composition = MediaComposition::create();
    composition->addMutableTrack(MediaType::Video);
    composition->addMutableTrack(MediaType::Audio);
    for (const auto& path : parts) {
        const auto asset = MediaAsset::open(path);
        for (const auto type : {MediaType::Video, MediaType::Audio}) {
            // The call returns an error if it fails, so an empty result means the range went in.
            // Inserting at 0 moves what is already there to a later time: joining {second, first}
            // ends with first at 0 to 4 s and second at 4 to 8 s.
            EXPECT_FALSE(composition->insertTimeRange({0, asset->duration()}, *asset, type, 0).has_value());
        }
    }
    return composition;
}

MediaExportSession::Status exportTo(const std::shared_ptr<MediaComposition>& composition,
                                    const std::filesystem::path& output) {
    auto session = MediaExportSession::create(composition, MediaExportSession::kPresetPassthrough);
    session->setOutputPath(output);
    session->setOutputFileType(MediaExportSession::kFileTypeQuickTimeMovie);
    session->setShouldOptimizeForNetworkUse(true);
    bool done = false;
    // The callback sets a local by reference, so the loop has to run before this function returns.
    // It must not fire inside this call, which the next check confirms.
    session->exportAsynchronously([&] { done = true; });
    EXPECT_FALSE(done);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(done);
    return session->status();
}

}  // namespace

TEST(MediaCompositionTest, AssetsAreProbedFromTheirFiles) {
    const auto movie = MediaAsset::open(moviePart("movie.mp4"));
    EXPECT_TRUE(movie->hasTrack(MediaType::Video));
    EXPECT_TRUE(movie->hasTrack(MediaType::Audio));
    EXPECT_NEAR(movie->duration(), 4.0, 0.1);
    const auto silent = MediaAsset::open(moviePart("silent.mp4", false));
    EXPECT_TRUE(silent->hasTrack(MediaType::Video));
    EXPECT_FALSE(silent->hasTrack(MediaType::Audio));
    // A file that is no movie still opens as an asset; it shows itself by having no video track
    // and a duration of 0, not by a null pointer.
    const auto text = MediaAsset::open(part("text.mp4", "not a movie"));
    EXPECT_FALSE(text->hasTrack(MediaType::Video));
    EXPECT_EQ(text->duration(), 0);
}

TEST(MediaCompositionTest, PartsInsertedAtZeroPlayInReverseInsertionOrder) {
    const auto second = moviePart("2026121310000002.mp4");
    const auto first = moviePart("2026121310000001.mp4");
    const auto composition = joinAtZero({second, first});
    // Two parts of 4 s make 8 s; the tolerance is twice the 0.1 s allowed for one part.
    EXPECT_NEAR(composition->duration(), 8, 0.2);
    const auto output = fnd::AppFolders::documents() / "videos" / "20261213100000.mp4";
    EXPECT_EQ(exportTo(composition, output), MediaExportSession::Status::Completed);
    const auto joined = MediaAsset::open(output);
    EXPECT_TRUE(joined->hasTrack(MediaType::Video));
    EXPECT_TRUE(joined->hasTrack(MediaType::Audio));
    EXPECT_NEAR(joined->duration(), 8, 0.2);
    const auto requests = MediaExportSession::requestsForTesting();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].presetName, MediaExportSession::kPresetPassthrough);
    EXPECT_TRUE(requests[0].shouldOptimizeForNetworkUse);
    // The sources are listed in playing order, so the part inserted last comes first.
    EXPECT_EQ(requests[0].videoSources, (std::vector<std::filesystem::path>{first, second}));
}

TEST(MediaCompositionTest, FailedExportsLeaveThePartsAndAnyExistingOutput) {
    const auto only = moviePart("2026121310000001.mp4");
    const auto output = part("20261213100000.mp4", "old");
    // A file already at the output path makes the export fail, and its three bytes must survive.
    EXPECT_EQ(exportTo(joinAtZero({only}), output), MediaExportSession::Status::Failed);
    EXPECT_EQ(fnd::FileSystem::readFile(output), (fnd::Bytes{'o', 'l', 'd'}));
    const auto fresh = fnd::AppFolders::documents() / "videos" / "joined.mp4";
    // No file exists at this new path, so the failure here comes from the injected error and not
    // from the rule about existing output.
    MediaExportSession::failNextExportForTesting(fnd::Error{kMediaErrorDomain, kMediaErrorUnknown, "x", nullptr});
    EXPECT_EQ(exportTo(joinAtZero({only}), fresh), MediaExportSession::Status::Failed);
    EXPECT_FALSE(fnd::FileSystem::exists(fresh));
    EXPECT_TRUE(fnd::FileSystem::exists(only));
}

TEST(MediaCompositionTest, MissingPartHasNoTracksToInsert) {
    auto composition = MediaComposition::create();
    composition->addMutableTrack(MediaType::Video);
    const auto missing = MediaAsset::open(fnd::AppFolders::documents() / "videos" / "none.mp4");
    EXPECT_FALSE(missing->hasTrack(MediaType::Video));
    // Here a value is expected: it is the error that refuses the insert, as the asset has no video
    // track to take a range from.
    EXPECT_TRUE(composition->insertTimeRange({0, 1}, *missing, MediaType::Video, 0).has_value());
    const auto present = MediaAsset::open(moviePart("a.mp4"));
    // The movie does have sound, but the composition was given a video track alone, so there is
    // nowhere to put it.
    EXPECT_TRUE(composition->insertTimeRange({0, 1}, *present, MediaType::Audio, 0).has_value());
    // The range of 11 s runs past the end of a movie of about 4 s.
    EXPECT_TRUE(composition->insertTimeRange({0, 11}, *present, MediaType::Video, 0).has_value());
    // All three inserts were refused, so the composition is still empty, and exporting it fails.
    EXPECT_EQ(exportTo(composition, fnd::AppFolders::documents() / "videos" / "out.mp4"),
              MediaExportSession::Status::Failed);
}
