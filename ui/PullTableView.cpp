/*
 * Adds a refresh header and a load-more footer to a table and keeps them in step with its
 * scrolling. config puts an interceptor in the delegate's place, with this table as middle man and
 * the owner's delegate as receiver. Scroll events go first to the header and footer, then on to
 * the receiver if it answers them. Triggers come back from the header and footer and pass to
 * pullDelegate_; the owner reports the end of the work through the two setters. Either view may be
 * absent, so each use checks for null.
 */
#include "ui/PullTableView.h"

#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

PullTableView::~PullTableView() = default;

void PullTableView::initWithFrame(const gfx::Rect& frame) {
    QVTableView::initWithFrame(frame);
    config();
}

void PullTableView::awakeFromNib() {
    QVTableView::awakeFromNib();
    config();
}

std::shared_ptr<EGORefreshTableHeaderView> PullTableView::makeHeader() {
    const gfx::Size size = bounds().size;
    // For bounds of 320 by 600 the header sits at y -600, wholly above the content, and shows only
    // while the table is pulled down past its top.
    auto header = EGORefreshTableHeaderView::create({0, -size.height, size.width, size.height});
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
    header->delegate = sharedAs<EGORefreshTableHeaderDelegate>();
    return header;
}

std::shared_ptr<LoadMoreTableFooterView> PullTableView::makeFooter() {
    const gfx::Size size = bounds().size;
    // The position is provisional; layoutSubviews moves the footer to the end of the content.
    auto footer = LoadMoreTableFooterView::create({0, size.height, size.width, size.height});
    footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    footer->setDelegate(sharedAs<LoadMoreTableFooterDelegate>());
    return footer;
}

void PullTableView::config() {
    delegateInterceptor = std::make_shared<MessageInterceptor>();
    delegateInterceptor->setMiddleMan(sharedAs<ui::TableViewDelegate>());
    // Takes over a delegate that was set before the interceptor existed, so it has to be read
    // before the interceptor replaces it.
    delegateInterceptor->setReceiver(tableDelegate());
    // The base version is called by name because this class's override would make the interceptor
    // its own receiver.
    ui::TableView::assignTableDelegate(delegateInterceptor);
    pullTableIsRefreshing_ = false;
    pullTableIsLoadingMore_ = false;
    refreshView = makeHeader();
    addSubview(refreshView);
    loadMoreView = makeFooter();
    canLoadMore = true;
    addSubview(loadMoreView);
}

void PullTableView::assignTableDelegate(std::weak_ptr<ui::TableViewDelegate> delegate) {
    // Until config has run there is no interceptor, and a live delegate goes straight to the
    // table.
    if (!delegateInterceptor) {
        if (!delegate.expired()) ui::TableView::assignTableDelegate(std::move(delegate));
        return;
    }
    // The interceptor is the same object on every call, so clearing first makes the second
    // assignment a real change for the table rather than the same pointer again.
    ui::TableView::assignTableDelegate({});
    delegateInterceptor->setReceiver(std::move(delegate));
    ui::TableView::assignTableDelegate(delegateInterceptor);
}

bool PullTableView::responds(ui::ScrollViewDelegate::Op op) const {
    using Op = ui::ScrollViewDelegate::Op;
    return op == Op::ScrollViewDidScroll || op == Op::ScrollViewDidEndDraggingWillDecelerate ||
           op == Op::ScrollViewWillBeginDragging;
}

void PullTableView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshView) refreshView->egoRefreshScrollViewDidScroll(scrollView);
    if (loadMoreView) loadMoreView->egoRefreshScrollViewDidScroll(scrollView);
    // The owner's delegate may be missing or may not implement this event, so both are checked
    // before forwarding.
    const auto receiver = delegateInterceptor ? delegateInterceptor->receiver() : nullptr;
    if (receiver && receiver->responds(ui::ScrollViewDelegate::Op::ScrollViewDidScroll))
        receiver->scrollViewDidScroll(scrollView);
}

void PullTableView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    if (refreshView) refreshView->egoRefreshScrollViewDidEndDragging(scrollView);
    if (loadMoreView) loadMoreView->egoRefreshScrollViewDidEndDragging(scrollView);
    const auto receiver = delegateInterceptor ? delegateInterceptor->receiver() : nullptr;
    if (receiver && receiver->responds(ui::ScrollViewDelegate::Op::ScrollViewDidEndDraggingWillDecelerate))
        receiver->scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
}

void PullTableView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (refreshView) refreshView->egoRefreshScrollViewWillBeginDragging(scrollView);
    const auto receiver = delegateInterceptor ? delegateInterceptor->receiver() : nullptr;
    if (receiver && receiver->responds(ui::ScrollViewDelegate::Op::ScrollViewWillBeginDragging))
        receiver->scrollViewWillBeginDragging(scrollView);
}

void PullTableView::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView& /*view*/) {
    if (const auto owner = pullDelegate_.lock()) owner->pullTableViewDidTriggerRefresh(*this);
    // Set directly, since the setter would also call startAnimatingWithScrollView. It follows the
    // owner's call, so the owner should end the refresh later with
    // setPullTableIsRefreshing(false), not from inside that call.
    pullTableIsRefreshing_ = true;
}

std::optional<fnd::Date> PullTableView::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView&) {
    return pullLastRefreshDate_;
}

void PullTableView::loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& /*view*/) {
    if (const auto owner = pullDelegate_.lock()) owner->pullTableViewDidTriggerLoadMore(*this);
    // Same order as for the refresh: the owner ends loading after its callback has returned.
    pullTableIsLoadingMore_ = true;
}

void PullTableView::setPullTableIsRefreshing(bool refreshing) {
    // An unchanged value stops here, so a repeated false does not run the header's finishing step
    // twice. Without a header the flag still changes.
    if (refreshing == pullTableIsRefreshing_) return;
    if (refreshView) {
        if (refreshing) refreshView->startAnimatingWithScrollView(*this);
        else refreshView->egoRefreshScrollViewDataSourceDidFinishedLoading(*this);
    }
    pullTableIsRefreshing_ = refreshing;
}

void PullTableView::setPullTableIsLoadingMore(bool loading) {
    if (loading == pullTableIsLoadingMore_) return;
    if (loadMoreView) {
        if (loading) loadMoreView->startAnimatingWithScrollView(*this);
        else loadMoreView->egoRefreshScrollViewDataSourceDidFinishedLoading(*this);
    }
    pullTableIsLoadingMore_ = loading;
}

void PullTableView::setPullLastRefreshDate(std::optional<fnd::Date> date) {
    if (date == pullLastRefreshDate_) return;
    // The date is stored before the header is told, because the header gets it back through
    // egoRefreshTableHeaderDataSourceLastUpdated.
    pullLastRefreshDate_ = date;
    if (refreshView) refreshView->refreshLastUpdatedDate();
}

void PullTableView::setPullArrowImage(std::optional<gfx::Image> image) {
    // Unlike the colours, the image is not compared with the old one, so each call reapplies all
    // three properties.
    pullArrowImage_ = std::move(image);
    configDisplayProperties();
}

void PullTableView::setPullBackgroundColor(std::optional<gfx::Color> color) {
    if (color == pullBackgroundColor_) return;
    pullBackgroundColor_ = color;
    configDisplayProperties();
}

void PullTableView::setPullTextColor(std::optional<gfx::Color> color) {
    if (color == pullTextColor_) return;
    pullTextColor_ = color;
    configDisplayProperties();
}

void PullTableView::configDisplayProperties() {
    if (refreshView) refreshView->setBackgroundColor(pullBackgroundColor_, pullTextColor_, pullArrowImage_);
    if (loadMoreView) loadMoreView->setBackgroundColor(pullBackgroundColor_, pullTextColor_, pullArrowImage_);
}

void PullTableView::setPullTableBackground() {
    const gfx::Color colour = gfx::Color::rgb255(226, 231, 237);
    // The qualified name picks the view's plain one-colour setter instead of the header's own
    // version, which also takes a text colour and an arrow image.
    if (refreshView) refreshView->ui::View::setBackgroundColor(colour);
    if (loadMoreView) loadMoreView->ui::View::setBackgroundColor(colour);
}

void PullTableView::reloadData() {
    ui::TableView::reloadData();
    // A reload can change the content height without a scroll event, so the footer is prompted by
    // hand.
    if (loadMoreView) loadMoreView->egoRefreshScrollViewDidScroll(*this);
}

void PullTableView::layoutSubviews() {
    QVTableView::layoutSubviews();
    if (!loadMoreView) return;
    const double visible = bounds().size.height;
    const double content = contentSize().height;
    const gfx::Rect frame = loadMoreView->frame();
    // This equals the larger of the two heights. With 600 visible, content of 200 puts the footer
    // at 600, just out of sight, and content of 1500 puts it at 1500.
    loadMoreView->setFrame({frame.origin.x, visible - std::min(visible, content) + content, frame.size.width,
                            frame.size.height});
}

void PullTableView::addRefreshView() {
    // The old header leaves the table first, so repeated calls never stack two of them.
    if (refreshView) refreshView->removeFromSuperview();
    refreshView = makeHeader();
    refreshView->ui::View::setBackgroundColor(gfx::Color::rgb255(253, 253, 253));
    addSubview(refreshView);
}

void PullTableView::noneRefreshView() {
    if (refreshView) refreshView->removeFromSuperview();
    // A null header switches pull-to-refresh off, as the scroll handlers skip it.
    refreshView.reset();
}

void PullTableView::addLoadMoreViewAndAutoLoadMore(bool autoLoadMore, bool canLoad) {
    if (loadMoreView) loadMoreView->removeFromSuperview();
    loadMoreView = makeFooter();
    loadMoreView->ui::View::setBackgroundColor(gfx::Color::clear());
    addSubview(loadMoreView);
    loadMoreView->autoLoadingMore = autoLoadMore;
    if (!canLoad) {
        canLoadMore = false;
        loadMoreView->noneMoreDataStatus();
    }
}

void PullTableView::noneLoadMoewView() {
    if (loadMoreView) loadMoreView->removeFromSuperview();
    loadMoreView.reset();
}
