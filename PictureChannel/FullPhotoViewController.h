#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class ScrollView;
}  // namespace ui

// The shared full-screen photo pager over a row of thumbnails: the tapped picture flies from its
// thumbnail to full screen, the pictures page on black (each zooms 1 to 2 by a double tap) and a
// single tap flies the current one back to its thumbnail and closes. Optional share and save
// buttons hand the current picture to the caller. Only the current page and its neighbours
// hold their full pictures; the other pages show their resting picture (the thumbnail or the
// placeholder) until they come near. A "file://" address of a picture the user saved (in the
// album folder) is read from its file off the main thread; any other local address is not read.
class FullPhotoViewController : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    // A page's address, or a ready picture.
    using ImgUrl = std::variant<std::string, gfx::Image>;
    // (the current page's address, the thumbnail's picture when it is an image view, the viewer)
    using PhotoBlock = std::function<void(const std::string& url, const gfx::Image& thumbnail,
                                          FullPhotoViewController& viewer)>;
    static constexpr long kFirstPageTag = 9999;
    static constexpr double kFlightSeconds = 0.25;
    static constexpr double kBarHeight = 5;
    // Pages on each side of the current one whose pictures are loaded.
    static constexpr std::uint64_t kLoadedNeighbours = 1;

    static std::shared_ptr<FullPhotoViewController> create(std::vector<std::shared_ptr<ui::View>> imageViews,
                                                           std::optional<std::vector<ImgUrl>> imgUrls,
                                                           std::uint64_t imageIndex, PhotoBlock shareBlock,
                                                           PhotoBlock saveBlock);
    std::string className() const override { return "FullPhotoViewController"; }

    // Presents the viewer over `controller` (its own flight instead of an animation).
    void showOnViewController(const std::shared_ptr<ui::ViewController>& controller);
    void setDismissBlock(std::function<void()> block) { DismissBlock = std::move(block); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The layout pass: the pager takes the view's bounds and stays on the current page.
    void viewWillLayoutSubviews();
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;

    void shareTouch();
    void saveTouch();
    void onDismiss();
    void doubleTapRecognizer(ui::GestureRecognizer& recognizer);
    gfx::Rect zoomRectForScale(double scale, gfx::Point center) const;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The zoom view of page j, when the pages are built.
    std::shared_ptr<ui::ScrollView> pageZoomView(std::uint64_t j) const;
    // The progress bar of page j.
    std::shared_ptr<ui::ImageView> pageBar(std::uint64_t j) const;
    // The flying picture while a flight runs.
    const std::shared_ptr<ui::ImageView>& flyingView() const { return flying_; }

    std::vector<std::shared_ptr<ui::View>> imageViews;
    std::optional<std::vector<ImgUrl>> imgUrls;
    std::uint64_t imageIndex = 0;
    PhotoBlock shareBlock;
    PhotoBlock saveBlock;
    std::shared_ptr<ui::ViewController> oldViewController;
    std::vector<gfx::Rect> oldFrames;
    std::function<void()> DismissBlock;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> shareBtn;
    std::shared_ptr<ui::Button> saveBtn;
    std::vector<std::shared_ptr<ui::ImageView>> photos;

protected:
    FullPhotoViewController() = default;
    friend class ui::ViewController;

private:
    void makeButtons();
    void recordFrames();
    void flyIn();
    void buildPages();
    void buildPage(std::uint64_t j);
    void loadPage(std::uint64_t j, const std::shared_ptr<ui::ImageView>& photo, const std::shared_ptr<ui::ImageView>& bar);
    // Page j shows the saved picture in `file` once it is decoded off the main thread.
    void loadSavedPage(std::uint64_t j, const std::shared_ptr<ui::ImageView>& photo, const std::filesystem::path& file);
    void removePages();
    bool isNearCurrent(std::uint64_t j) const;
    void loadPagesAroundCurrent();
    // What page j shows without loading: a ready picture, else the thumbnail or placeholder.
    gfx::Image restingPicture(std::uint64_t j) const;
    // The thumbnail's picture: a button's current background, an image view's picture, else none.
    gfx::Image thumbnailPicture(std::uint64_t j) const;
    gfx::Image imageViewThumbnail(std::uint64_t j) const;
    std::string currentURL() const;

    bool shownOnController_ = false;
    bool opened_ = false;
    std::shared_ptr<ui::ImageView> flying_;
    std::set<std::uint64_t> loadedPages_;
};
