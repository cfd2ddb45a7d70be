#include "PictureChannel/KRTPhotoBrowser.h"

KRTPhotoBrowser& KRTPhotoBrowser::sharedInstance() {
    static KRTPhotoBrowser browser;
    return browser;
}

void KRTPhotoBrowser::showImageWithUrl(const std::string& url) { shownUrl_ = url; }

void KRTPhotoBrowser::showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& /*animatedFromView*/,
                                       long /*showIndex*/) {
    shownUrl_ = url;
}

void KRTPhotoBrowser::showImagesWithUrls(const std::vector<std::string>& urls,
                                         const std::shared_ptr<ui::View>& animatedFromView, long showIndex) {
    shownUrls_ = urls;
    shownIndex_ = showIndex;
    shownFromView_ = animatedFromView;
}
