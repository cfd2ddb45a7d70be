/*
 * Shows the saved pictures as a grid of buttons that open a pager or, in the edit mode, are ticked
 * for deletion. File names are listed first, then the files are read and shrunk on a work queue,
 * and the finished list comes back to the main loop, where the grid is rebuilt. A button's tag is
 * its index in _arrImages, and opening and deleting both find their item through it, so the list
 * and the grid have to change together. The clear button exists only during the edit mode, and its
 * presence decides what a tap does. Deleting ends with a new reading of the folder.
 */
#include "PictureChannel/PhotoAblumVCtrl.h"

#include "PictureChannel/FullPhotoViewController.h"
#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PictureShareContent.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// These two titles are also the state that photoSelect tests, so the bar button must start with
// the first one.
constexpr const char* kEditTitle = "编辑";
constexpr const char* kDoneTitle = "完成";
constexpr const char* kEmptyText = "暂无下载图片";

// What the main thread knows of a saved picture before it is read.
struct SavedFile {
    // Names, paths and addresses are collected before the job starts, so the reading job doesn't
    // need to ask the manager for anything.
    std::string name;
    std::filesystem::path path;
    std::string url;
};

// A copy of the picture no larger than a grid cell of `side` points at the screen's scale:
// the grid never holds a saved picture at its full size.
gfx::Image cellPicture(const gfx::Image& picture, double side, double screenScale) {
    // Read at scale 1: points are pixels.
    const gfx::Size size = picture.size();
    const double cell = side * screenScale;
    // Small pictures are returned as they are, never enlarged. The early return also keeps a null
    // picture away from the divisions below.
    if (picture.isNull() || (size.width <= cell && size.height <= cell)) return picture;
    // The smaller ratio keeps the proportions: with a side of 64 at scale 2 the cell is 128
    // pixels, so 1280 x 640 gets a fit of 0.1 and becomes 128 x 64.
    const double fit = std::min(cell / size.width, cell / size.height);
    // The lower limit of 1 matters for narrow strips: 4000 x 10 in a cell of 128 would round to a
    // height of 0.
    return picture.scaledTo({std::max(1.0, std::round(size.width * fit)), std::max(1.0, std::round(size.height * fit))});
}

// The file a "file://" address names.
std::filesystem::path pathOfFileURL(const std::string& url) {
    // An address of another kind, or one that can't be decoded, gives an empty path.
    if (!fnd::hasPrefix(url, "file://")) return {};
    return fnd::percentDecode(url.substr(7)).value_or("");
}

}  // namespace

// A width of 320 gives a gap of 12, a side of 64 and a step of 76. Rounding down keeps the cells
// on whole points.
PhotoAblumVCtrl::GridMetrics PhotoAblumVCtrl::gridMetricsForWidth(double width) {
    const double gap = std::floor(width / 25);
    const double size = std::floor(width / 5);
    return {gap, size, gap + size};
}

void PhotoAblumVCtrl::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStatisName("我的图片");
}

void PhotoAblumVCtrl::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar may have been built from this page's items before it loaded its view.
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
}

void PhotoAblumVCtrl::setupView() {
    setTitle("我的图片");
    using namespace ui::Autoresizing;
    _scrollV = ui::ScrollView::create(view()->bounds());
    ui::bindBackgroundColor(_scrollV, "BG");
    _scrollV->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                  FlexibleTopMargin | FlexibleBottomMargin);
    view()->addSubview(_scrollV);
    // The page owns its navigation item, so a strong reference in the button's handler would keep
    // the page alive.
    const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle(kEditTitle, ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->photoSelect();
        }));
}

void PhotoAblumVCtrl::setupData() {
    auto& manager = ImageManger::sharedManager();
    std::vector<SavedFile> files;
    for (const auto& name : manager.imageAblumALlImageNames()) {
        files.push_back({name, manager.imageAblumPathWithImageName(name), manager.imageAblumURLWithImageName(name)});
    }
    // Each reading takes a new number, and only the latest may deliver. If reading 2 starts while
    // 1 is still running, the result of 1 no longer matches and is dropped, whichever ends first.
    const auto generation = ++readGeneration_;
    const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
    // Cells are largest with the screen's long side across (after a rotation).
    const auto& screen = ui::Screen::mainScreen();
    const auto screenSize = screen.bounds().size;
    // On a 320 x 568 screen this gives a side of 113 rather than 64, so the kept pictures are also
    // large enough after a rotation and needn't be read again.
    const double side = gridMetricsForWidth(std::max(screenSize.width, screenSize.height)).size;
    const double scale = screen.scale();
    // The pictures are read into a new list, one at a time, each kept only at the cell's size;
    // the shown list changes only on the main loop.
    fnd::WorkQueue::global().async([weak, generation, files = std::move(files), side, scale] {
        std::vector<std::shared_ptr<ImageItem>> items;
        for (const auto& file : files) {
            // A file that yields a null picture still gets an item and a button, so it can be
            // ticked and deleted like the others.
            const gfx::Image picture = cellPicture(gfx::Image::fromFile(file.path, 1), side, scale);
            items.push_back(ImageItem::create(picture, "", file.name, file.url, file.name));
        }
        // The lambda is mutable so that its captured list can be moved into the page; in a const
        // lambda the move would turn into a copy.
        fnd::RunLoop::main().post([weak, generation, items = std::move(items)]() mutable {
            const auto self = weak.lock();
            if (!self || generation != self->readGeneration_) return;
            // The list and the grid are replaced in the same turn of the main loop, so no tap can
            // meet a tag that belongs to the old list.
            self->_arrImages = std::move(items);
            self->creatALlImageVInScrollV();
        });
    });
}

void PhotoAblumVCtrl::creatALlImageVInScrollV() {
    // Rotation and a finished reading both lead here, and neither checks that setupView has made
    // the scroll view.
    if (!_scrollV) return;
    const double width = view()->bounds().size.width;
    const auto grid = gridMetricsForWidth(width);
    // Goes through a copy, because removing a subview changes the scroll view's own list.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(_scrollV->subviews())) subview->removeFromSuperview();
    // With no pictures the label takes the place of the grid, and the button loop below runs zero
    // times.
    if (_arrImages.empty()) {
        auto label = QVLabel::create(_scrollV->bounds());
        label->setBackgroundColor(gfx::Color::clear());
        label->setText(kEmptyText);
        label->setFont(gfx::Font::boldSystemFont(20));
        label->setTextAlignment(gfx::TextAlignment::Center);
        using namespace ui::Autoresizing;
        label->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                                   FlexibleTopMargin | FlexibleBottomMargin);
        _scrollV->addSubview(label);
        showToast(*this, kEmptyText);
    }
    double x = grid.gap;
    double y = grid.gap;
    const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
    const auto tick = gfx::ImageLibrary::shared().imageNamed("image_check_bootom");
    for (std::size_t i = 0; i < _arrImages.size(); ++i) {
        auto button = ui::Button::create(gfx::Rect{x, y, grid.size, grid.size});
        button->setBackgroundImage(_arrImages[i]->itemImg, ui::ControlStates::Normal);
        button->setImage(tick, ui::ControlStates::Selected);
        button->setContentMode(ui::ContentMode::ScaleAspectFit);
        button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        // The tag ties the button to its item; btnEvent and deleateEvent read it back as an index
        // into _arrImages.
        button->setTag(static_cast<long>(i));
        // The button holds this handler, so capturing the button strongly would make it keep
        // itself alive.
        const std::weak_ptr<ui::Button> weakButton = button;
        button->addTarget(weak, [weak, weakButton] {
            const auto self = weak.lock();
            const auto tapped = weakButton.lock();
            if (self && tapped) self->btnEvent(*tapped);
        }, ui::ControlEvent::TouchUpInside);
        _scrollV->addSubview(button);
        x += grid.step;
        // At a width of 320 the buttons of a row start at 12, 88, 164 and 240. A fifth would start
        // at 316 and end at 380, so a new row begins.
        if (x + grid.size > width) {
            y += grid.step;
            x = grid.gap;
        }
    }
    // For 5 pictures at a width of 320, y is 88 and the height 164: the second row ends at 152,
    // and a gap of 12 follows.
    _scrollV->setContentSize({width, y + grid.step});
}

std::vector<std::shared_ptr<ui::Button>> PhotoAblumVCtrl::gridButtons() const {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    if (!_scrollV) return buttons;
    for (const auto& subview : _scrollV->subviews()) {
        // The cast leaves out subviews that aren't buttons, such as the label for an empty folder.
        // Callers should go by the tag, not by the position in the result.
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) buttons.push_back(button);
    }
    return buttons;
}

// Switches between the two modes. The clear button is made on the way in; on the way out it
// already exists and is removed.
void PhotoAblumVCtrl::photoSelect() {
    if (!_cleanBtn) {
        const auto bounds = view()->bounds();
        _cleanBtn = ui::Button::create(
            gfx::Rect{0, bounds.size.height - kCleanButtonHeight, bounds.size.width, kCleanButtonHeight});
        // The flexible top margin keeps the button at the lower edge when the view's height
        // changes.
        _cleanBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
        _cleanBtn->setTitle("清 除", ui::ControlStates::Normal);
        _cleanBtn->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
        const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
        _cleanBtn->addTarget(weak, [weak] {
            if (const auto self = weak.lock()) self->deleateEvent();
        }, ui::ControlEvent::TouchUpInside);
    }
    const auto item = navigationItem().rightBarButtonItem();
    if (item && item->title().value_or("") == kEditTitle) {
        item->setTitle(kDoneTitle);
        editing_ = true;
        view()->addSubview(_cleanBtn);
        return;
    }
    if (item) item->setTitle(kEditTitle);
    editing_ = false;
    _cleanBtn->removeFromSuperview();
    // btnEvent takes a missing button as the sign that taps open pictures again, so removing it
    // from the view alone wouldn't end the edit mode.
    _cleanBtn.reset();
    // Ticks are cleared so that the next edit doesn't start with pictures chosen earlier.
    for (const auto& button : gridButtons()) button->setSelected(false);
}

void PhotoAblumVCtrl::btnEvent(ui::Button& button) {
    if (_cleanBtn) {
        button.setSelected(!button.isSelected());
        return;
    }
    openPager(button.tag());
}

void PhotoAblumVCtrl::openPager(long index) {
    // The addresses follow the order of _arrImages, so a button's tag is also the pager's page
    // number.
    std::vector<FullPhotoViewController::ImgUrl> urls;
    for (const auto& item : _arrImages) urls.emplace_back(item->itemImageURL);
    const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
    // The picture to share is read from the file at the page's address: the grid's buttons give
    // the pager no image-view picture.
    auto share = [weak](const std::string& url, const gfx::Image&, FullPhotoViewController&) {
        const auto self = weak.lock();
        if (!self) return;
        const gfx::Image picture = gfx::Image::fromFile(pathOfFileURL(url), 1);
        fnd::Bytes bytes = picture.pngData();
        // JPEG at full quality is the fallback when the picture gives no PNG data.
        if (bytes.empty()) bytes = picture.jpegData(1.0);
        self->shareEventWithData(bytes);
    };
    std::vector<std::shared_ptr<ui::View>> thumbnails(_scrollV->subviews().begin(), _scrollV->subviews().end());
    // A negative index is raised to 0 first, since the cast to an unsigned type would turn -1 into
    // a huge page number.
    auto pager = FullPhotoViewController::create(std::move(thumbnails), std::move(urls),
                                                 static_cast<std::uint64_t>(std::max(0L, index)), std::move(share), nullptr);
    pager->showOnViewController(sharedAs<ui::ViewController>());
}

void PhotoAblumVCtrl::shareEventWithData(const fnd::Bytes& data) {
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(QVShareImage(data), std::nullopt,
                                                                      pictureShareContent(), std::nullopt, std::nullopt);
}

void PhotoAblumVCtrl::deleateEvent() {
    // The paths are gathered here on the caller's side, so the deleting job never touches
    // _arrImages or the buttons.
    std::vector<std::filesystem::path> ticked;
    auto& manager = ImageManger::sharedManager();
    for (const auto& button : gridButtons()) {
        const auto index = static_cast<std::size_t>(button->tag());
        if (button->isSelected() && index < _arrImages.size()) {
            ticked.push_back(manager.imageAblumPathWithImageName(_arrImages[index]->itemPath));
        }
    }
    // Checked before the progress display appears, so an empty choice costs only a message and
    // leaves the edit mode on.
    if (ticked.empty()) {
        showToast(*this, "没有选择要删除的图片");
        return;
    }
    ui::ProgressHUD::showWithStatus("正在删除", true);
    const std::weak_ptr<PhotoAblumVCtrl> weak = sharedAs<PhotoAblumVCtrl>();
    fnd::WorkQueue::global().async([weak, ticked = std::move(ticked)] {
        // All deletions are done before the new reading is posted, so it doesn't list the files
        // just removed.
        for (const auto& path : ticked) ImageManger::sharedManager().imageDeleteAtPath(path);
        fnd::RunLoop::main().post([weak] {
            if (const auto self = weak.lock()) self->setupData();
            // Stands outside the check for the page, so the progress display goes away even if the
            // page is already gone. setupData only starts the reading, so the old grid may stay a
            // moment longer.
            ui::ProgressHUD::dismiss();
        });
    });
}

void PhotoAblumVCtrl::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaseViewController::didRotateFromInterfaceOrientation(from);
    // Lays out the pictures already in memory for the new width; the folder isn't read again.
    creatALlImageVInScrollV();
}
