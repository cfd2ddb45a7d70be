/*
 * Declares the calls a search bar makes to its delegate: questions that return bool and reports
 * that return nothing. Each has a default body, so an implementer overrides just the ones it
 * needs.
 */
#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

namespace ui {

// A forward declaration is enough for reference parameters, and it lets SearchBar.h include this
// header without a cycle.
class SearchBar;

// A search bar's delegate (held weakly); defaults as for TextFieldDelegate.
class SearchBarDelegate {
public:
    enum class Op {
        ShouldBeginEditing,
        TextDidBeginEditing,
        ShouldEndEditing,
        TextDidEndEditing,
        TextDidChange,
        ShouldChangeTextInRangeReplacementText,
        SearchButtonClicked,
        CancelButtonClicked,
    };

    virtual ~SearchBarDelegate() = default;
    virtual bool responds(Op) const { return false; }

    // The questions default to true, the same answer the bar uses when it has no delegate.
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*searchText*/) {}
    virtual bool searchBarShouldChangeTextInRangeReplacementText(SearchBar&, gfx::TextRange /*range*/,
                                                                 const std::string& /*text*/) {
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

}  // namespace ui
