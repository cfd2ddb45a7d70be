/*
 * Shows a list of pictures full screen as a view laid over the caller's screen, growing out of the
 * frame of the view it was opened from. The factory fills the fields and starts the opening
 * animation; the picture scroller and the tap handling exist only once that has ended, so methods
 * that use the scroller check for it first. With titles on, a tap shows or hides the surrounding
 * controls; otherwise it reports the current picture and closes. Closing shrinks the view back to
 * the old frame and then drops its subviews, list, blocks and controller.
 */
#include "PictureChannel/ImageListScrollV.h"

#include "PictureChannel/ImageManger.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/imageloader/ImageManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextPanelHeight = 100;
constexpr double kSaveSide = 50;

// The frame is the area that takes taps, while the insets only place the picture inside it.
// Clipping is switched on so that the rounded corners apply to the content too.
std::shared_ptr<ui::Button> chromeButton(const gfx::Rect& frame, const char* picture, const gfx::EdgeInsets& insets) {
    auto button = ui::Button::create(frame);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(picture), ui::ControlStates::Normal);
    button->setImageEdgeInsets(insets);
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setBackgroundColor(gfx::Color::clear());
    button->layer()->setCornerRadius(3);
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

std::shared_ptr<ImageListScrollV> ImageListScrollV::creatImageContentWithImageItemList(
    std::vector<Element> list, bool haveImageDetaileTitle, const std::shared_ptr<ui::View>& originFromView,
    const std::shared_ptr<ui::ViewController>& viewControl, std::int64_t originShowIndex, TapBlock tapBlock) {
    auto viewer = make<ImageListScrollV>(ui::Screen::mainScreen().bounds());
    viewer->itemList = std::move(list);
    viewer->showTitle = haveImageDetaileTitle;
    viewer->oldVC = viewControl;
    // Both the source view and the controller are needed to work out the starting frame. Without
    // them oldFrame keeps its initial value, and the opening and closing animations use that.
    if (originFromView && viewControl) {
        viewer->oldFrame = originFromView->convertRectToView(originFromView->bounds(), viewControl->view());
    }
    viewer->originIndex = originShowIndex;
    viewer->tapBlock = std::move(tapBlock);
    // Comes after all fields are set, because it reads oldFrame and oldVC at once and the content
    // built later reads the rest.
    viewer->addImageScrollVToWindow();
    return viewer;
}

void ImageListScrollV::addImageScrollVToWindow() {
    using namespace ui::Autoresizing;
    const auto bounds = ui::Screen::mainScreen().bounds();
    // Starts at the source view's place and half transparent; the animation below brings it to the
    // full screen and full opacity, and removeImageScrollV goes the same way back.
    setFrame(oldFrame);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                        FlexibleBottomMargin);
    setBackgroundColor(gfx::Color::black());
    setAlpha(0.5);
    std::shared_ptr<ui::View> host;
    // The navigation controller's view is preferred over the controller's own, so that the viewer
    // also covers the navigation bar. Without a controller the viewer is not added to any view
    // here.
    if (oldVC) host = oldVC->navigationController() ? oldVC->navigationController()->view() : oldVC->view();
    if (host) host->addSubview(sharedAs<ui::View>());
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    ui::View::animate(
        kOpenSeconds,
        [weak, bounds] {
            if (const auto self = weak.lock()) {
                self->setFrame(bounds);
                self->setAlpha(1);
            }
        },
        [weak](bool) {
            // The content waits for the end of the animation because buildContent and
            // buildTitleChrome take their sizes from bounds(), which should be the full screen by
            // then.
            if (const auto self = weak.lock()) self->buildContent();
        });
}

void ImageListScrollV::buildTitleChrome() {
    const double width = bounds().size.width;
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    // Opposite values in the second and fourth inset move the arrow sideways without changing its
    // size, while the tap area stays 60 by 40.
    backBtn = chromeButton({10, 20, 60, 40}, "navc_back", {0, -20, 0, 20});
    backBtn->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->removeImageScrollV();
    }, ui::ControlEvent::TouchUpInside);
    // Leaves 10 to the right edge: in a 400 wide view the button runs from 330 to 390. The
    // flexible left margin keeps that distance when the width changes.
    shareBtn = chromeButton({width - 70, 20, 60, 40}, "navc_share", {5, 20, 5, -10});
    shareBtn->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    shareBtn->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->shareEvent();
    }, ui::ControlEvent::TouchUpInside);
    // A strip along the bottom edge: in a view 800 high it starts at 700. The flexible top margin
    // keeps it at the bottom after a size change.
    textContent = ui::TextView::create({0, bounds().size.height - kTextPanelHeight, width, kTextPanelHeight});
    textContent->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    textContent->setTextColor(gfx::Color::white());
    textContent->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.5));
    textContent->setEditable(false);
    addSubview(backBtn);
    addSubview(shareBtn);
    addSubview(textContent);
}

void ImageListScrollV::buildContent() {
    using namespace ui::Autoresizing;
    if (showTitle) buildTitleChrome();
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    // Made before the scroller, because the same recognizer is handed to it below.
    const auto tap = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapGestureEvent();
    });
    addGestureRecognizer(tap);
    scrollV = MRImgShowView::create(bounds(), itemList, originIndex);
    scrollV->requireDoubleGestureRecognizer(tap);
    scrollV->setIndicatorStyle(ui::ScrollViewIndicatorStyle::White);
    scrollV->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                 FlexibleTopMargin | FlexibleBottomMargin);
    scrollV->setPagingEnabled(true);
    addSubview(scrollV);
    // The scroller was added last and fills the view, so it would cover the controls. Any of them
    // may be null, as the title controls depend on showTitle and the save button on
    // createSaveImageBtn.
    for (const auto& button : {backBtn, shareBtn, saveImageBtn}) {
        if (button) bringSubviewToFront(button);
    }
    if (textContent) bringSubviewToFront(textContent);
}

std::string ImageListScrollV::titleOf(const Element& element) {
    const auto* item = std::get_if<std::shared_ptr<ImageItem>>(&element);
    // Checks twice, for the kind of element and for a null item. Addresses and ready pictures have
    // no title and give an empty text.
    return item && *item ? (*item)->itemImgTitle : "";
}

std::string ImageListScrollV::saveURLOf(const Element& element) {
    if (const auto* item = std::get_if<std::shared_ptr<ImageItem>>(&element)) return *item ? (*item)->itemImageURL : "";
    if (const auto* url = std::get_if<std::string>(&element)) return *url;
    return "";
}

void ImageListScrollV::tapGestureEvent() {
    if (!showTitle) {
        // The block is called before closing starts, since the end of the closing animation clears
        // both the list and the block.
        if (tapBlock && scrollV && !itemList.empty()) {
            tapBlock(itemList[static_cast<std::size_t>(scrollV->curIndex())]);
        }
        removeImageScrollV();
        return;
    }
    // The back button's opacity stands for the whole group: anything but 0 hides all three, and 0
    // shows them again. The save button is not in the group and stays visible.
    const double alpha = backBtn && backBtn->alpha() != 0 ? 0 : 1;
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    ui::View::animate(0.1, [weak, alpha] {
        const auto self = weak.lock();
        if (!self) return;
        for (const auto& view : {std::static_pointer_cast<ui::View>(self->backBtn),
                                 std::static_pointer_cast<ui::View>(self->textContent),
                                 std::static_pointer_cast<ui::View>(self->shareBtn)}) {
            if (view) view->setAlpha(alpha);
        }
    });
}

void ImageListScrollV::shareEvent() {
    // The index is read while the scroller still exists; closing resets it. The viewer closes even
    // when no share block is set.
    if (shareBlock && scrollV) shareBlock(scrollV->curIndex());
    removeImageScrollV();
}

void ImageListScrollV::createSaveImageBtn() {
    const auto size = bounds().size;
    // Keeps 10 to the right and bottom edges: in a 400 by 800 view the button starts at (340,
    // 740). The flexible left and top margins hold it in that corner when the size changes.
    saveImageBtn = ui::Button::create(
        gfx::Rect{size.width - 10 - kSaveSide, size.height - 10 - kSaveSide, kSaveSide, kSaveSide});
    saveImageBtn->setBackgroundColor(gfx::Color::clear());
    saveImageBtn->setImage(gfx::ImageLibrary::shared().imageNamed("Posts_saveImage"), ui::ControlStates::Normal);
    saveImageBtn->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    saveImageBtn->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->saveImageAction();
    }, ui::ControlEvent::TouchUpInside);
    addSubview(saveImageBtn);
}

void ImageListScrollV::saveImageAction() {
    if (!saveImageBtn || !scrollV || itemList.empty()) return;
    // The selected state doubles as the mark of a running save, so a second tap only shows a
    // message and does not start another save.
    if (saveImageBtn->isSelected()) {
        ui::Toast::show(sharedAs<ui::View>(), "正在保存图片");
        return;
    }
    saveImageBtn->setSelected(true);
    const std::string url = saveURLOf(itemList[static_cast<std::size_t>(scrollV->curIndex())]);
    // The viewer may close before the save ends, so the callback must not keep the button alive.
    const std::weak_ptr<ui::Button> button = saveImageBtn;
    // Every outcome, the manager's refusals included, ends the save.
    const auto done = [button](bool, const std::optional<fnd::Error>&) {
        if (const auto shown = button.lock()) shown->setSelected(false);
    };
    auto& loader = *ui::ImageManager::shared();
    // A picture already in the disk cache is saved from the cache, memory first; otherwise the
    // manager gets the address.
    if (loader.diskImageExists(url)) {
        gfx::Image picture = loader.imageFromMemoryCache(url).value_or(gfx::Image());
        // A picture on disk but not in memory is read from the disk cache.
        if (!picture) picture = gfx::Image::decode(loader.cache().diskData(url).value_or(""));
        ImageManger::sharedManager().imageDownWithImage(picture, sharedAs<ui::View>(), Common::getTimeTamp(), done);
    } else {
        ImageManger::sharedManager().imageDownWithURL(url, sharedAs<ui::View>(), done);
    }
}

void ImageListScrollV::originShowIndex(std::int64_t index) {
    // An empty list has to leave early, because clamp would get an upper limit of -1 below its
    // lower limit of 0, which is undefined.
    if (itemList.empty()) return;
    // Indexes outside the list move to its nearest end: with 5 pictures, 9 becomes 4 and -1
    // becomes 0.
    const auto clamped = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(itemList.size()) - 1);
    if (scrollV) scrollV->setContentOffset({static_cast<double>(clamped) * bounds().size.width, 0});
    if (textContent) textContent->setText(titleOf(itemList[static_cast<std::size_t>(clamped)]));
}

void ImageListScrollV::originShowItem(const Element& item) {
    // Items and addresses by value; ready pictures have no identity to look for.
    const auto same = [&item](const Element& element) {
        // Comparing the kinds first means the std::get calls below cannot throw. Two items match
        // only when they are the same object, so a separate item with equal fields is not found.
        if (element.index() != item.index() || std::holds_alternative<gfx::Image>(item)) return false;
        if (const auto* url = std::get_if<std::string>(&item)) return *url == std::get<std::string>(element);
        return std::get<std::shared_ptr<ImageItem>>(item) == std::get<std::shared_ptr<ImageItem>>(element);
    };
    const auto found = std::find_if(itemList.begin(), itemList.end(), same);
    // An element that is not in the list leaves the shown picture and the title as they are.
    if (found != itemList.end()) originShowIndex(found - itemList.begin());
}

void ImageListScrollV::rotateEventTo(ui::InterfaceOrientation orientation) {
    fnd::log("-==-");
    const auto screen = ui::Screen::mainScreen().bounds().size;
    // Sorting the two sides makes the result depend only on the requested orientation, not on
    // whether the screen's bounds have turned yet.
    const double shortSide = std::floor(std::min(screen.width, screen.height));
    const double longSide = std::floor(std::max(screen.width, screen.height));
    const bool portrait = orientation == ui::InterfaceOrientation::Portrait ||
                          orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    const double width = portrait ? shortSide : longSide;
    const double height = portrait ? longSide : shortSide;
    if (!scrollV) return;
    // The content is three pages wide and the offset selects the middle one: turning an 400 by 800
    // screen to landscape gives a width of 2400 and an offset of 800.
    scrollV->setContentSize({3 * width, height});
    scrollV->setContentOffset({width, 0}, true);
}

void ImageListScrollV::removeImageScrollV() {
    const std::weak_ptr<ImageListScrollV> weak = sharedAs<ImageListScrollV>();
    // Copied now, so the animation does not depend on the field later.
    const auto target = oldFrame;
    ui::View::animate(
        kCloseSeconds,
        [weak, target] {
            const auto self = weak.lock();
            if (!self) return;
            self->setFrame(target);
            self->setAlpha(0.5);
            for (const auto& subview : self->subviews()) subview->setAlpha(0);
        },
        [weak](bool) {
            // This strong reference keeps the viewer alive to the end of the callback, even when
            // removeFromSuperview gives up the last other owner.
            const auto self = weak.lock();
            if (!self) return;
            // Goes through a copy of the list, because each removal changes the list of subviews
            // being walked.
            for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(self->subviews())) subview->removeFromSuperview();
            self->backBtn.reset();
            self->shareBtn.reset();
            self->saveImageBtn.reset();
            self->textContent.reset();
            self->scrollV.reset();
            self->itemList.clear();
            // Dropping the blocks lets go of whatever they captured, which breaks the cycle if one
            // of them holds this viewer.
            self->tapBlock = nullptr;
            self->shareBlock = nullptr;
            self->oldVC.reset();
            self->removeFromSuperview();
        });
}
