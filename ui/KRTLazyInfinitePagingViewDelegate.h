#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
}
class KRTLazyInfinitePagingView;

// The data source and tap receiver of a KRTLazyInfinitePagingView (held weakly). Every
// operation is optional: responds() names the ones answered. Without the page count and the
// page view the carousel shows nothing.
class KRTLazyInfinitePagingViewDelegate {
public:
    enum class Op {
        NumberOfPageInKRTLazyInfinitePagingView,
        KRTLazyInfinitePagingViewViewInPage,
        KRTLazyInfinitePagingViewTitleInPage,
        KRTLazyInfinitePagingViewDidSelectedPage,
        KRTLazyInfinitePagingViewShouldShowBanner,
    };

    virtual ~KRTLazyInfinitePagingViewDelegate() = default;
    virtual bool responds(Op) const { return true; }

    virtual long numberOfPageInKRTLazyInfinitePagingView(KRTLazyInfinitePagingView& /*pagingView*/) { return 0; }
    // Asked separately for each of the three positions (previous, current, next).
    virtual std::shared_ptr<ui::View> KRTLazyInfinitePagingViewViewInPage(KRTLazyInfinitePagingView& /*pagingView*/,
                                                                          long /*page*/) {
        return nullptr;
    }
    virtual std::string KRTLazyInfinitePagingViewTitleInPage(KRTLazyInfinitePagingView& /*pagingView*/, long /*page*/) {
        return {};
    }
    virtual void KRTLazyInfinitePagingViewDidSelectedPage(KRTLazyInfinitePagingView& /*pagingView*/, long /*page*/) {}
    // True when the page is an advertisement (the ad tag shows).
    virtual bool KRTLazyInfinitePagingViewShouldShowBanner(KRTLazyInfinitePagingView& /*pagingView*/, long /*page*/) {
        return false;
    }
};
