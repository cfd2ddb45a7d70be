#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controls/SearchBarDelegate.h"

#include <memory>
#include <string>

namespace ui {

class SearchBar;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;
class SearchDisplayController;

// What a search display controller tells its delegate (held weakly).
class SearchDisplayDelegate {
public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController&) {}
    virtual void searchDisplayControllerDidShowSearchResultsTableView(SearchDisplayController&, TableView&) {}
    virtual void searchDisplayControllerDidHideSearchResultsTableView(SearchDisplayController&, TableView&) {}
    // Answers whether the results table reloads for the new text (yes by default).
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController&,
                                                                        const std::string& /*searchString*/) {
        return true;
    }
};

// Drives a search bar and a results table over its contents controller's view. It becomes the
// bar's delegate and passes every bar event on to the bar's earlier delegate. It turns active
// when the bar begins editing: the bar shows its cancel button and the contents below the bar
// are dimmed. While the bar's text is not empty the results table (fed by the owner's data
// source and delegate) lies over the contents below the bar and reloads on every text change;
// it is hidden when the text empties and when the search ends (the cancel button: the text is
// cleared, the bar resigns, the dimming goes), the delegate told each time.
class SearchDisplayController : public std::enable_shared_from_this<SearchDisplayController> {
public:
    static std::shared_ptr<SearchDisplayController> create(const std::shared_ptr<SearchBar>& searchBar,
                                                           const std::shared_ptr<ViewController>& contentsController);
    ~SearchDisplayController();

    const std::shared_ptr<SearchBar>& searchBar() const { return searchBar_; }
    std::shared_ptr<ViewController> searchContentsController() const { return contents_.lock(); }
    const std::shared_ptr<TableView>& searchResultsTableView() const { return table_; }
    std::shared_ptr<View> dimmingView() const { return dimming_; }

    void setDelegate(std::weak_ptr<SearchDisplayDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate);

    bool isActive() const { return active_; }
    void setActive(bool active, bool animated = false);
    // Whether the results table is on screen.
    bool isShowingResults() const;

private:
    class BarEvents;
    SearchDisplayController() = default;
    void textChanged(const std::string& text);
    void showResults();
    void hideResults();
    gfx::Rect areaBelowBar() const;

    std::shared_ptr<SearchBar> searchBar_;
    std::weak_ptr<ViewController> contents_;
    std::shared_ptr<TableView> table_;
    std::shared_ptr<View> dimming_;
    std::shared_ptr<BarEvents> barEvents_;
    std::weak_ptr<SearchBarDelegate> barDelegate_;
    std::weak_ptr<SearchDisplayDelegate> delegate_;
    bool active_ = false;
};

}  // namespace ui
