// The inside page's signal rows: links and banners, notes, the highlights head and the in-row
// video of a video banner.
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "match/SignalEntry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "tests/match/DetailPageFixture.h"
#include "video/InCellVideoPlayerView.h"

using detailtest::DetailPageTest;

namespace {

// The content text is also the tail of both the image address and the click address, so banners
// with different content differ in all three fields. Leaving out videoUrl gives the picture banner
// of these tests; passing one gives the banner that plays in its row.
KRTBannerContent bannerEntry(const std::string& content, const std::string& videoUrl = "") {
    KRTBannerContent banner;
    banner.img = "http://img.qvcdn.quorvex.test/ad-" + content + ".jpg";
    banner.content = content;
    banner.url = "http://ad.quorvex.test/" + content;
    banner.videoUrl = videoUrl;
    return banner;
}

// Puts a new slot object into the shared configuration instead of editing the old one, so whoever
// still holds the previous pointer keeps the previous banners. Set it before a build, because the
// rows take the banners the slot holds at that moment.
void setVideoSlot(std::vector<KRTBannerContent> banners) {
    auto slot = std::make_shared<KRTBannerItem>();
    slot->enable = true;
    slot->content = std::move(banners);
    AppConfig::sharedManager().bannerVideoZuqiuNeiye = slot;
}

// Looks at direct children and keeps their order, so an index into the result is the row number.
// Separators and note boxes drop out because the cast to a button fails for them.
std::vector<std::shared_ptr<ui::Button>> rowButtons(const ui::View& head) {
    std::vector<std::shared_ptr<ui::Button>> rows;
    for (const auto& child : head.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) rows.push_back(button);
    }
    return rows;
}

std::vector<std::string> rowTitles(const ui::View& head) {
    std::vector<std::string> titles;
    for (const auto& row : rowButtons(head)) titles.push_back(row->currentTitle().value_or(""));
    return titles;
}

// The first link has an image and a coloured channel name; the second has no image and mixes bold
// text with a line break. Together they cover picture rows and text-only rows.
const fnd::Json kTwoLinks = fnd::Json::parse(R"([
    {"name": "<span style=\"color:#e60012;\">高清体育一台</span>", "url": "http://live.example.quorvex.test/1",
     "img": "http://img.qvcdn.quorvex.test/1.jpg"},
    {"name": "直播：<strong>流畅</strong><br>备用", "url": "http://live.example.quorvex.test/2"}])");

class DetailSignalRowsTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    }
    // The 40 passed as height is where the rows start, which is why the first row is expected at y
    // 40. The last argument is false here; tests that need it true call creatSignalCellWithDict
    // themselves.
    double build(QVDetailViewController& page, const fnd::Json& links, const std::shared_ptr<ui::View>& head,
                 const fnd::Json& notes = fnd::Json::array()) {
        return page.creatSignalCellWithDict({{"dealArr", links}, {"infoArr", notes}, {"height", 40}}, head, false);
    }
};

}  // namespace

TEST_F(DetailSignalRowsTest, RowsFollowTheLinksThenTheSlotsBanners) {
    const struct {
        const char* name;
        ui::UserInterfaceIdiom idiom;
        double gap;
    } devices[] = {{"phone", ui::UserInterfaceIdiom::Phone, 12}, {"iPad", ui::UserInterfaceIdiom::Pad, 20}};
    for (const auto& device : devices) {
        ui::Device::currentDevice().setUserInterfaceIdiom(device.idiom);
        auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
        auto head = ui::View::create({0, 0, 320, 100});
        setVideoSlot({bannerEntry("广告一"), bannerEntry("广告二")});
        const double height = build(*page, kTwoLinks, head);
        EXPECT_EQ(rowTitles(*head),
                  (std::vector<std::string>{"高清体育一台", "直播：流畅\n备用", "广告一", "广告二"})) << device.name;
        // Two links plus two banners: the page keeps the banners in its own link list, which
        // matters for the rebuild below.
        EXPECT_EQ(page->listLinkArr.size(), 4u);
        const auto rows = rowButtons(*head);
        EXPECT_EQ(rows[0]->frame().origin.y, 40);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->frame().origin.y - rows[i - 1]->frame().maxY(), device.gap) << device.name << i;
        }
        // The height ends 10 points below the last row's gap; the head takes it.
        EXPECT_EQ(height, rows.back()->frame().maxY() + device.gap + 10) << device.name;
        EXPECT_EQ(head->frame().size.height, std::floor(height));

        // Built again after the slot changed: the links and the new banners, never the old ones.
        setVideoSlot({bannerEntry("新广告")});
        // The list handed back still holds the two old banners, so four entries go in and three
        // rows must come out. If the old banners were not dropped first, they would pile up with
        // every rebuild.
        build(*page, page->listLinkArr, head);
        EXPECT_EQ(rowTitles(*head), (std::vector<std::string>{"高清体育一台", "直播：流畅\n备用", "新广告"})) << device.name;
        EXPECT_EQ(head->subviews().size(), 6u) << "rows and separators only";
    }
}

// Banners that arrive while a signal list shows join its rows; on other pages the rows wait for
// their next build.
TEST_F(DetailSignalRowsTest, ArrivingBannersJoinTheShownSignalRows) {
    // The option and the flag the head was built with decide together. Option 4 rebuilds an
    // unflagged head and option 16 a flagged one; option 16 with an unflagged head, and option 8,
    // leave the rows alone.
    const struct {
        std::int64_t option;
        bool replays;
        bool rebuilt;
    } cases[] = {{4, false, true}, {16, true, true}, {16, false, false}, {8, false, false}};
    const fnd::Json arrived = fnd::Json::parse(R"([{"content": "新广告", "url": "http://ad.quorvex.test/new",
                                                    "img": "http://img.qvcdn.quorvex.test/new.jpg"}])");
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        page->currentOpention = c.option;
        auto head = ui::View::create({0, 0, 320, 100});
        // The slot is enabled but has no banners, so the first build shows just the two links and
        // a third row can come only from didGetBanner.
        setVideoSlot({});
        page->creatSignalCellWithDict({{"dealArr", kTwoLinks}, {"infoArr", fnd::Json::array()}, {"height", 40}}, head,
                                      c.replays);
        page->didGetBanner(arrived);
        const std::vector<std::string> links = {"高清体育一台", "直播：流畅\n备用"};
        auto expected = links;
        if (c.rebuilt) expected.push_back("新广告");
        EXPECT_EQ(rowTitles(*head), expected) << c.option << c.replays;
        // Storing and rebuilding are separate steps. With option 16 and no replay flag the rows
        // stay as they were, yet the slot already holds the new banner for the next build; with
        // option 8 this slot is not filled at all.
        EXPECT_EQ(AppConfig::sharedManager().bannerVideoZuqiuNeiye->content.size(), c.option == 8 ? 0u : 1u);
    }
}

TEST_F(DetailSignalRowsTest, AnEmptyListBuildsNothing) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
    auto head = ui::View::create({0, 0, 320, 100});
    setVideoSlot({bannerEntry("广告一")});
    // A banner and a note are both available here, yet without a link neither is laid out and the
    // height is 0, not the starting 40.
    EXPECT_EQ(build(*page, fnd::Json::array(), head, fnd::Json::array({{{"content", "说明"}}})), 0);
    EXPECT_TRUE(head->subviews().empty());
}

TEST_F(DetailSignalRowsTest, SpanTitlesAndNotes) {
    // The last case marks a limit of the title parsing: a span style without a closing semicolon
    // leaves the opening tag in the title as plain text, while the closing tag is still removed.
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"<span style=\"color:#e60012;\">高清体育一台</span>", "高清体育一台"},
        {"信号：<span style=\"color:#e60012;\">高清体育一台</span>", "信号：高清体育一台"},
        {"<strong>比赛</strong>集锦", "比赛集锦"},
        {"<span style=\"color:red\">无分号</span>", "<span style=\"color:red\">无分号"},
    };
    for (const auto& c : cases) EXPECT_EQ(signal_entry::rowButtonTitle(c.name), c.title) << c.name;

    auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
    auto head = ui::View::create({0, 0, 320, 100});
    build(*page, kTwoLinks, head, fnd::Json::array({{{"content", "说明一<br>说明二"}}}));
    const auto rows = rowButtons(*head);
    // The span's channel name is shown in the span's colour.
    const auto label = std::dynamic_pointer_cast<ui::MarkupLabel>(rows[0]->viewWithTag(321));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->plainText(), "高清体育一台");
    EXPECT_EQ(label->markupText().pieces().front().style.color, gfx::Color::fromHex(0xe60012));
    // A picture row holds its thumbnail (80 wide) and play mark; a text-only row does not.
    const auto thumbnail = rows[0]->viewWithTag(100);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->frame().size.width, 80);
    // Thumbnails are tagged 100 plus the row index, so 101 would belong to the second row, whose
    // link has no image.
    EXPECT_FALSE(rows[1]->viewWithTag(101));
    // The note sits in its grey box under the rows.
    const auto box = head->subviews().back();
    // Tag 321 marks the title label inside a row as well as the note label, so the search has to
    // start from the box and not from the head.
    const auto note = std::dynamic_pointer_cast<ui::MarkupLabel>(box->viewWithTag(321));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->plainText(), "说明一\n说明二");
    EXPECT_GT(box->frame().origin.y, rows.back()->frame().maxY());

    // Built again with a banner more: the note moves below the new last row, and only it shows.
    setVideoSlot({bannerEntry("新广告")});
    build(*page, page->listLinkArr, head, fnd::Json::array({{{"content", "说明一<br>说明二"}}}));
    std::size_t boxes = 0;
    for (const auto& child : head->subviews()) {
        // Rows can answer to tag 321 too, so buttons are left out and the count covers note boxes
        // alone.
        if (child->viewWithTag(321) && !std::dynamic_pointer_cast<ui::Button>(child)) ++boxes;
    }
    EXPECT_EQ(boxes, 1u);
    EXPECT_GT(head->subviews().back()->frame().origin.y, rowButtons(*head).back()->frame().maxY());
}

TEST_F(DetailSignalRowsTest, TheHighlightsHeadShowsItsTitleAndTimeWithoutThisYear) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
    const std::string year = fnd::formatDate(fnd::Date::now(), "yyyy");
    page->createVideoSignalWithDict({{"title", "青山联 2:1 白河队"}, {"match_title", "集锦：青山联胜"},
                                     {"createtime", year + "-12-13 21:40"}, {"match_time", "19:30"},
                                     {"channel", kTwoLinks}, {"link", fnd::Json::array()}});
    EXPECT_EQ(page->stitle, "青山联 2:1 白河队");
    EXPECT_EQ(page->neiyeHeadTitle, "集锦：青山联胜");
    EXPECT_EQ(page->matchFormatDate, year + "-12-13");
    EXPECT_EQ(page->listLinkArr.size(), 2u);
    // A time in the current year loses the year and the dash after it; the 2001 time on the next
    // line is shown in full.
    EXPECT_EQ(page->neiyeTimeLine({{"createtime", year + "-12-13 21:40"}}), "12-13 21:40");
    EXPECT_EQ(page->neiyeTimeLine({{"createtime", "2001-12-13 21:40"}}), "2001-12-13 21:40");
    page->viewCtrlType = QVDetailViewController::kNews;
    // On a news page the source follows the time after a space. With a null time nothing stands
    // before that space, so the line begins with it.
    EXPECT_EQ(page->neiyeTimeLine({{"createtime", nullptr}, {"from_name", "青山日报"}}), " 青山日报");
}

TEST_F(DetailSignalRowsTest, AVideoBannerPlaysInItsRow) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
    auto head = ui::View::create({0, 0, 320, 100});
    setVideoSlot({bannerEntry("视频广告", "http://ad.quorvex.test/v.mp4"), bannerEntry("图片广告")});
    build(*page, kTwoLinks, head);
    const auto rows = rowButtons(*head);
    ASSERT_EQ(rows.size(), 4u);
    const auto videoThumbnail = rows[2]->viewWithTag(102);
    ASSERT_TRUE(videoThumbnail);
    EXPECT_EQ(videoThumbnail->frame().size.width, 190);
    EXPECT_EQ(rows[3]->viewWithTag(103)->frame().size.width, 80);
    // A picture banner's thumbnail takes no touches of its own, unlike the video's, which is
    // tapped to start the player.
    EXPECT_FALSE(rows[3]->viewWithTag(103)->isUserInteractionEnabled());

    window->addSubview(head);
    window->tap(videoThumbnail);
    ASSERT_TRUE(page->player);
    EXPECT_EQ(page->player->videoURL(), "http://ad.quorvex.test/v.mp4");
    EXPECT_EQ(page->player->superview(), rows[2]);
    EXPECT_EQ(videoThumbnail->alpha(), 0);
    // Keeps the player alive past the end of the video: the page drops its own pointer, and the
    // destroyed state could not be read without this one.
    const auto playing = page->player;
    playing->playDidEnd();
    EXPECT_FALSE(page->player);
    EXPECT_TRUE(playing->isDestroyed());
    EXPECT_EQ(videoThumbnail->alpha(), 1);
    fnd::RunLoop::main().advance(1);
}

TEST_F(DetailSignalRowsTest, EachHeadsVideoBannerPlaysItsOwnVideo) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/zuqiu/v/1.htm");
    auto replayHead = ui::View::create({0, 0, 320, 100});
    auto highlightsHead = ui::View::create({0, 0, 320, 100});
    // The third link moves this head's video banner to row 3 with tag 103, while the highlights
    // head has it in row 2 with tag 102. Both heads belong to one page, so a page that remembered
    // just the last build would start the wrong video.
    fnd::Json threeLinks = kTwoLinks;
    threeLinks.push_back({{"name", "录像三"}, {"url", "http://live.example.quorvex.test/3"}});
    setVideoSlot({bannerEntry("录像广告", "http://ad.quorvex.test/replay.mp4")});
    page->creatSignalCellWithDict({{"dealArr", threeLinks}, {"infoArr", fnd::Json::array()}, {"height", 40}}, replayHead,
                                  true);
    setVideoSlot({bannerEntry("集锦广告", "http://ad.quorvex.test/highlights.mp4")});
    build(*page, kTwoLinks, highlightsHead);
    const struct {
        std::shared_ptr<ui::View> head;
        long thumbnailTag;
        const char* video;
    } cases[] = {{replayHead, 103, "http://ad.quorvex.test/replay.mp4"},
                 {highlightsHead, 102, "http://ad.quorvex.test/highlights.mp4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        const auto rows = rowButtons(*c.head);
        ASSERT_GT(rows.size(), static_cast<std::size_t>(c.thumbnailTag - 100));
        const auto thumbnail = rows[static_cast<std::size_t>(c.thumbnailTag - 100)]->viewWithTag(c.thumbnailTag);
        ASSERT_TRUE(thumbnail);
        window->addSubview(c.head);
        window->tap(thumbnail);
        ASSERT_TRUE(page->player);
        EXPECT_EQ(page->player->videoURL(), c.video);
        // Ends playback so that the next head starts without a player and the check on
        // page->player cannot pass on an old one.
        page->player->playDidEnd();
        c.head->removeFromSuperview();
    }
    fnd::RunLoop::main().advance(1);
}
