// The parts page of a multi-part video on real files: each part's kind taken from its address,
// its size, and playing its file in the rotating player.

#include "video/DownDetailVController.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/video/RootStackTest.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/DownItemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Part {
    const char* title;
    const char* fileName;
    const char* address;
    // The file written under Documents/videos ("" writes none) and its length.
    const char* storedAs;
    std::size_t bytes;
    // What the row and the player show.
    const char* rowTitle;
    const char* sizeText;
    const char* playedFile;
};

const Part kParts[] = {
    {"决赛_片段1", "20261214093000_01", "http://vod.quorvex.test/parts/a.flv?start=0", "20261214093000_01.flv",
     3 * 1048576 / 2, "决赛_片段1-flv", "视频大小: 1.50M", "20261214093000_01.flv"},
    // No kind in the address: the file name keeps its dot and the title ends with the hyphen.
    {"决赛_片段2", "20261214093000_02", "http://vod.quorvex.test/parts/play?id=2", "20261214093000_02.", 1048576,
     "决赛_片段2-", "视频大小: 1.00M", "20261214093000_02."},
    {"决赛_片段3", "20261214093000_03", "http://vod.quorvex.test/parts/c.mp4", "", 0, "决赛_片段3-mp4",
     "视频大小: 0.00M", "20261214093000_03.mp4"},
};

class DownPartsPageTest : public RootStackTest {
protected:
    void SetUp() override {
        RootStackTest::SetUp();
        const auto videos = fnd::AppFolders::documents() / "videos";
        std::filesystem::create_directories(videos);
        std::vector<std::shared_ptr<DownItemInfo>> group;
        for (const auto& part : kParts) {
            if (*part.storedAs) std::ofstream(videos / part.storedAs, std::ios::binary) << std::string(part.bytes, 'v');
            // The stored kind is the joined video's, never a part's own: the page does not read it.
            group.push_back(DownItemInfo::create(part.title, part.fileName, part.address, part.fileName, false,
                                                 DownStateFinished, fnd::Json("录像的视频暂不处理")));
        }
        page = ui::ViewController::create<DownDetailVController>();
        page->setTableViewShowData(group);
        push(page);
        page->tableV->layoutIfNeeded();
    }

    std::shared_ptr<DownDetailVController> page;
};

}  // namespace

TEST_F(DownPartsPageTest, EachRowNamesThePartWithTheKindOfItsAddressAndItsFileSize) {
    EXPECT_EQ(page->title(), "视频片段");
    EXPECT_EQ(page->tableV->rowHeight(), 80);
    ASSERT_EQ(page->tableV->numberOfRowsInSection(0), 3);
    for (long row = 0; row < 3; ++row) {
        const auto& part = kParts[row];
        SCOPED_TRACE(part.rowTitle);
        const auto cell = page->tableV->cellForRowAtIndexPath(ui::IndexPath{0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), part.rowTitle);
        EXPECT_EQ(cell->textLabel()->numberOfLines(), 0);
        EXPECT_EQ(cell->detailTextLabel()->text(), part.sizeText);
    }
}

TEST_F(DownPartsPageTest, ATapPlaysThePartsFileInTheRotatingPlayerUntilItEnds) {
    for (long row = 0; row < 3; ++row) {
        const auto& part = kParts[row];
        SCOPED_TRACE(part.rowTitle);
        page->tableViewDidSelectRowAtIndexPath(*page->tableV, ui::IndexPath{0, row});
        advance(0.5);
        const auto player = 
            std::dynamic_pointer_cast<DirectionMPMoviePlayerViewController>(app->rootNAVC->presentedViewController());
        ASSERT_TRUE(player);
        const auto& movie = player->moviePlayer();
        EXPECT_EQ(movie->contentURL(), (fnd::AppFolders::documents() / "videos" / part.playedFile).string());
        EXPECT_EQ(movie->movieSourceType(), svc::MovieSourceType::File);
        EXPECT_EQ(movie->scalingMode(), svc::MovieScalingMode::AspectFill);
        movie->finishPlaybackForTesting(svc::MovieFinishReason::PlaybackEnded);
        EXPECT_EQ(movie->playbackState(), svc::MoviePlaybackState::Stopped);
        app->rootNAVC->dismissViewControllerAnimated(false);
        advance(0.5);
        EXPECT_FALSE(app->rootNAVC->presentedViewController());
    }
}
