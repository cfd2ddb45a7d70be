/*
 * Feeds a carousel with numbered pages and logs what it asks for and which taps it reports. Views
 * are created once by resize and handed out again on later requests, so tests can compare them by
 * identity or tag. Tests change the count, ads or answersViews, then read asked and selected.
 */
#pragma once

#include "platform/ui/core/View.h"
#include "ui/KRTLazyInfinitePagingView.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace carouseltest {

// A data source with numbered, coloured pages (tag 100 + page), titles "Page n" and a set of
// ad pages; it records taps and can stop answering the page view.
class Pages : public KRTLazyInfinitePagingViewDelegate {
public:
    explicit Pages(long count) { resize(count); }

    // Shrinking lowers only the count; the surplus views stay stored and return if the count grows
    // again.
    void resize(long count) {
        count_ = count;
        while (static_cast<long>(views.size()) < count) {
            const long page = static_cast<long>(views.size());
            auto view = ui::View::create();
            view->setTag(100 + page);
            view->setBackgroundColor(gfx::Color::rgb255(40 + 50 * static_cast<int>(page % 4), 120, 200));
            views.push_back(view);
        }
    }

    // Only the page view call can be switched off; other operations are reported as answered.
    bool responds(Op op) const override { return op != Op::KRTLazyInfinitePagingViewViewInPage || answersViews; }
    long numberOfPageInKRTLazyInfinitePagingView(KRTLazyInfinitePagingView&) override { return count_; }
    std::shared_ptr<ui::View> KRTLazyInfinitePagingViewViewInPage(KRTLazyInfinitePagingView&, long page) override {
        // Logged before the range check, so requests for pages that do not exist show up too.
        asked.push_back(page);
        return page >= 0 && page < count_ ? views[static_cast<std::size_t>(page)] : nullptr;
    }
    std::string KRTLazyInfinitePagingViewTitleInPage(KRTLazyInfinitePagingView&, long page) override {
        return "Page " + std::to_string(page);
    }
    void KRTLazyInfinitePagingViewDidSelectedPage(KRTLazyInfinitePagingView&, long page) override {
        selected.push_back(page);
    }
    bool KRTLazyInfinitePagingViewShouldShowBanner(KRTLazyInfinitePagingView&, long page) override {
        return ads.count(page) > 0;
    }

    std::vector<std::shared_ptr<ui::View>> views;
    std::vector<long> asked;
    std::vector<long> selected;
    std::set<long> ads;
    bool answersViews = true;

private:
    long count_ = 0;
};

}  // namespace carouseltest
