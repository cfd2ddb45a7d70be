/*
 * Shows one album as a horizontal pager that reuses at most three cells. viewDidLoad builds the
 * pager and requests the album; the reply fills _dataList, sizes the content and creates the first
 * cells. From then on scrolling drives everything: scrollViewDidScroll derives the page from the
 * offset, updates _currentIndex and moves the cell left behind to the side being approached. A
 * cell's tag is its link to a picture, so frame, tag and module have to change together. The
 * layout pass goes the other way, restoring the offset from _currentIndex, and blocks the scroll
 * handler while it does so.
 */
#include "PictureChannel/PictureChannelDetailViewController.h"

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/LayoutPassView.h"
#include "PictureChannel/PictureChannelCell.h"
#include "PictureChannel/PictureChannelHttpHelper.h"
#include "PictureChannel/PictureChannelModule.h"
#include "PictureChannel/PictureShareContent.h"
#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBarAndStatusHeight = 64;

}  // namespace

// Hands the root view this controller's layout method, which puts the pager back on the current
// picture.
void PictureChannelDetailViewController::loadView() { LayoutPassView::installAsRootOf(*this, &PictureChannelDetailViewController::viewWillLayoutSubviews); }

void PictureChannelDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::black());
    setStatisName("图片详情");
    commentTool = CommentTool::create();
    // filename and channelDetailID are read while the view loads, so the caller has to set both
    // before the view is first used.
    commentTool->setCommentFilenameJijin(filename);
    createCommentButton();
    _channelBrowser = ui::ScrollView::create(view()->bounds());
    _channelBrowser->setPagingEnabled(true);
    _channelBrowser->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    _channelBrowser->setDelegate(sharedAs<ui::ScrollViewDelegate>());
    view()->addSubview(_channelBrowser);
    // Comes last because the reply writes to _channelBrowser, which must exist by then.
    loadData();
}

void PictureChannelDetailViewController::createCommentButton() {
    const auto& theme = ui::ThemeManager::sharedManager().currentTheme();
    auto button = ui::Button::create(gfx::Rect{0, 0, 80, 30});
    button->setTitle("评论", ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    button->setTitleEdgeInsets({0, 0, 2, 0});
    auto background = gfx::ImageLibrary::shared().imageNamed("btn_comment_right");
    // Any theme but "NORMAL" tints the background grey, while the title below turns grey in
    // "NIGHT" alone.
    if (theme != "NORMAL") background = imageWithTintColor(background, gfx::Color::fromHex(0x999999));
    button->setBackgroundImage(background, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::fromHex(theme == "NIGHT" ? 0x999999 : 0xffffff), ui::ControlStates::Normal);
    const std::weak_ptr<PictureChannelDetailViewController> weak = sharedAs<PictureChannelDetailViewController>();
    button->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->rightCommentBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    // The button is placed in the bar only with this setting on; otherwise nothing keeps it and it
    // goes away with this function.
    if (AppConfig::sharedManager().haveBarVideo) navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void PictureChannelDetailViewController::loadData() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // The reply may come after the user has left the page; the weak reference lets the controller
    // go, and the late reply is then ignored.
    const std::weak_ptr<PictureChannelDetailViewController> weak = sharedAs<PictureChannelDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            // Comes before the checks so that the waiting sign goes away on failure too.
            Common::hideWaitingOnViewControl(self);
            if (!result || !result->data || !result->data->is_array()) return showToast(*self, "请求失败");
            for (auto& picture : PictureChannelHttpHelper::picturesOfArray(*result->data)) {
                self->_dataList.push_back(std::move(picture));
            }
            // The content size is computed from _dataList, so this has to follow the filling of
            // the list.
            self->_channelBrowser->setContentSize(self->contentSizeForPagingScrollView());
            self->setTitle(fnd::stringWithFormat("1/%ld", static_cast<long>(self->_dataList.size())));
            self->createItems();
        },
        PictureChannelHttpHelper::albumURL(channelDetailID));
}

gfx::Rect PictureChannelDetailViewController::frameForPagingScrollView() { return view()->bounds(); }

gfx::Size PictureChannelDetailViewController::contentSizeForPagingScrollView() const {
    const auto size = _channelBrowser->bounds().size;
    // Five pictures in a 320 by 568 pager give 1600 by 504. The height stays below the pager's
    // own, so pages move sideways only.
    return {size.width * static_cast<double>(_dataList.size()), size.height - kBarAndStatusHeight};
}

gfx::Point PictureChannelDetailViewController::contentOffsetForPageAtIndex(std::uint64_t index) const {
    return {static_cast<double>(index) * _channelBrowser->bounds().size.width, 0};
}

std::string PictureChannelDetailViewController::pictureURLAtIndex(std::uint64_t index) const {
    // The empty string tells callers that there is no such picture; the action sheet handler stops
    // on it.
    if (index >= _dataList.size()) return "";
    return PictureChannelHttpHelper::pictureFileURL(_dataList[index]->pic_filename);
}

std::shared_ptr<PictureChannelCell> PictureChannelDetailViewController::cellTagged(long tag) const {
    if (!_channelBrowser) return nullptr;
    for (const auto& subview : _channelBrowser->subviews()) {
        // The cast gives null if the subview with this tag is not a picture cell, so callers have
        // to check the result in any case.
        if (subview->tag() == tag) return std::dynamic_pointer_cast<PictureChannelCell>(subview);
    }
    return nullptr;
}

std::shared_ptr<PictureChannelCell> PictureChannelDetailViewController::cellForIndex(std::uint64_t index) const {
    return cellTagged(kFirstCellTag + static_cast<long>(index));
}

std::shared_ptr<PictureChannelCell> PictureChannelDetailViewController::makeCell(std::uint64_t index) {
    const auto size = _channelBrowser->bounds().size;
    auto cell = PictureChannelCell::create({static_cast<double>(index) * size.width, 0, size.width, size.height});
    using namespace ui::Autoresizing;
    cell->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                              FlexibleTopMargin | FlexibleBottomMargin);
    cell->setTag(kFirstCellTag + static_cast<long>(index));
    // Starts the load at once, so a neighbour's picture is on its way before the user reaches it.
    cell->setModule(_dataList[index]);
    const std::weak_ptr<PictureChannelDetailViewController> weak = sharedAs<PictureChannelDetailViewController>();
    // The cell stores these blocks and the controller holds the cell through the pager, so a
    // strong reference here would keep both alive.
    cell->singleTapBlock = [weak](long tag) {
        if (const auto self = weak.lock()) self->toggleCaptions(tag);
    };
    cell->longPressBlock = [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->shareAction();
    };
    return cell;
}

void PictureChannelDetailViewController::createItems() {
    // Three cells cover the current page and both neighbours; an album of one or two pictures gets
    // just as many cells.
    const auto count = std::min<std::size_t>(_dataList.size(), 3);
    for (std::size_t i = 0; i < count; ++i) _channelBrowser->addSubview(makeCell(i));
}

void PictureChannelDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Changing the pager's frame or offset during layout can call this too; the flag keeps that
    // from changing the page. An empty list must stop here because size() - 1 below would wrap
    // around.
    if (_isViewWillLayoutSubViewFlag || &scrollView != _channelBrowser.get() || _dataList.empty()) return;
    const double width = scrollView.bounds().size.width;
    if (width <= 0) return;
    // Rounds to the nearest page: at width 320 an offset of 470 gives 1.97 and stays on page 1,
    // while 500 gives 2.06 and counts as page 2.
    const double page = std::floor((scrollView.contentOffset().x + width / 2) / width);
    const auto last = static_cast<double>(_dataList.size() - 1);
    // Pulling past either end gives a page of -1 or one past the last; both are held to a valid
    // index.
    const auto k = static_cast<std::uint64_t>(std::clamp(page, 0.0, last));
    // A drag calls this many times per page; the work below is done only when the page changes.
    if (k == _currentIndex) return;
    _currentIndex = k;
    showCounter();
    if (const auto current = cellForIndex(k)) current->setModule(_dataList[k]);
    // Going from page 1 to page 2 the cells are 1000, 1001 and 1002. Page 3 has none, so the spare
    // is 1000, two behind the current page, and it becomes 1003. The next line does the same in
    // the other direction.
    if (k + 1 < _dataList.size()) placeNeighbour(k + 1, kFirstCellTag + static_cast<long>(k) - 2);
    if (k > 0) placeNeighbour(k - 1, kFirstCellTag + static_cast<long>(k) + 2);
}

void PictureChannelDetailViewController::placeNeighbour(std::uint64_t index, long spareTag) {
    const long tag = kFirstCellTag + static_cast<long>(index);
    auto cell = cellTagged(tag);
    if (!cell) {
        cell = cellTagged(spareTag);
        // With no cell at the spare tag there is nothing to move, and the page is left without
        // one.
        if (!cell) return;
        const auto size = _channelBrowser->bounds().size;
        cell->setFrame({size.width * static_cast<double>(index), 0, size.width, size.height});
        cell->setTag(tag);
        cell->setModule(_dataList[index]);
    }
    // Also runs for a cell that was already in place, so a picture left zoomed in is back at full
    // view when the user returns to it.
    if (cell->scrollView->zoomScale() > 1) {
        cell->scrollView->zoomToRect({0, 0, _channelBrowser->bounds().size.width, _channelBrowser->bounds().size.height},
                                     true);
    }
}

void PictureChannelDetailViewController::showCounter() {
    setTitle(fnd::stringWithFormat("%d/%d", static_cast<int>(_currentIndex + 1), static_cast<int>(_dataList.size())));
}

void PictureChannelDetailViewController::viewWillLayoutSubviews() {
    // A layout pass may come before viewDidLoad has built the pager.
    if (!_channelBrowser) return;
    _isViewWillLayoutSubViewFlag = true;
    _channelBrowser->setFrame(frameForPagingScrollView());
    _channelBrowser->setContentSize(contentSizeForPagingScrollView());
    // The offset depends on the width: picture 3 sits at 960 when pages are 320 wide but at 1440
    // when they are 480. Left at 960, the scroll handler would read page 2.
    _channelBrowser->setContentOffset(contentOffsetForPageAtIndex(_currentIndex));
    _isViewWillLayoutSubViewFlag = false;
}

void PictureChannelDetailViewController::toggleCaptions(long tag) {
    const auto first = cellTagged(tag);
    auto before = cellTagged(tag - 1);
    // At the first page, tag 1000, there is no 999, so the third cell is 1002. At a last page 1004
    // there is no 1005, and 1002 is found two back. All cells change together, so the captions
    // match when the user pages on.
    if (!before) before = cellTagged(tag + 2);
    auto after = cellTagged(tag + 1);
    if (!after) after = cellTagged(tag - 2);
    for (const auto& cell : {first, before, after}) {
        if (cell) cell->_titleScroll->setHidden(!cell->_titleScroll->isHidden());
    }
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(!navigation->isNavigationBarHidden(), true);
    }
}

void PictureChannelDetailViewController::rightCommentBtnClick() {
    const auto navigation = navigationController();
    if (!navigation || _currentIndex >= _dataList.size()) return;
    const auto& picture = _dataList[_currentIndex];
    auto comments = ui::ViewController::create<KRTCommentViewController>();
    comments->setCommentTool(commentTool);
    // The comments belong to the album through filename, while title, labels and picture address
    // come from the picture now on screen.
    comments->filename = filename;
    comments->stitle = picture->pic_title;
    comments->setSegmentOption(8);
    comments->shareCurrentURL = pictureURLAtIndex(_currentIndex);
    comments->thumbnail = pictureURLAtIndex(_currentIndex);
    comments->neiyeLabels = picture->pic_category;
    comments->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(comments, true);
}

void PictureChannelDetailViewController::shareAction() {
    if (_currentIndex >= _dataList.size()) return;
    // Fixes the picture at the time of the press, so the choice applies to it even if
    // _currentIndex changes while the sheet is open.
    sheetIndex_ = _currentIndex;
    ui::ActionSheet::create("请选择", sharedAs<ui::ActionSheetDelegate>(), std::string("取消"), std::nullopt,
                            {"保存图片", "分享图片"})
        ->showInView(view());
}

void PictureChannelDetailViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    const std::string address = pictureURLAtIndex(sheetIndex_);
    if (address.empty()) return;
    // Choices are told apart by title, so the order of the buttons does not matter, and cancel
    // matches neither branch.
    if (title == "保存图片") {
        ImageManger::sharedManager().imageDownWithURL(address, view(), [](bool, const std::optional<fnd::Error>&) {});
    } else if (title == "分享图片") {
        QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(QVShareImage(address), std::nullopt,
                                                                          pictureShareContent(), std::nullopt,
                                                                          std::nullopt);
    }
}
