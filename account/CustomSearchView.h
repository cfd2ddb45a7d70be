#pragma once

#include "platform/ui/controls/SearchBarDelegate.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class SearchBar;
}  // namespace ui

class CustomSearchViewDelegate {
public:
    enum class Op { SearchBeginEditing, DidSelectCancelBtn, SearchString };
    virtual ~CustomSearchViewDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void searchBeginEditing() {}
    virtual void didSelectCancelBtn() {}
    virtual void searchString(const std::string& /*text*/) {}
};

// The city picker's search strip: a search bar on a grey band. Editing that begins on an empty
// field starts the search mode; each change of the text (and a begin with text in the field)
// searches; the bar's cancel button clears the text and leaves the search mode. The delegate is
// held weakly.
class CustomSearchView : public ui::View, public ui::SearchBarDelegate {
public:
    static constexpr double kHeight = 44;

    // `width` is the screen's width: the strip is 20 narrower, the bar 30.
    static std::shared_ptr<CustomSearchView> create(double width);

    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    // Declared for the layout's sake; never set.
    std::shared_ptr<ui::Button> cancelBtn;
    std::shared_ptr<CustomSearchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomSearchViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool responds(ui::SearchBarDelegate::Op op) const override;
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& searchText) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar&) override {}

protected:
    friend class ui::View;
    CustomSearchView() = default;

private:
    void tell(CustomSearchViewDelegate::Op op, const std::string& text = {});

    std::shared_ptr<ui::SearchBar> searchBar_;
    std::weak_ptr<CustomSearchViewDelegate> delegate_;
};
