// The inside page's link clicks and pictures opened from its rows.
#include "match/QVDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "video/InCellVideoPlayerView.h"

void QVDetailViewController::clickLinkToOpenNeiyeChannelWithURL(const std::string& /*url*/) {
    // Opens an inside-page link (native screen, web page or player); built with the link clicks.
}

void QVDetailViewController::clickImageVPopToFullScreenViewWithImageList(
    const std::vector<std::string>& imageList, const std::vector<std::shared_ptr<ui::View>>& clickImageV) {
    if (imageList.empty()) return;
    KRTPhotoBrowser::sharedInstance().showImageWithUrl(imageList.front(), clickImageV.empty() ? nullptr : clickImageV.front(), 0);
}

void QVDetailViewController::pausePlay() {
    if (player && player->isPlaying()) player->pausePlay();
}
