// Share, favourites and downloads of the inside page's item.
#include "core/AppConfig.h"
#include "core/Common.h"
#include "news/CollectFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/hud/Toast.h"
#include "tests/match/DetailPageFixture.h"
#include "video/ChannelDownItem.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"
#include "web/ShareAuthor.h"

#include <algorithm>

using detailtest::DetailPageTest;
using detailtest::toastText;

namespace {

// Reads the file anew on each call and returns a copy, so a test must call it again after a
// change. A missing file or key gives an empty array, which lets callers check size without a
// special case.
fnd::Json favourites(const char* listKey) {
    const auto file = Common::plistReadDicFormFile(collect_file::kFileName);
    if (!file || !file->contains(listKey)) return fnd::Json::array();
    return (*file)[listKey];
}

}  // namespace

// A news address goes from /news/ios/ to /news/web/, while live and video addresses lose their
// /m/ios part. For all three the configured ending htm5 becomes htm, and a query such as ?key=1 is
// kept.
TEST_F(DetailPageTest, ShareAddressesFollowThePageKind) {
    AppConfig::sharedManager().urlHtm = "htm5";
    const struct {
        std::int32_t kind;
        std::string address;
        std::string shared;
    } cases[] = {
        {QVDetailViewController::kNews, "http://www.qv.quorvex.test/news/ios/2026/12/a.htm5?key=1",
         "http://www.qv.quorvex.test/news/web/2026/12/a.htm?key=1"},
        {QVDetailViewController::kLive, "http://www.qv.quorvex.test/m/ios/quorvex/qv-77.htm5?key=1",
         "http://www.qv.quorvex.test/quorvex/qv-77.htm?key=1"},
        {QVDetailViewController::kVideo, "http://www.qv.quorvex.test/m/ios/tiyu/v/1.htm5",
         "http://www.qv.quorvex.test/tiyu/v/1.htm"},
    };
    for (const auto& c : cases) {
        // The three kinds load the same link, so the result can only come from the kind and the
        // address set below.
        auto page = loadedPage(c.kind, "/tiyu/v/1.htm");
        page->shareCurrentURL = c.address;
        EXPECT_EQ(page->shareItemURL(), c.shared) << c.kind;
    }
}

// The title is shared without its tags, and the shared address is the web form of the page's own.
TEST_F(DetailPageTest, ShareHandsTheBareTitleTheAuthorAndTheAddress) {
    auto page = loadedPage(QVDetailViewController::kNews, "/nba/2026/a-b-c.htm");
    page->stitle = "<b>火箭</b>大胜";
    page->shareCurrentURL = "http://www.qv.quorvex.test/news/ios/a.htm";
    page->thumbnail = "http://img.qvcdn.quorvex.test/a.jpg";
    page->shareEvent();
    // Sharing goes through a choice of platform. This call makes that choice, and the recorded
    // share is read only after it.
    ASSERT_TRUE(kit::ShareService::shared().selectPlatformForTesting(kit::kSharePlatformWeChatSession));
    ASSERT_EQ(kit::ShareService::shared().shareCalls().size(), 1u);
    // std::get throws if the message holds another kind of object, so this also checks that a web
    // page was shared.
    const auto& object = std::get<kit::ShareWebPageObject>(kit::ShareService::shared().shareCalls().front().message.object);
    EXPECT_EQ(object.title, "火箭大胜");
    // The text is built from the author found for the folder /nba/ in the page's link, the bare
    // title, and the address on a line of its own.
    EXPECT_EQ(object.descr, "来自 " + shareAuthorForFileName("/nba/") + " 火箭大胜\nhttp://www.qv.quorvex.test/news/web/a.htm");
    EXPECT_EQ(object.webpageUrl, "http://www.qv.quorvex.test/news/web/a.htm");
    fnd::RunLoop::main().advance(5);
}

// One call both adds and removes. Which of the two happens depends on whether the file holds a
// record for this item.
TEST_F(DetailPageTest, FavouritesAreWrittenAndRemovedByWhatIsInTheFile) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    page->stitle = "青山联 vs 白河队";
    page->matchID = "77";
    page->neiyeLabels = "足球";
    page->shareCurrentURL = "http://www.qv.quorvex.test/quorvex/qv-77.htm?key=1";

    page->collectEvent();
    EXPECT_TRUE(page->thisMessCollected);
    EXPECT_EQ(toastText(*page->view()), "青山联 vs 白河队\n收藏成功");
    // Lets the toast go, so the next text read belongs to the next action.
    fnd::RunLoop::main().advance(5);
    auto list = favourites(collect_file::kLiveListKey);
    ASSERT_EQ(list.size(), 1u);
    // pingLun holds the page's link and tells items apart. url is the address as set, query
    // included.
    EXPECT_EQ(list[0], (fnd::Json{{"url", page->shareCurrentURL}, {"title", "青山联 vs 白河队"},
                                  {"pingLun", "/quorvex/2026/qv-77.htm"}, {"stitle", "青山联 vs 白河队"},
                                  {"labels", "足球"}, {"matchID", "77"}}));
    EXPECT_TRUE(page->haveCollectThisMessage());

    // Another item of the same title keeps its own record.
    auto other = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-78.htm");
    // The same title on another link, qv-78 and not qv-77.
    other->stitle = page->stitle;
    EXPECT_FALSE(other->haveCollectThisMessage());
    other->collectEvent();
    EXPECT_EQ(favourites(collect_file::kLiveListKey).size(), 2u);
    fnd::RunLoop::main().advance(5);

    // A stale flag does not decide: the file does.
    page->thisMessCollected = false;
    page->collectEvent();
    EXPECT_FALSE(page->thisMessCollected);
    EXPECT_EQ(toastText(*page->view()), "青山联 vs 白河队\n取消成功");
    // Read again because the earlier list was a copy. The record left is qv-78, so the removal
    // went by link and did not take both records of that title.
    list = favourites(collect_file::kLiveListKey);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["pingLun"], "/quorvex/2026/qv-78.htm");
    fnd::RunLoop::main().advance(5);
}

// A record without pingLun cannot be matched by link, so the title decides, both for finding and
// for removing it.
TEST_F(DetailPageTest, AFavouriteWithoutAFileNameIsTheItemsByTitle) {
    // Writes the file directly with only title and url.
    Common::plistWriteDicToFile({{collect_file::kNewsListKey, fnd::Json::array({{{"title", "旧新闻"}, {"url", "u"}}})}},
                                collect_file::kFileName);
    auto page = loadedPage(QVDetailViewController::kNews, "/news/2026/12-1-2.htm");
    page->stitle = "旧新闻";
    EXPECT_TRUE(page->haveCollectThisMessage());
    EXPECT_TRUE(page->collectArrayWeatherContainTitleWith(favourites(collect_file::kNewsListKey)));
    page->thisMessCollected = true;
    page->collectEvent();
    EXPECT_TRUE(favourites(collect_file::kNewsListKey).empty());
    EXPECT_EQ(toastText(*page->view()), "旧新闻\n取消成功");
    fnd::RunLoop::main().advance(5);
    // A replay address is kept with the record.
    page->neiyeUrlOverLuxiang = "http://www.qv.quorvex.test/luxiang/1.htm";
    // The list is empty again, so this call adds, and the new record carries the replay address as
    // luxiangURL.
    page->collectEvent();
    EXPECT_EQ(favourites(collect_file::kNewsListKey)[0]["luxiangURL"], page->neiyeUrlOverLuxiang);
    fnd::RunLoop::main().advance(5);
}

// A tap on a link has three outcomes: a finished or waiting download only gives a message, a
// failed resolve reports that no address was found, and a successful one puts the item in the
// queue.
TEST_F(DetailPageTest, DownloadsListOnlyOutsideLinksAndFollowTheQueue) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/tiyu/v/1.htm");
    window->addSubview(page->view());
    // No links are set yet, so there is a toast and no sheet.
    page->downEvent(nullptr);
    EXPECT_EQ(toastText(*page->view()), "无下载地址信息");
    fnd::RunLoop::main().advance(5);

    // The first entry points to the site itself and is left out of the sheet; the other four are
    // offered in this order.
    page->listLinkArr = fnd::Json::parse(R"([
        {"name": "站内", "url": "http://www.qv.quorvex.test/tiyu/v/2.htm"},
        {"name": "高清", "url": "http://video.example.quorvex.test/a.mp4"},
        {"name": "直播流", "url": "http://video.example.quorvex.test/b.m3u8"},
        {"name": "已下载", "url": "http://video.example.quorvex.test/c.mp4"},
        {"name": "下载中", "url": "http://video.example.quorvex.test/d.mp4"}])");
    // A download is identified by the page address, a dash and the link's name, so both the
    // records written below and the queue check at the end use this base.
    const std::string base = page->currentNeiyeURL();
    Common::plistWriteArrToFile(fnd::Json::array({{{"downID", base + "-已下载"}, {"downState", "down_finish"}},
                                                  {{"downID", base + "-下载中"}, {"downState", "down_waiting"}}}),
                                "downInfo.plist");
    const struct {
        std::string choice;
        std::optional<bool> resolved;  // none: no resolver is started
        std::string type;
        std::string toast;  // "": the queue's own confirmation
    } cases[] = {
        {"已下载", std::nullopt, "", "该已下载过了\n可以去我的视频下载列表中观看"},
        {"下载中", std::nullopt, "", "该视频正在下载中"},
        {"高清", false, "", "没有获取到下载的地址"},
        {"高清", true, "mp4", ""},
        {"直播流", true, "m3u8", ""},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so a resolver found after the tap was started by that tap.
        page->channelGetVideoDownPathItem.reset();
        page->downEvent(nullptr);
        const auto sheet = ui::ActionSheet::topSheet();
        ASSERT_TRUE(sheet) << c.choice;
        EXPECT_EQ(sheet->title(), "选择要您下载的视频");
        std::vector<std::string> titles;
        for (long i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
        EXPECT_EQ(titles, (std::vector<std::string>{"高清", "直播流", "已下载", "下载中", "取消"}));
        ASSERT_TRUE(sheet->tapButtonWithTitle(c.choice));
        // Holding a copy keeps the resolver alive during its own callback, even if the page lets
        // go of it there.
        const auto resolver = page->channelGetVideoDownPathItem;
        if (!c.resolved) {
            EXPECT_FALSE(resolver) << c.choice;
        } else {
            ASSERT_TRUE(resolver && resolver->isResolving()) << c.choice;
            // The test plays the resolver's part. Address and type are filled in before
            // itemVideoGeted reports the outcome, since the page can use them from then on.
            resolver->itemDownURL = "http://video.example.quorvex.test/real." + c.type;
            resolver->itemVideoType = c.type;
            resolver->itemVideoGeted(*c.resolved);
            // The waiting sign must be gone after a failure as well as after a success.
            EXPECT_FALSE(Common::isWaitingAnimating(page));
        }
        if (!c.toast.empty()) EXPECT_EQ(toastText(*page->view()), c.toast) << c.choice;
        fnd::RunLoop::main().advance(5);
    }
    const auto& queue = DownManager::sharedDownloadManager().getCurrentDownList();
    std::vector<std::string> identities;
    for (const auto& record : queue) identities.push_back(record->itemVideoID);
    // These are the two links that were resolved. The check looks for their identities and does
    // not depend on order or on what else is queued.
    for (const std::string name : {"-高清", "-直播流"}) {
        EXPECT_NE(std::find(identities.begin(), identities.end(), base + name), identities.end()) << name;
    }
    // The manager is shared, so its stored list is cleaned for the tests that follow.
    DownManager::sharedDownloadManager().cleanPlistFile();
}
