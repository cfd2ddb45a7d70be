/*
 * Stands in as a table view's delegate and passes each call to one of two others. The middle man
 * is asked first and the receiver only if the middle man is gone or does not answer that
 * operation, so a call never reaches both. Each delegate method looks up its target afresh with
 * its own operation. With no target, methods that return nothing do nothing, and those with a
 * result return the base delegate's default. responds() uses the same lookup, so its answer
 * matches what a call would do.
 */
#include "ui/MessageInterceptor.h"

#include "platform/ui/table/TableView.h"

// True when at least one of the two is alive and answers the operation. The result can change when
// either object goes away or is replaced, so a caller that stores it may hold an outdated answer.
bool MessageInterceptor::responds(TableOp op) const { return forwardingTargetForSelector(op) != nullptr; }

// Scroll operations have their own enum, hence a second overload with the same rule.
bool MessageInterceptor::responds(ScrollOp op) const { return forwardingTargetForSelector(op) != nullptr; }

// The returned shared pointer keeps the target alive for the length of the forwarded call. If the
// middle man answers only row heights and the receiver answers heights and selection, heights go
// to the middle man and selection to the receiver.
std::shared_ptr<ui::TableViewDelegate> MessageInterceptor::forwardingTargetForSelector(TableOp op) const {
    if (auto middle = middleMan_.lock(); middle && middle->responds(op)) return middle;
    if (auto receiver = receiver_.lock(); receiver && receiver->responds(op)) return receiver;
    return nullptr;
}

// Must keep the same order as the overload for table operations; otherwise scroll and table calls
// would follow different priorities.
std::shared_ptr<ui::TableViewDelegate> MessageInterceptor::forwardingTargetForSelector(ScrollOp op) const {
    if (auto middle = middleMan_.lock(); middle && middle->responds(op)) return middle;
    if (auto receiver = receiver_.lock(); receiver && receiver->responds(op)) return receiver;
    return nullptr;
}

// A middle man that answers this operation hides scrolling from the receiver unless it passes the
// call on itself.
void MessageInterceptor::scrollViewDidScroll(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidScroll)) target->scrollViewDidScroll(source);
}

// The lookup is made per operation, so the start of a drag and its end can go to different
// objects.
void MessageInterceptor::scrollViewWillBeginDragging(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewWillBeginDragging)) target->scrollViewWillBeginDragging(source);
}

// targetContentOffset is passed on by reference, so a change made by the target reaches the
// caller; without a target it keeps the value it came with.
void MessageInterceptor::scrollViewWillEndDraggingWithVelocityTargetContentOffset(ui::ScrollView& source, gfx::Point velocity, gfx::Point& targetContentOffset) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewWillEndDraggingWithVelocityTargetContentOffset)) target->scrollViewWillEndDraggingWithVelocityTargetContentOffset(source, velocity, targetContentOffset);
}

void MessageInterceptor::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& source, bool decelerate) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidEndDraggingWillDecelerate)) target->scrollViewDidEndDraggingWillDecelerate(source, decelerate);
}

// The beginning and end of deceleration are looked up separately; an object that pairs them has to
// answer both.
void MessageInterceptor::scrollViewWillBeginDecelerating(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewWillBeginDecelerating)) target->scrollViewWillBeginDecelerating(source);
}

void MessageInterceptor::scrollViewDidEndDecelerating(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidEndDecelerating)) target->scrollViewDidEndDecelerating(source);
}

void MessageInterceptor::scrollViewDidEndScrollingAnimation(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidEndScrollingAnimation)) target->scrollViewDidEndScrollingAnimation(source);
}

std::shared_ptr<ui::View> MessageInterceptor::viewForZoomingInScrollView(ui::ScrollView& source) {
    // A null view returned by the target is passed back as its answer and does not lead to the
    // receiver or the default.
    if (const auto target = forwardingTargetForSelector(ScrollOp::ViewForZoomingInScrollView)) return target->viewForZoomingInScrollView(source);
    // The explicit base class name bypasses virtual dispatch. An unqualified call would come back
    // to this method and recurse without end. The other fallbacks rely on the same form.
    return ui::TableViewDelegate::viewForZoomingInScrollView(source);
}

// The view is handed on by reference to the caller's shared pointer; the interceptor keeps no
// copy.
void MessageInterceptor::scrollViewWillBeginZoomingWithView(ui::ScrollView& source, const std::shared_ptr<ui::View>& item) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewWillBeginZoomingWithView)) target->scrollViewWillBeginZoomingWithView(source, item);
}

void MessageInterceptor::scrollViewDidZoom(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidZoom)) target->scrollViewDidZoom(source);
}

// Here position carries the scale, not a location.
void MessageInterceptor::scrollViewDidEndZoomingWithViewAtScale(ui::ScrollView& source, const std::shared_ptr<ui::View>& item, double position) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidEndZoomingWithViewAtScale)) target->scrollViewDidEndZoomingWithViewAtScale(source, item, position);
}

bool MessageInterceptor::scrollViewShouldScrollToTop(ui::ScrollView& source) {
    // A false from the middle man is final; the receiver is not consulted for a second opinion.
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewShouldScrollToTop)) return target->scrollViewShouldScrollToTop(source);
    return ui::TableViewDelegate::scrollViewShouldScrollToTop(source);
}

void MessageInterceptor::scrollViewDidScrollToTop(ui::ScrollView& source) {
    if (const auto target = forwardingTargetForSelector(ScrollOp::ScrollViewDidScrollToTop)) target->scrollViewDidScrollToTop(source);
}

// The target's height is returned unchanged. If both objects answer heights, the middle man's
// value wins and the two are not combined.
double MessageInterceptor::tableViewHeightForRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewHeightForRowAtIndexPath)) return target->tableViewHeightForRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewHeightForRowAtIndexPath(source, item);
}

// item is the section number here, not an index path. Height and view of a header are separate
// operations, so one object may supply the height and the other the view.
double MessageInterceptor::tableViewHeightForHeaderInSection(ui::TableView& source, long item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewHeightForHeaderInSection)) return target->tableViewHeightForHeaderInSection(source, item);
    return ui::TableViewDelegate::tableViewHeightForHeaderInSection(source, item);
}

// Looked up apart from the header height, so answering one does not oblige an object to answer the
// other.
double MessageInterceptor::tableViewHeightForFooterInSection(ui::TableView& source, long item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewHeightForFooterInSection)) return target->tableViewHeightForFooterInSection(source, item);
    return ui::TableViewDelegate::tableViewHeightForFooterInSection(source, item);
}

// Null from the chosen target is returned as it is, even if the receiver could have supplied a
// view.
std::shared_ptr<ui::View> MessageInterceptor::tableViewViewForHeaderInSection(ui::TableView& source, long item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewViewForHeaderInSection)) return target->tableViewViewForHeaderInSection(source, item);
    return ui::TableViewDelegate::tableViewViewForHeaderInSection(source, item);
}

std::shared_ptr<ui::View> MessageInterceptor::tableViewViewForFooterInSection(ui::TableView& source, long item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewViewForFooterInSection)) return target->tableViewViewForFooterInSection(source, item);
    return ui::TableViewDelegate::tableViewViewForFooterInSection(source, item);
}

// item is the cell and position its index path. The cell is passed by reference, so whatever the
// target changes is changed on the caller's own cell.
void MessageInterceptor::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& source, ui::TableViewCell& item, const ui::IndexPath& position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillDisplayCellForRowAtIndexPath)) target->tableViewWillDisplayCellForRowAtIndexPath(source, item, position);
}

// For section views, item is the view and position the section number.
void MessageInterceptor::tableViewWillDisplayHeaderViewForSection(ui::TableView& source, ui::View& item, long position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillDisplayHeaderViewForSection)) target->tableViewWillDisplayHeaderViewForSection(source, item, position);
}

void MessageInterceptor::tableViewWillDisplayFooterViewForSection(ui::TableView& source, ui::View& item, long position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillDisplayFooterViewForSection)) target->tableViewWillDisplayFooterViewForSection(source, item, position);
}

// This can reach a different object from the one told about the display. An object that sets
// something up for a cell on display and undoes it here must answer both operations.
void MessageInterceptor::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& source, ui::TableViewCell& item, const ui::IndexPath& position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidEndDisplayingCellForRowAtIndexPath)) target->tableViewDidEndDisplayingCellForRowAtIndexPath(source, item, position);
}

// The same pairing applies to headers: one object should answer both the display and the end of
// display if it keeps state between them.
void MessageInterceptor::tableViewDidEndDisplayingHeaderViewForSection(ui::TableView& source, ui::View& item, long position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidEndDisplayingHeaderViewForSection)) target->tableViewDidEndDisplayingHeaderViewForSection(source, item, position);
}

void MessageInterceptor::tableViewDidEndDisplayingFooterViewForSection(ui::TableView& source, ui::View& item, long position) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidEndDisplayingFooterViewForSection)) target->tableViewDidEndDisplayingFooterViewForSection(source, item, position);
}

void MessageInterceptor::tableViewAccessoryButtonTappedForRowWithIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewAccessoryButtonTappedForRowWithIndexPath)) target->tableViewAccessoryButtonTappedForRowWithIndexPath(source, item);
}

// Highlighting and selection are distinct operations; refusing one here does not alter how the
// other is forwarded.
bool MessageInterceptor::tableViewShouldHighlightRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewShouldHighlightRowAtIndexPath)) return target->tableViewShouldHighlightRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewShouldHighlightRowAtIndexPath(source, item);
}

// Highlight and unhighlight are resolved independently, so an object that changes a row's look in
// one should answer both.
void MessageInterceptor::tableViewDidHighlightRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidHighlightRowAtIndexPath)) target->tableViewDidHighlightRowAtIndexPath(source, item);
}

void MessageInterceptor::tableViewDidUnhighlightRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidUnhighlightRowAtIndexPath)) target->tableViewDidUnhighlightRowAtIndexPath(source, item);
}

// An empty optional from the target is a real answer and is returned as such. Only the absence of
// a target leads to the base delegate's default.
std::optional<ui::IndexPath> MessageInterceptor::tableViewWillSelectRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillSelectRowAtIndexPath)) return target->tableViewWillSelectRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewWillSelectRowAtIndexPath(source, item);
}

// As with selection, an empty result from the target is kept and not replaced by the default.
std::optional<ui::IndexPath> MessageInterceptor::tableViewWillDeselectRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillDeselectRowAtIndexPath)) return target->tableViewWillDeselectRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewWillDeselectRowAtIndexPath(source, item);
}

// If the middle man answers this, the receiver does not learn of the selection unless told by the
// middle man.
void MessageInterceptor::tableViewDidSelectRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidSelectRowAtIndexPath)) target->tableViewDidSelectRowAtIndexPath(source, item);
}

void MessageInterceptor::tableViewDidDeselectRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidDeselectRowAtIndexPath)) target->tableViewDidDeselectRowAtIndexPath(source, item);
}

// The editing style, the delete title and the indentation are resolved one by one, so they can
// come from different objects for the same row.
ui::TableViewCellEditingStyle MessageInterceptor::tableViewEditingStyleForRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewEditingStyleForRowAtIndexPath)) return target->tableViewEditingStyleForRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewEditingStyleForRowAtIndexPath(source, item);
}

// An empty title from the target is also returned as given; the default applies only when neither
// object answers.
std::string MessageInterceptor::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewTitleForDeleteConfirmationButtonForRowAtIndexPath)) return target->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(source, item);
}

bool MessageInterceptor::tableViewShouldIndentWhileEditingRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewShouldIndentWhileEditingRowAtIndexPath)) return target->tableViewShouldIndentWhileEditingRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewShouldIndentWhileEditingRowAtIndexPath(source, item);
}

// The beginning and end of editing follow the same rule as the display pairs: state kept between
// them needs one object that answers both.
void MessageInterceptor::tableViewWillBeginEditingRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewWillBeginEditingRowAtIndexPath)) target->tableViewWillBeginEditingRowAtIndexPath(source, item);
}

void MessageInterceptor::tableViewDidEndEditingRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewDidEndEditingRowAtIndexPath)) target->tableViewDidEndEditingRowAtIndexPath(source, item);
}

// The level comes from a single object; indents from the middle man and the receiver are not added
// together.
long MessageInterceptor::tableViewIndentationLevelForRowAtIndexPath(ui::TableView& source, const ui::IndexPath& item) {
    if (const auto target = forwardingTargetForSelector(TableOp::TableViewIndentationLevelForRowAtIndexPath)) return target->tableViewIndentationLevelForRowAtIndexPath(source, item);
    return ui::TableViewDelegate::tableViewIndentationLevelForRowAtIndexPath(source, item);
}
