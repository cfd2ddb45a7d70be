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

// Inserts each part's whole range at time 0 of both tracks, as the join does.
std::shared_ptr<MediaComposition> joinAtZero(const std::vector<std::filesystem::path>& parts) {
    auto composition = MediaComposition::create();
    composition->addMutableTrack(MediaType::Video);
    composition->addMutableTrack(MediaType::Audio);
    for (const auto& path : parts) {
        const auto asset = MediaAsset::open(path);
        for (const auto type : {MediaType::Video, MediaType::Audio}) {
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
    session->exportAsynchronously([&] { done = true; });
    EXPECT_FALSE(done);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(done);
    return session->status();
}

}  // namespace

TEST(MediaCompositionTest, PartsInsertedAtZeroPlayInReverseInsertionOrder) {
    const auto second = part("2026121310000002.mp4", "[02]");
    const auto first = part("2026121310000001.mp4", "[01]");
    MediaAsset::setDurationForTesting(first, 30);
    const auto composition = joinAtZero({second, first});
    EXPECT_DOUBLE_EQ(composition->duration(), 40);
    const auto output = fnd::AppFolders::documents() / "videos" / "20261213100000.mp4";
    EXPECT_EQ(exportTo(composition, output), MediaExportSession::Status::Completed);
    EXPECT_EQ(fnd::FileSystem::readFile(output), (fnd::Bytes{'[', '0', '1', ']', '[', '0', '2', ']'}));
    const auto requests = MediaExportSession::requestsForTesting();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].presetName, MediaExportSession::kPresetPassthrough);
    EXPECT_TRUE(requests[0].shouldOptimizeForNetworkUse);
    EXPECT_EQ(requests[0].videoSources, (std::vector<std::filesystem::path>{first, second}));
}

TEST(MediaCompositionTest, FailedExportsLeaveThePartsAndAnyExistingOutput) {
    const auto only = part("2026121310000001.mp4", "[01]");
    const auto output = part("20261213100000.mp4", "old");
    EXPECT_EQ(exportTo(joinAtZero({only}), output), MediaExportSession::Status::Failed);
    EXPECT_EQ(fnd::FileSystem::readFile(output), (fnd::Bytes{'o', 'l', 'd'}));
    const auto fresh = fnd::AppFolders::documents() / "videos" / "joined.mp4";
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
    EXPECT_TRUE(composition->insertTimeRange({0, 1}, *missing, MediaType::Video, 0).has_value());
    const auto present = MediaAsset::open(part("a.mp4", "x"));
    EXPECT_TRUE(composition->insertTimeRange({0, 1}, *present, MediaType::Audio, 0).has_value());
    EXPECT_TRUE(composition->insertTimeRange({0, 11}, *present, MediaType::Video, 0).has_value());
    EXPECT_EQ(exportTo(composition, fnd::AppFolders::documents() / "videos" / "out.mp4"),
              MediaExportSession::Status::Failed);
}
