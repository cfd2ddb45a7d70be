/*
 * Builds a row of title buttons with a sliding highlight, either in a plain holder view or in a
 * scroll view, and keeps the selection in step with it. Titles are stored first, then a builder
 * clears the bar and recreates its views, marking the button at the 0-based index. selectIndex
 * holds the matching 1-based tag and moves with later selections, while index stays as the caller
 * set it. Taps and selections from code meet in moveSelection, which slides the highlight and then
 * scrolls the row. Only the tap path goes on to tell the delegate. A set scrollV means the
 * scrolling layout, and reloadData and getBtnIndex branch on it.
 */
#include "ui/DWBtnSelectView.h"
#include "ui/ViewHelpers.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/theme/ThemeBindings.h"

#include <algorithm>

namespace {

using namespace ui::Autoresizing;

constexpr ui::AutoresizingMask kBarFlexibleAll =
    FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin | FlexibleTopMargin | FlexibleHeight | FlexibleBottomMargin;
// Height and bottom margin are left out, so a view with this mask keeps both when its parent is
// resized. That holds the underline 2 points high at the lower edge.
constexpr ui::AutoresizingMask kSidesAndTop = FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin | FlexibleTopMargin;
constexpr ui::AutoresizingMask kSides = FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin;

// Normal title colour: follows the theme.
ui::ColorPicker titleColorPicker() {
    return [](const std::string& theme) -> std::optional<gfx::Color> {
        return theme == "NIGHT" ? gfx::Color::fromHex(0x999999) : gfx::Color::fromHex(0x000000);
    };
}

// Depth-first, back to front, the view itself excluded.
std::shared_ptr<ui::View> firstDescendantWithTag(const ui::View& view, long tag) {
    // Starting at the children matters when a screen has given the bar itself a tag that equals a
    // button number: the bar must not be found as its own button.
    for (const auto& child : view.subviews()) {
        if (auto found = child->viewWithTag(tag)) return found;
    }
    return nullptr;
}

}  // namespace

gfx::Color DWBtnSelectView::selectedBlue() { return gfx::Color::rgb255(116, 181, 247); }

// ---- Creation ----

std::shared_ptr<DWBtnSelectView> DWBtnSelectView::create(const gfx::Rect& frame) {
    auto bar = make<DWBtnSelectView>(frame);
    bar->scale_x = 1;
    bar->scale_y = 1;
    bar->isFirstJump = true;
    bar->duration = 0.3f;
    return bar;
}

std::shared_ptr<DWBtnSelectView> DWBtnSelectView::create(const gfx::Rect& frame,
                                                         std::weak_ptr<DWBtnTitleDelete> delegate) {
    auto bar = create(frame);
    bar->delegate = std::move(delegate);
    return bar;
}

std::shared_ptr<DWBtnSelectView> DWBtnSelectView::createFromNib(const gfx::Rect& frame) {
    auto bar = make<DWBtnSelectView>(frame);
    bar->awakeFromNib();
    return bar;
}

void DWBtnSelectView::awakeFromNib() {
    scale_x = 1;
    scale_y = 1;
    duration = 0.3f;
}

int DWBtnSelectView::visibleCount() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 10 : 5;
}

int DWBtnSelectView::leadCount() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 5 : 2;
}

double DWBtnSelectView::visibleWidth() const {
    const double width = frame().width();
    return shouldShowMoreButton ? width - kMoreButtonRoom : width;
}

// ---- Titles and rebuilding ----

void DWBtnSelectView::btnNameDataWithArr(const std::vector<std::string>& titles) {
    btnTitleArr = titles;
    creatBtnsV();
}

void DWBtnSelectView::btnNameDataInScrollVWithArr(const std::vector<std::string>& titles) {
    btnTitleArr = titles;
    creatBtnsInScrollV();
}

void DWBtnSelectView::reloadData() {
    if (scrollV) creatBtnsInScrollV();
    else creatBtnsV();
}

// The underline covers the middle 80 percent of the highlight. For a 64 by 40 frame it starts at x
// 6.4, y 38 and is 51.2 wide. As a child of the highlight it slides along without an animation of
// its own.
std::shared_ptr<ui::View> DWBtnSelectView::makeHighlight(const gfx::Rect& frame, ui::AutoresizingMask mask) const {
    auto highlight = ui::View::create(frame);
    highlight->setAutoresizingMask(mask);
    highlight->setBackgroundColor(gfx::Color::clear());
    const double w = frame.width();
    const double h = frame.height();
    auto underline = ui::View::create({0.1 * w, h - 2, 0.8 * w, 2});
    underline->setBackgroundColor(selectedBlue());
    underline->setTag(kUnderlineTag);
    underline->setAutoresizingMask(kSidesAndTop);
    highlight->addSubview(underline);
    return highlight;
}

std::shared_ptr<ui::Button> DWBtnSelectView::makeTitleButton(std::size_t i, const gfx::Rect& frame,
                                                             ui::AutoresizingMask mask) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame(frame);
    ui::bindTitleColor(button, titleColorPicker(), ui::ControlStates::Normal);
    button->setTitleColor(selectedBlue(), ui::ControlStates::Selected);
    button->setBackgroundColor(gfx::Color::clear());
    button->titleLabel()->setFont(AppConfig::sharedManager().fontNormalSystem());
    // Tags start at 1, so the button for btnTitleArr[0] has tag 1. selectIndex and the delegate
    // calls use this numbering, whereas index and titleofIndex count from 0.
    button->setTag(static_cast<long>(i) + 1);
    button->setTitle(btnTitleArr[i], ui::ControlStates::Normal);
    button->setAutoresizingMask(mask);
    // An index beyond the last title matches no button. currentSelect then stays empty, because
    // both builders reset it before they create buttons.
    if (i == index) {
        currentSelect = button;
        button->setSelected(true);
    }
    // The bar owns the button through its view tree and the button owns this closure, so a strong
    // pointer here would form a cycle and keep the bar alive for good.
    const std::weak_ptr<DWBtnSelectView> weakSelf = sharedAs<DWBtnSelectView>();
    button->addTarget(
        [weakSelf](ui::Control& sender) {
            if (const auto self = weakSelf.lock()) self->clickBtnAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    return button;
}

// The button and its shadow are placed from the right edge and keep their distance to it. On a 320
// wide bar the reserved room starts at 275, the button spans 277.5 to 317.5, and the shadow spans
// 270 to 275, over the end of the titles.
void DWBtnSelectView::addMoreButton(ui::View& parent) {
    const double width = frame().width();
    const double height = frame().height();
    auto more = ui::Button::create(ui::ButtonType::Custom);
    more->setBackgroundColor(gfx::Color::clear());
    more->setImage(gfx::ImageLibrary::shared().imageNamed("plus"), ui::ControlStates::Normal);
    more->setFrame({width - 42.5, 0, 40, height});
    more->setAutoresizingMask(FlexibleLeftMargin);
    more->setImageEdgeInsets({5, 5, 5, 5});
    more->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    // One more than the last title's tag, so with 4 titles it is 5. clickBtnAction recognises the
    // button by this being greater than countsTitle(), which is why a new title list needs a
    // rebuild.
    more->setTag(countsTitle() + 1);
    const std::weak_ptr<DWBtnSelectView> weakSelf = sharedAs<DWBtnSelectView>();
    more->addTarget(
        [weakSelf](ui::Control& sender) {
            if (const auto self = weakSelf.lock()) self->clickBtnAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    parent.addSubview(more);

    auto shadow = ui::ImageView::create(gfx::Rect{width - 50, 0, 5, height});
    shadow->setAutoresizingMask(FlexibleLeftMargin);
    shadow->setImage(gfx::ImageLibrary::shared().imageNamed("column_shadow"));
    parent.addSubview(shadow);
}

// The selection follows the button that the rebuild marked (the one at `index`).
void DWBtnSelectView::finishRebuild() { selectIndex = static_cast<long>(index) + 1; }

// Old views go first, along with the pointers that later calls would follow to them. Views that a
// screen has added to the bar or the holder, the header labels included, have to be added again
// afterwards.
void DWBtnSelectView::creatBtnsV() {
    removeAllSubviews(*this);
    // The flat layout has no row: forgetting it keeps later calls away from the removed one.
    scrollV.reset();
    currentSelect.reset();
    const double width = frame().width();
    const double height = frame().height();

    auto holder = ui::View::create({0, 0, width * scale_x, height * scale_y});
    holder->setAutoresizingMask(kBarFlexibleAll);
    ui::bindBackgroundColor(holder, "BG");
    addSubview(holder);
    btnsBGV = holder;

    const std::size_t n = btnTitleArr.size();
    // Without titles there is nothing to divide by, and btnLength keeps its earlier value. With 5
    // titles on a 320 wide bar that shows the more button, each gets (320 - 45) / 5 = 55.
    if (n > 0) {
        btnLength = static_cast<float>((shouldShowMoreButton ? width - kMoreButtonRoom : width) / static_cast<double>(n));
    }
    const double length = btnLength;
    selcetBGV = makeHighlight({static_cast<double>(index) * length, 0, length * scale_x, height * scale_y}, kSidesAndTop);
    holder->addSubview(selcetBGV);
    for (std::size_t i = 0; i < n; ++i) {
        const gfx::Rect frame{static_cast<double>(i) * length * scale_x, 0, length * scale_x, height * scale_y};
        holder->addSubview(makeTitleButton(i, frame, kSidesAndTop));
    }
    // Added after the titles so that the shadow is drawn above the last of them.
    if (shouldShowMoreButton) addMoreButton(*holder);
    finishRebuild();
}

void DWBtnSelectView::creatBtnsInScrollV() {
    removeAllSubviews(*this);
    currentSelect.reset();
    const double height = frame().height();
    const double visible = visibleWidth();
    // Here the length depends on the device and not on the number of titles: a phone bar 320 wide
    // without the more button gives 320 / 5 = 64, whether there are 3 titles or 30.
    btnLength = static_cast<float>(visible / visibleCount());

    auto row = ui::ScrollView::create(shouldShowMoreButton ? gfx::Rect{0, 0, visible, height} : bounds());
    ui::bindBackgroundColor(row, "BG");
    row->setShowsHorizontalScrollIndicator(false);
    row->setShowsVerticalScrollIndicator(false);
    row->setAutoresizingMask(kBarFlexibleAll);
    // The bar itself receives the end of a drag, which is how the snapping in
    // scrollViewDidEndDraggingWillDecelerate is reached.
    row->setDelegate(sharedAs<DWBtnSelectView>());
    row->setClipsToBounds(true);
    row->setScrollsToTop(false);
    scrollV = row;

    const double length = btnLength;
    selcetBGV = makeHighlight({static_cast<double>(index) * length, 0, length, height}, kSides);
    row->addSubview(selcetBGV);
    const std::size_t n = btnTitleArr.size();
    for (std::size_t i = 0; i < n; ++i) {
        row->addSubview(makeTitleButton(i, {static_cast<double>(i) * length, 0, length, height}, kSides));
    }
    addSubview(row);
    // The parent is the bar and not the row, so the button stays in place while the titles scroll.
    // It also means that getBtnIndex, which searches only the row in this layout, does not return
    // it.
    if (shouldShowMoreButton) addMoreButton(*this);
    finishRebuild();
    // Eight titles of 64 make 512, which scrolls on a 320 wide bar. Four make 256, and
    // setScrollVContentOffsetWithPosX then leaves the row alone.
    row->setContentSize({length * static_cast<double>(n), height});
}

// ---- Selection ----

void DWBtnSelectView::clickBtnAction(ui::Button& button) {
    // The delegate may drop its last reference to the bar during the callback. This pointer keeps
    // the bar alive until the method has returned.
    const auto keepAlive = sharedAs<DWBtnSelectView>();
    const long tag = button.tag();
    // Tapping the selected title again does nothing, and the delegate hears nothing. The more
    // button never becomes selectIndex here, so repeated taps on it are all reported.
    if (tag == selectIndex) return;
    if (tag <= countsTitle()) {
        selectIndex = tag;
        moveSelection(button.sharedAs<ui::Button>(), button.frame(), true);
    }
    // Sent after the selection has moved, so a delegate that calls currentTitle() from its
    // callback already gets the new title.
    sendTap(tag);
}

void DWBtnSelectView::btnSelectOrigionAtIndex(long i) {
    if (i <= 0 || i > countsTitle()) return;
    selectIndex = i;
    const auto found = firstDescendantWithTag(*this, i);
    // selectIndex is already set at this point, so currentTitle() answers with the requested title
    // even though no button can be marked.
    if (!found) {
        if (currentSelect) currentSelect->setSelected(false);
        currentSelect.reset();
        return;
    }
    moveSelection(std::dynamic_pointer_cast<ui::Button>(found), found->frame(), false);
}

// The old button is unmarked before the new one is marked, which also gives the right result when
// both are the same. The closure holds the highlight that exists now, so a rebuild during the
// slide does not redirect it to the new one. The row scrolls only in the completion, once the
// slide has ended, and only if the bar still exists.
void DWBtnSelectView::moveSelection(const std::shared_ptr<ui::Button>& button, const gfx::Rect& frame, bool linear) {
    if (currentSelect) currentSelect->setSelected(false);
    currentSelect = button;
    if (button) button->setSelected(true);
    const auto highlight = selcetBGV;
    const auto x = static_cast<float>(frame.origin.x);
    const std::weak_ptr<DWBtnSelectView> weakSelf = sharedAs<DWBtnSelectView>();
    auto slide = [highlight, frame] {
        if (highlight) highlight->setFrame(frame);
    };
    auto keepInView = [weakSelf, x](bool) {
        if (const auto self = weakSelf.lock()) self->setScrollVContentOffsetWithPosX(x);
    };
    if (linear) {
        animate(duration, 0, ui::AnimationOption::CurveLinear, slide, keepInView);
    } else {
        animate(duration, slide, keepInView);
    }
}

void DWBtnSelectView::sendTap(long tag) {
    if (const auto target = delegate.lock();
        target && target->responds(DWBtnTitleDelete::Op::BtnSelectIndexAction)) {
        target->btnSelectIndexAction(tag);
    }
    // The delegate is fetched again because the first callback may have released or replaced it.
    if (const auto target = delegate.lock();
        target && target->responds(DWBtnTitleDelete::Op::BtnSelectIndexActionBtnsV)) {
        target->btnSelectIndexActionBtnsV(tag, *this);
    }
}

std::string DWBtnSelectView::currentTitle() const {
    if (selectIndex >= 1 && selectIndex <= countsTitle()) return btnTitleArr[static_cast<std::size_t>(selectIndex - 1)];
    return "";
}

std::string DWBtnSelectView::titleofIndex(long i) const {
    if (i >= 0 && i < countsTitle()) return btnTitleArr[static_cast<std::size_t>(i)];
    return "";
}

// The result is 0-based while btnSelectOrigionAtIndex expects a 1-based number, so add 1 before
// passing it on, after checking for -1.
long DWBtnSelectView::titleIndexInBtnV(const std::string& title) const {
    const auto found = std::find(btnTitleArr.begin(), btnTitleArr.end(), title);
    return found == btnTitleArr.end() ? -1 : static_cast<long>(found - btnTitleArr.begin());
}

std::shared_ptr<ui::Button> DWBtnSelectView::getBtnIndex(long tag) const {
    const std::shared_ptr<ui::View> parent = scrollV ? std::static_pointer_cast<ui::View>(scrollV) : btnsBGV;
    if (!parent) return nullptr;
    for (const auto& child : parent->subviews()) {
        if (child->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(child);
    }
    return nullptr;
}
