/*
 * Sits between a search bar and the bar's earlier delegate, turning the bar's events into a
 * dimming view and a results table over the contents controller's view. Events reach BarEvents,
 * which forwards them and, for begin, text change and cancel, also calls setActive or textChanged
 * on the controller. These lead to showResults and hideResults, which add or remove the one table
 * made in create. The active_ flag decides whether text changes count, while the table's own state
 * tells whether results are showing.
 */
#include "platform/ui/controller/SearchDisplayController.h"

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/core/View.h"
#include "platform/ui/table/TableView.h"

namespace ui {

namespace {
constexpr double kDimmingAlpha = 0.4;
}  // namespace

// The bar's events: the controller's reactions, then the owner's delegate.
class SearchDisplayController::BarEvents : public SearchBarDelegate {
public:
    explicit BarEvents(std::weak_ptr<SearchDisplayController> owner) : owner_(std::move(owner)) {}
    // Claims every op, because the controller needs some of these events even when the bar had no
    // delegate before.
    bool responds(Op) const override { return true; }

    // With no earlier delegate left to ask, the answer is yes; otherwise that delegate decides.
    // The other two "should" questions work the same way.
    bool searchBarShouldBeginEditing(SearchBar& bar) override {
        const auto next = forward();
        return !next || next->searchBarShouldBeginEditing(bar);
    }
    // The controller turns active before the event is passed on, so the earlier delegate already
    // finds isActive() true.
    void searchBarTextDidBeginEditing(SearchBar& bar) override {
        if (const auto owner = owner_.lock()) owner->setActive(true);
        if (const auto next = forward()) next->searchBarTextDidBeginEditing(bar);
    }
    bool searchBarShouldEndEditing(SearchBar& bar) override {
        const auto next = forward();
        return !next || next->searchBarShouldEndEditing(bar);
    }
    // The end of editing leaves the search active: results stay up until cancel or
    // setActive(false).
    void searchBarTextDidEndEditing(SearchBar& bar) override {
        if (const auto next = forward()) next->searchBarTextDidEndEditing(bar);
    }
    // Forwarded first, so the earlier delegate can update the data for the new text before
    // textChanged reloads the table from it.
    void searchBarTextDidChange(SearchBar& bar, const std::string& text) override {
        if (const auto next = forward()) next->searchBarTextDidChange(bar, text);
        if (const auto owner = owner_.lock()) owner->textChanged(text);
    }
    bool searchBarShouldChangeTextInRangeReplacementText(SearchBar& bar, gfx::TextRange range,
                                                         const std::string& text) override {
        const auto next = forward();
        return !next || next->searchBarShouldChangeTextInRangeReplacementText(bar, range, text);
    }
    void searchBarSearchButtonClicked(SearchBar& bar) override {
        if (const auto next = forward()) next->searchBarSearchButtonClicked(bar);
    }
    // Forwarded first, so the earlier delegate can still read the bar's text, which
    // setActive(false) then clears.
    void searchBarCancelButtonClicked(SearchBar& bar) override {
        if (const auto next = forward()) next->searchBarCancelButtonClicked(bar);
        if (const auto owner = owner_.lock()) owner->setActive(false);
    }

private:
    // Looked up anew for each event; null once the controller or the earlier delegate is gone. The
    // returned pointer keeps the delegate alive during the call.
    std::shared_ptr<SearchBarDelegate> forward() const {
        const auto owner = owner_.lock();
        return owner ? owner->barDelegate_.lock() : nullptr;
    }
    std::weak_ptr<SearchDisplayController> owner_;
};

std::shared_ptr<SearchDisplayController> SearchDisplayController::create(
    const std::shared_ptr<SearchBar>& searchBar, const std::shared_ptr<ViewController>& contentsController) {
    std::shared_ptr<SearchDisplayController> controller(new SearchDisplayController());
    controller->searchBar_ = searchBar;
    controller->contents_ = contentsController;
    controller->table_ = TableView::create();
    controller->table_->setHidden(true);
    controller->dimming_ = View::create();
    controller->dimming_->setBackgroundColor(gfx::Color::black().withAlpha(kDimmingAlpha));
    controller->dimming_->setHidden(true);
    // Needs the finished shared_ptr, since BarEvents keeps a weak reference to it. The controller
    // owns BarEvents, so a strong reference back would keep both alive for good.
    controller->barEvents_ = std::make_shared<BarEvents>(controller);
    if (searchBar) {
        // Read before setDelegate replaces it: in the other order the controller would save
        // BarEvents as the earlier delegate, and each event would be forwarded to itself without
        // end.
        controller->barDelegate_ = searchBar->delegate();
        searchBar->setDelegate(controller->barEvents_);
    }
    return controller;
}

// Takes both views out of the contents' view, where they would stay if the controller went away
// during a search.
SearchDisplayController::~SearchDisplayController() {
    table_->removeFromSuperview();
    dimming_->removeFromSuperview();
}

void SearchDisplayController::setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    table_->setDataSource(std::move(dataSource));
}

void SearchDisplayController::setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    table_->setDelegate(std::move(delegate));
}

// The part of the contents' view under the bar, in that view's coordinates. In a 320 by 480 view
// with the bar's lower edge at 44 it is {0, 44, 320, 436}; with the edge at or past 480 the height
// is 0, not negative. A bar without a superview leaves the whole area, and missing contents give
// an empty rectangle.
gfx::Rect SearchDisplayController::areaBelowBar() const {
    const auto contents = contents_.lock();
    if (!contents) return {};
    const auto host = contents->view();
    const auto size = host->bounds().size;
    double top = 0;
    if (searchBar_ && searchBar_->superview()) {
        const auto barFrame = searchBar_->convertRectToView(searchBar_->bounds(), host);
        top = barFrame.origin.y + barFrame.size.height;
    }
    return {0, top, size.width, size.height > top ? size.height - top : 0};
}

void SearchDisplayController::setActive(bool active, bool /*animated*/) {
    if (active == active_) return;
    const auto delegate = delegate_.lock();
    const auto contents = contents_.lock();
    if (active) {
        if (delegate) delegate->searchDisplayControllerWillBeginSearch(*this);
        // Set between the will and did calls; from here on a nested setActive(true) returns at
        // once.
        active_ = true;
        if (searchBar_) searchBar_->setShowsCancelButton(true);
        if (contents) {
            dimming_->setFrame(areaBelowBar());
            contents->view()->addSubview(dimming_);
            dimming_->setHidden(false);
        }
        if (delegate) delegate->searchDisplayControllerDidBeginSearch(*this);
        // The bar may already hold text when the search begins. The table is added after the
        // dimming view and so lies above it.
        if (searchBar_ && !searchBar_->text().empty()) showResults();
        return;
    }
    if (delegate) delegate->searchDisplayControllerWillEndSearch(*this);
    // Cleared before the bar's text is emptied below, so a text change reported from there is
    // ignored by textChanged.
    active_ = false;
    hideResults();
    dimming_->setHidden(true);
    dimming_->removeFromSuperview();
    if (searchBar_) {
        searchBar_->setShowsCancelButton(false);
        if (!searchBar_->text().empty()) searchBar_->setText("");
        searchBar_->resignFirstResponder();
    }
    if (delegate) delegate->searchDisplayControllerDidEndSearch(*this);
}

bool SearchDisplayController::isShowingResults() const { return !table_->isHidden() && table_->superview(); }

// The delegate's answer governs only the reload here; showResults does its own reload when it puts
// the table up.
void SearchDisplayController::textChanged(const std::string& text) {
    if (!active_) return;
    if (text.empty()) {
        hideResults();
        return;
    }
    showResults();
    const auto delegate = delegate_.lock();
    if (!delegate || delegate->searchDisplayControllerShouldReloadTableForSearchString(*this, text)) table_->reloadData();
}

void SearchDisplayController::showResults() {
    const auto contents = contents_.lock();
    // A table already up is left alone, so typing further letters sends no second "did show".
    if (!contents || isShowingResults()) return;
    table_->setFrame(areaBelowBar());
    contents->view()->addSubview(table_);
    table_->setHidden(false);
    table_->reloadData();
    if (const auto delegate = delegate_.lock()) delegate->searchDisplayControllerDidShowSearchResultsTableView(*this, *table_);
}

void SearchDisplayController::hideResults() {
    // Keeps the notices paired: after the text is emptied the table is already gone, and a
    // following cancel sends no second "did hide".
    if (!isShowingResults()) return;
    table_->setHidden(true);
    table_->removeFromSuperview();
    if (const auto delegate = delegate_.lock()) delegate->searchDisplayControllerDidHideSearchResultsTableView(*this, *table_);
}

}  // namespace ui
