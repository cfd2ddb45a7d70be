/*
 * Lets two delegate objects serve one table, the middle man taking precedence message by message.
 * `responds` tells a caller whether a message has a taker, `forwardingTargetForSelector` picks it,
 * and the overrides carry each message in its typed form. If the middle man answers scrolling only
 * and the receiver answers scrolling and row taps, scrolling reaches the middle man alone and taps
 * reach the receiver. Neither object is kept alive here, so the answers can change while the table
 * is in use.
 */
#pragma once

#include "platform/ui/table/TableViewDelegate.h"

#include <memory>

// Stands between a table and its delegate: every delegate message goes to the middle man when
// it answers it, else to the receiver when that answers it; `responds` is yes when either does.
// Both are held weakly.
class MessageInterceptor : public ui::TableViewDelegate {
public:
    using TableOp = ui::TableViewDelegate::Op;
    using ScrollOp = ui::ScrollViewDelegate::Op;

    // The returned pointer owns the object for as long as the caller holds it; it is null when
    // none was set or the object has been destroyed.
    std::shared_ptr<ui::TableViewDelegate> receiver() const { return receiver_.lock(); }
    // Needs an owner elsewhere: a pointer made from a temporary `shared_ptr` expires at once, and
    // the receiver then counts as none. Nothing else is updated, so a caller that remembers
    // earlier `responds` answers has to ask again.
    void setReceiver(std::weak_ptr<ui::TableViewDelegate> receiver) { receiver_ = std::move(receiver); }
    std::shared_ptr<ui::TableViewDelegate> middleMan() const { return middleMan_.lock(); }
    void setMiddleMan(std::weak_ptr<ui::TableViewDelegate> middleMan) { middleMan_ = std::move(middleMan); }

    // The messages below are overridden here whether or not a target wants them, so having the
    // method proves nothing; this answer is what tells whether one would take it.
    bool responds(TableOp op) const override;
    bool responds(ScrollOp op) const override;
    // Who gets the message: the middle man, else the receiver, else none.
    std::shared_ptr<ui::TableViewDelegate> forwardingTargetForSelector(TableOp op) const;
    // Ask for each message rather than keep the result: either target may vanish between two
    // calls.
    std::shared_ptr<ui::TableViewDelegate> forwardingTargetForSelector(ScrollOp op) const;

    // Scroll view messages.
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    // `targetContentOffset` is a non-const reference because a target may rewrite where the scroll
    // comes to rest; passing on a copy instead would lose that change.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ui::ScrollView&, gfx::Point velocity,
                                                                  gfx::Point& targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool decelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewWillBeginZoomingWithView(ui::ScrollView&, const std::shared_ptr<ui::View>&) override;
    void scrollViewDidZoom(ui::ScrollView&) override;
    void scrollViewDidEndZoomingWithViewAtScale(ui::ScrollView&, const std::shared_ptr<ui::View>&, double) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override;
    void scrollViewDidScrollToTop(ui::ScrollView&) override;

    // Table messages.
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void tableViewWillDisplayHeaderViewForSection(ui::TableView&, ui::View&, long) override;
    void tableViewWillDisplayFooterViewForSection(ui::TableView&, ui::View&, long) override;
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell&,
                                                        const ui::IndexPath&) override;
    void tableViewDidEndDisplayingHeaderViewForSection(ui::TableView&, ui::View&, long) override;
    void tableViewDidEndDisplayingFooterViewForSection(ui::TableView&, ui::View&, long) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidUnhighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // An empty result differs from every index path, so it has to come back to the table unchanged
    // rather than be replaced by the row passed in.
    std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<ui::IndexPath> tableViewWillDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath&) override;
    bool tableViewShouldIndentWhileEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewWillBeginEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidEndEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    long tableViewIndentationLevelForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    // Being weak, it lets an object that owns this interceptor also be its receiver without a
    // reference cycle.
    std::weak_ptr<ui::TableViewDelegate> receiver_;
    std::weak_ptr<ui::TableViewDelegate> middleMan_;
};
