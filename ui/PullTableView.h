#pragma once

#include "platform/foundation/date/Date.h"
#include "ui/EGORefreshTableHeaderView.h"
#include "ui/LoadMoreTableFooterView.h"
#include "ui/MessageInterceptor.h"
#include "ui/QVTableView.h"

#include <memory>
#include <optional>

class PullTableView;

// What a pull table asks of its owner.
class PullTableViewDelegate {
public:
    virtual ~PullTableViewDelegate() = default;
    virtual void pullTableViewDidTriggerRefresh(PullTableView& table) = 0;
    virtual void pullTableViewDidTriggerLoadMore(PullTableView& table) = 0;
};

// The day/night table with a pull-to-refresh header and a load-more footer. It sees its own
// scroll events through a MessageInterceptor while the owner stays the table's delegate
// (setDelegate and reloadData reach it through any base type the caller holds).
class PullTableView : public QVTableView,
                      public ui::TableViewDelegate,
                      public EGORefreshTableHeaderDelegate,
                      public LoadMoreTableFooterDelegate {
public:
    static std::shared_ptr<PullTableView> create(const gfx::Rect& frame = {}) { return make<PullTableView>(frame); }
    ~PullTableView() override;
    std::string className() const override { return "PullTableView"; }

    void awakeFromNib();
    void config();

    const std::weak_ptr<PullTableViewDelegate>& pullDelegate() const { return pullDelegate_; }
    void setPullDelegate(std::weak_ptr<PullTableViewDelegate> delegate) { pullDelegate_ = std::move(delegate); }

    // The middle man answers only the three scroll events it watches.
    using ui::TableViewDelegate::responds;
    using EGORefreshTableHeaderDelegate::responds;
    using LoadMoreTableFooterDelegate::responds;
    bool responds(ui::ScrollViewDelegate::Op op) const override;
    bool responds(ui::TableViewDelegate::Op) const override { return false; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView& view) override;
    std::optional<fnd::Date> egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView& view) override;
    void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& view) override;

    bool pullTableIsRefreshing() const { return pullTableIsRefreshing_; }
    bool currentTableViewisRefresh() const { return pullTableIsRefreshing_; }
    void setPullTableIsRefreshing(bool refreshing);
    bool pullTableIsLoadingMore() const { return pullTableIsLoadingMore_; }
    void setPullTableIsLoadingMore(bool loading);

    const std::optional<fnd::Date>& pullLastRefreshDate() const { return pullLastRefreshDate_; }
    void setPullLastRefreshDate(std::optional<fnd::Date> date);
    void setPullArrowImage(std::optional<gfx::Image> image);
    void setPullBackgroundColor(std::optional<gfx::Color> color);
    void setPullTextColor(std::optional<gfx::Color> color);
    void configDisplayProperties();
    void setPullTableBackground();

    void reloadData() override;
    void layoutSubviews() override;
    void addRefreshView();
    void noneRefreshView();
    void addLoadMoreViewAndAutoLoadMore(bool autoLoadMore, bool canLoadMore);
    void noneLoadMoewView();
    bool canLoadMoewData() const { return canLoadMore; }

    std::shared_ptr<EGORefreshTableHeaderView> refreshView;
    std::shared_ptr<LoadMoreTableFooterView> loadMoreView;
    std::shared_ptr<MessageInterceptor> delegateInterceptor;
    bool canLoadMore = false;

protected:
    friend class ui::View;
    PullTableView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    // Whoever sets the delegate, and through whichever type it holds the table, the owner
    // becomes the interceptor's receiver and the interceptor stays the table's delegate.
    void assignTableDelegate(std::weak_ptr<ui::TableViewDelegate> delegate) override;

private:
    std::shared_ptr<EGORefreshTableHeaderView> makeHeader();
    std::shared_ptr<LoadMoreTableFooterView> makeFooter();

    std::optional<gfx::Image> pullArrowImage_;
    std::optional<gfx::Color> pullBackgroundColor_;
    std::optional<gfx::Color> pullTextColor_;
    std::optional<fnd::Date> pullLastRefreshDate_;
    bool pullTableIsRefreshing_ = false;
    bool pullTableIsLoadingMore_ = false;
    std::weak_ptr<PullTableViewDelegate> pullDelegate_;
};
