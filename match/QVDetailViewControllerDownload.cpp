// Download of one of the item's videos: the sheet of downloadable signal links, the address
// resolver and the download queue.
#include "match/QVDetailViewController.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "match/DetailChoiceHandlers.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/Analytics.h"
#include "video/ChannelDownItem.h"
#include "video/DownManager.h"
#include "web/RouterHosts.h"

namespace {

// One line of the download sheet: the resolver and the link's name as the list has it.
struct DownloadChoice {
    // Shared because the sheet's handler, the page and the running lookup each need to reach the
    // same resolver.
    std::shared_ptr<ChannelDownItem> item;
    std::string name;
};

// Builds a resolver for each link that can be offered, in list order. Anything but an array gives
// no choices, and entries that are not objects are skipped.
std::vector<DownloadChoice> downloadChoices(const fnd::Json& links) {
    std::vector<DownloadChoice> choices;
    const std::string ownDomain = RouterHosts::ownDomain();
    if (!links.is_array()) return choices;
    for (const auto& link : links) {
        if (!link.is_object()) continue;
        const std::string name = stripNullWithString(link.value("name", fnd::Json()));
        const std::string url = stripNullWithString(link.value("url", fnd::Json()));
        // Pages of the service's own site are not videos to keep.
        if (!ownDomain.empty() && fnd::contains(url, ownDomain)) continue;
        auto item = std::make_shared<ChannelDownItem>();
        item->setItemTitle(name);
        item->setItemLinkURL(url);
        choices.push_back({std::move(item), name});
    }
    return choices;
}

}  // namespace

// The titles and the choices are built in the same order, so a button's position in the sheet
// leads back to its choice.
void QVDetailViewController::downEvent(const std::shared_ptr<ui::Button>& /*sender*/) {
    kit::Analytics::shared().event("neiye_down");
    auto choices = downloadChoices(currentLinkList());
    if (choices.empty()) {
        showPageToast("无下载地址信息");
        return;
    }
    std::vector<std::string> titles;
    for (const auto& choice : choices) titles.push_back(choice.name);
    // The sheet's answer owns the choices until the sheet closes; it holds the page weakly.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The choices are moved into the handler and must not be used after this statement; the titles
    // were copied out beforehand for the sheet.
    pageSheetHandler = std::make_shared<DetailSheetAnswer>(
        [weakSelf, choices = std::move(choices)](ui::ActionSheet& sheet, long index) {
            const auto self = weakSelf.lock();
            const long first = sheet.firstOtherButtonIndex();
            // Button indexes are shifted by the first link's index. With first at 1 and three
            // choices, indexes 1 to 3 pick choices 0 to 2, while 0 and 4 are ignored. The lower
            // bound is checked before the cast, as a negative difference would turn into a huge
            // unsigned number.
            if (!self || index < first || static_cast<std::size_t>(index - first) >= choices.size()) return;
            const auto& choice = choices[static_cast<std::size_t>(index - first)];
            self->startDownloadOfChoice(choice.item, choice.name);
        });
    auto sheet = ui::ActionSheet::create("选择要您下载的视频", pageSheetHandler, std::string("取消"), std::nullopt, titles);
    sheet->showInView(view());
}

void QVDetailViewController::startDownloadOfChoice(const std::shared_ptr<ChannelDownItem>& choice,
                                                   const std::string& name) {
    if (!choice) return;
    // The page address alone would be the same for several links of one item, so the link's name
    // is added. The queue stores the download under this key and the check below looks for the
    // same one.
    const std::string identity = fnd::stringWithFormat("%@-%@", currentNeiyeURL(), name);
    auto& manager = DownManager::sharedDownloadManager();
    // A known key starts nothing new. The state then chooses between the message for a finished
    // download and the one for a running one.
    if (manager.containVideoDownURL(identity)) {
        showPageToast(manager.videoDownStateWithURL(identity) ? "该已下载过了\n可以去我的视频下载列表中观看"
                                                              : "该视频正在下载中");
        return;
    }
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // The callback holds the resolver weakly, because the resolver itself stores that callback and
    // a strong pointer would keep it alive forever. This member keeps it alive instead, until a
    // later download replaces it.
    channelGetVideoDownPathItem = choice;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ChannelDownItem> weakChoice = choice;
    choice->setItemVideoGeted([weakSelf, weakChoice, identity, name](bool success) {
        const auto self = weakSelf.lock();
        const auto item = weakChoice.lock();
        if (!self) return;
        // Comes before the success test so that the waiting sign goes away on failure as well.
        Common::hideWaitingOnViewControl(self);
        if (!success || !item) {
            self->showPageToast("没有获取到下载的地址");
            return;
        }
        auto& queue = DownManager::sharedDownloadManager();
        // Playlists and plain files go to different queue calls whose arguments differ in order:
        // the playlist call takes the address first, the file call the name.
        if (item->itemVideoType == "m3u8") {
            queue.m3u8VideoDataDownLoadWithURL(item->itemDownURL, name, identity);
        } else {
            queue.downVideoWithPath(name, item->itemDownURL, identity, Common::getTimeIdentify(), item->itemVideoType);
        }
    });
    // Started last, so the callback is in place however quickly the answer comes.
    choice->getItemDownURLBackGroundOnView(view());
}
