// Share and favourite of the item shown on the inside page.
#include "match/QVDetailViewController.h"

#include "comments/InputTextView.h"
#include "core/AppConfig.h"
#include "news/CollectFile.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Image.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/render/Render.h"
#include "web/QVUMengShareManager.h"
#include "web/ShareAuthor.h"

namespace {

// Any kind other than news or live falls to the video list. The favourite check and the toggle
// both take their key from here, so they look in the same list.
const char* collectListKeyForKind(std::int32_t kind) {
    if (kind == QVDetailViewController::kNews) return collect_file::kNewsListKey;
    if (kind == QVDetailViewController::kLive) return collect_file::kLiveListKey;
    return collect_file::kVideoListKey;
}

}  // namespace

// Turns the phone address into the shared one. With urlHtm "php", a page that is not news goes
// from "/m/ios/nba/5.php" to "/nba/5.htm", while a news page goes from "/m/ios/a/5.php" to
// "/m/web/a/5.htm".
std::string QVDetailViewController::shareItemURL() const {
    std::string address = shareCurrentURL;
    // The web edition of a page lives beside its phone edition on the same host.
    if (viewCtrlType == kNews) address = fnd::replaceAll(address, "/ios/", "/web/");
    else address = fnd::replaceAll(address, "m/ios/", "");
    const std::string& htm = AppConfig::sharedManager().urlHtm;
    // The empty check matters: with no suffix the pattern would be a bare "." and the dots of the
    // host name would be replaced too.
    if (!htm.empty()) address = fnd::replaceAll(address, "." + htm, ".htm");
    return address;
}

void QVDetailViewController::shareEvent() {
    if (inputBox && inputBox->textView) inputBox->textView->resignFirstResponder();
    kit::Analytics::shared().event("neiye_share");
    const std::string text = fnd::replaceAll(fnd::replaceAll(stitle, "<b>", ""), "</b>", "");
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(QVShareImage(thumbnail), std::nullopt, text,
                                                                      shareAuthorForFileName(filename),
                                                                      shareItemURL());
}

// Both title fields carry stitle and "pingLun" carries filename, the same pair the other favourite
// methods use to identify the item. "luxiangURL" is left out when empty, so a reader of the record
// must allow for its absence.
fnd::Json QVDetailViewController::collectRecord() const {
    fnd::Json record = {{"url", shareCurrentURL}, {"title", stitle},        {"pingLun", filename},
                        {"stitle", stitle},       {"labels", getChannelLabel()}};
    if (!neiyeUrlOverLuxiang.empty()) record["luxiangURL"] = neiyeUrlOverLuxiang;
    record["matchID"] = matchID;
    return record;
}

std::optional<fnd::Json> QVDetailViewController::collectArrayWeatherContainTitleWith(const fnd::Json& list) const {
    return collect_file::findRecord(list, {stitle, filename});
}

bool QVDetailViewController::haveCollectThisMessage() {
    return collect_file::containsItem(collectListKeyForKind(viewCtrlType), {stitle, filename});
}

void QVDetailViewController::collectEvent() {
    kit::Analytics::shared().event("neiye_collect");
    // The flag and the toast follow what was done to the file, not the flag's earlier value.
    const auto done = collect_file::toggleItem(collectListKeyForKind(viewCtrlType), {stitle, filename}, collectRecord());
    // Leaves before thisMessCollected is touched, so after a failure the flag still shows the
    // earlier state.
    if (done == collect_file::ToggleResult::Failed) {
        showPageToast(fnd::stringWithFormat("%@\n收藏失败", stitle));
        return;
    }
    thisMessCollected = done == collect_file::ToggleResult::Added;
    showPageToast(fnd::stringWithFormat(thisMessCollected ? "%@\n收藏成功" : "%@\n取消成功", stitle));
}

// Takes 60 more above the frame and keeps its lower edge: a frame at y 200 with height 300 is
// cropped from y 140 with height 360, and both end at 500.
gfx::Image QVDetailViewController::sheetImageInFrame(const gfx::Rect& frame) {
    const gfx::Image whole = ui::renderToImage(view(), 2);
    return whole.croppedTo({frame.origin.x, frame.origin.y - 60, frame.size.width, frame.size.height + 60});
}
