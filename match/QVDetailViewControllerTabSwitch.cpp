// The inside page's tab switch: page options, the page made current after a change, and the
// comment input bar.
#include "match/QVDetailViewController.h"

#include "core/AppConfig.h"
#include "platform/foundation/text/StringFunctions.h"

void QVDetailViewController::currentDefaultSegmentOpention() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : std::string();
    const auto& config = AppConfig::sharedManager();
    if (fnd::contains(title, "评论")) currentOpention = fnd::contains(filename, "-luxiang") ? 1024 : 2048;
    else if (title == "数据") currentOpention = 64;
    else if (title == "战报") currentOpention = 8;
    else if (title == "竞猜") currentOpention = 256;
    else if (title == "首发") currentOpention = 128;
    else if (title == "录像") currentOpention = 16;
    else if (title == "直播") currentOpention = isNBALiveTextShow() ? 4096 : 2;
    else if (title == "新闻") currentOpention = 8;
    else if (title == "视频" || title == "集锦") currentOpention = 4;
    else if (!config.caipiaoTitle.empty() && title == config.caipiaoTitle) currentOpention = 8192;
    else currentOpention = 4;
}

void QVDetailViewController::scrollEndUpdateTable() {
    // The page showing becomes current; loading its data on a first visit is built with the tab switch.
    if (!switchBtn) return;
    if (const auto shown = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(switchBtn->selectIndex - 1))) {
        pullV = shown;
    }
    currentDefaultSegmentOpention();
}

bool QVDetailViewController::isNewInsidePages() const {
    return std::atoll(matchID.c_str()) == 0 && (viewCtrlType == kVideo || viewCtrlType == kNews);
}

void QVDetailViewController::adjustInputTextVFrameWithPullView(const std::shared_ptr<ui::TableView>& /*table*/) {
    // Places the comment input box for the page; built with the input bar.
}
