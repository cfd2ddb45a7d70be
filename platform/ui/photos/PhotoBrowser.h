#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

class Button;
class ImageView;
class PhotoBrowser;
class ScrollView;

// One picture of the browser: its address and, once loaded through the image loader, the
// picture (a null image until then). A picture of outside content (its address written by a
// stranger: a post, a news body) is loaded as such: it reaches no address of this machine or a
// private network, judged where each connection goes; the app's own pictures load as before.
class PhotoBrowserPhoto {
public:
    explicit PhotoBrowserPhoto(std::string url, bool outsideContent = false)
        : url_(std::move(url)), outsideContent_(outsideContent) {}
    const std::string& url() const { return url_; }
    bool isOutsideContent() const { return outsideContent_; }
    const gfx::Image& underlyingImage() const { return image_; }
    void setUnderlyingImage(gfx::Image image) { image_ = std::move(image); }

private:
    std::string url_;
    bool outsideContent_ = false;
    gfx::Image image_;
};

// What the browser tells its owner (held weakly); both optional.
class PhotoBrowserDelegate {
public:
    enum class Op { ActionButtonPressedForPhotoAtIndex, DoneButtonPressedForPhotoAtIndex };
    virtual ~PhotoBrowserDelegate() = default;
    virtual bool responds(Op) const { return true; }
    // The action button, when the browser's own share sheet is replaced (useCustomShare).
    virtual void photoBrowserActionButtonPressedForPhotoAtIndex(PhotoBrowser&, long /*index*/) {}
    // The second button while it is a save button (saveFunction).
    virtual void photoBrowserDoneButtonPressedForPhotoAtIndex(PhotoBrowser&, long /*index*/) {}
};

struct PhotoBrowserSettings {
    bool displayActionButton = true;
    bool displayArrowButton = true;
    bool displayCounterLabel = true;
    bool useWhiteBackgroundColor = false;
    bool usePopAnimation = false;
    // The action button calls the delegate instead of opening the browser's own sheet.
    bool useCustomShare = false;
    // The second button is "Save" and calls the delegate instead of closing.
    bool saveFunction = false;
    // A single tap on a picture closes the browser.
    bool dismissOnTouch = false;
    // The controls hide by themselves after a while and when dragging starts.
    bool autoHideInterface = true;
};

// A full-screen browser of pictures given by address: horizontal pages on black (or white),
// each picture zooming 1 to 3 by a double tap, loaded through the image loader; a toolbar with
// the action button and the done (or save) button, optional arrow buttons and a counter. Shown
// from a source view it opens by zooming out of it and, closed by a tap on the page it opened
// on, zooms back into it; otherwise it opens and closes with the plain animation. Only the
// current page and its neighbours hold their pictures (a page left behind lets its picture
// and its photo's underlying image go, and loads again when it comes near). Main thread.
class PhotoBrowser : public ViewController, public ScrollViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;
    static constexpr double kMaximumZoom = 3;
    // Pages on each side of the current one whose pictures are loaded.
    static constexpr long kLoadedNeighbours = 1;

    static std::shared_ptr<PhotoBrowser> create(std::vector<std::shared_ptr<PhotoBrowserPhoto>> photos,
                                                std::shared_ptr<View> animatedFromView);
    std::string className() const override { return "IDMPhotoBrowser"; }

    PhotoBrowserSettings settings;
    void setDelegate(std::weak_ptr<PhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PhotoBrowserDelegate> delegate() const { return delegate_.lock(); }
    // The page shown first; an index beyond the list shows the last page.
    void setInitialPageIndex(long index);
    long initialPageIndex() const { return initialPage_; }
    long currentPageIndex() const { return currentPage_; }
    // Moves to a page (clamped), without animation.
    void setCurrentPageIndex(long index);
    std::size_t numberOfPhotos() const { return photos_.size(); }
    std::shared_ptr<PhotoBrowserPhoto> photoAtIndex(long index) const;
    const std::shared_ptr<View>& animatedFromView() const { return sourceView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // The toolbar's buttons and a single tap on a picture.
    void actionButtonPressed();
    void doneButtonPressed();
    void handleSingleTap();
    // How the last closing went: zoomed back into the source view, or the plain animation.
    bool closedIntoSourceView() const { return closedIntoSource_; }

    const std::shared_ptr<Button>& actionButton() const { return actionButton_; }
    const std::shared_ptr<Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<ScrollView>& pagingScrollView() const { return pager_; }
    // The image view of a page.
    std::shared_ptr<ImageView> pageImageView(long index) const;

    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

protected:
    PhotoBrowser() = default;
    friend class ViewController;

private:
    void buildPages();
    void buildToolbar();
    void loadPage(long index);
    void loadPagesAroundCurrent();
    void close(bool intoSource);

    std::vector<std::shared_ptr<PhotoBrowserPhoto>> photos_;
    std::shared_ptr<View> sourceView_;
    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    long initialPage_ = 0;
    long currentPage_ = 0;
    bool closedIntoSource_ = false;
    std::shared_ptr<ScrollView> pager_;
    std::vector<std::shared_ptr<ScrollView>> zoomViews_;
    std::vector<std::shared_ptr<ImageView>> imageViews_;
    std::set<long> loadedPages_;
    std::shared_ptr<View> toolbar_;
    std::shared_ptr<Button> actionButton_;
    std::shared_ptr<Button> doneButton_;
};

}  // namespace ui
