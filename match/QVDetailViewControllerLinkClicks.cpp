// The inside page's link clicks and its in-page player: the least the signals need until link
// playback is built.
#include "match/QVDetailViewController.h"

#include "core/StripNulls.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "video/InCellVideoPlayerView.h"
#include "web/WebViewController.h"

void QVDetailViewController::linkClickEvent(const std::shared_ptr<ui::Button>& sender, bool isLiveBtn) {
    // Live taps come from the channel sheet, which lists the rule's copy of the live links.
    const fnd::Json& list = isLiveBtn ? liveSheetLinkArr : currentLinkList();
    if (!sender || !list.is_array() || sender->tag() < 0 || static_cast<std::size_t>(sender->tag()) >= list.size()) return;
    const fnd::Json& entry = list[static_cast<std::size_t>(sender->tag())];
    const std::string url = entry.is_object() ? stripNullWithString(entry.value("url", fnd::Json())) : std::string();
    if (url.empty()) return;
    auto web = ui::ViewController::create<WebViewController>();
    web->data = url;
    isPushing = true;
    if (const auto navigation = navigationController()) navigation->pushViewController(web, true);
}

void QVDetailViewController::videoPathWithDic(const fnd::Json& /*dic*/, const fnd::Json& /*downPathArr*/,
                                              const std::string& /*originURL*/) {
    // Plays the source-list answer; built with link playback.
}

std::string QVDetailViewController::getChannelLabel() const { return neiyeLabels; }

void QVDetailViewController::destroyPlayer() {
    if (!player) return;
    player->destroyPlayer();
    player.reset();
}
