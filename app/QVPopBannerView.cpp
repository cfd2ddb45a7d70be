#include "app/QVPopBannerView.h"

#include "app/KRTBannerContent.h"

namespace {
struct PopBannerRecord {
    std::shared_ptr<const KRTBannerContent> banner;
    std::function<void()> tapAction;
};
PopBannerRecord& popBannerRecord() {
    static PopBannerRecord record;
    return record;
}
}  // namespace

void QVPopBannerView::popWithBanner(const KRTBannerContent& banner, std::function<void()> tapAction) {
    popBannerRecord() = {std::make_shared<const KRTBannerContent>(banner), std::move(tapAction)};
}

std::shared_ptr<const KRTBannerContent> QVPopBannerView::lastShownBanner() { return popBannerRecord().banner; }

void QVPopBannerView::tapLastShown() {
    if (popBannerRecord().tapAction) popBannerRecord().tapAction();
}

void QVPopBannerView::resetForTesting() { popBannerRecord() = {}; }
