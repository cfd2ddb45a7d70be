#pragma once

#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CommentTool;
class DetailPictureChannelModule;
class PictureChannelCell;
namespace ui {
class GestureRecognizer;
class ScrollView;
}  // namespace ui

// The album viewer: the pictures of one album full screen on black, one page each, the title
// "k/n". Only three page cells exist (tags 1000 + the picture's index); they are moved and
// refilled as the user pages. A long press saves or shares the picture; the comment button
// opens the album's comment page.
class PictureChannelDetailViewController : public BaseViewController,
                                           public ui::ScrollViewDelegate,
                                           public ui::ActionSheetDelegate {
public:
    static constexpr long kFirstCellTag = 1000;

    std::string className() const override { return "PictureChannelDetailViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    // The layout pass: re-places the pager for the current picture.
    void viewWillLayoutSubviews();

    void loadData();
    void createItems();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    gfx::Rect frameForPagingScrollView();
    gfx::Size contentSizeForPagingScrollView() const;
    gfx::Point contentOffsetForPageAtIndex(std::uint64_t index) const;
    void rightCommentBtnClick();
    void shareAction();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    using ui::ActionSheetDelegate::responds;
    using ui::ScrollViewDelegate::responds;

    // The page cell of a picture index, when one shows it.
    std::shared_ptr<PictureChannelCell> cellForIndex(std::uint64_t index) const;
    // The address of a picture's file.
    std::string pictureURLAtIndex(std::uint64_t index) const;

    std::int64_t channelDetailID = 0;
    std::string filename;
    std::shared_ptr<CommentTool> commentTool;
    std::shared_ptr<ui::ScrollView> _channelBrowser;
    std::vector<std::shared_ptr<DetailPictureChannelModule>> _dataList;
    std::uint64_t _currentIndex = 0;
    bool _isViewWillLayoutSubViewFlag = false;

protected:
    PictureChannelDetailViewController() = default;
    friend class ui::ViewController;

private:
    void createCommentButton();
    void showCounter();
    // Caption toggle of a single tap on the page tagged `tag`.
    void toggleCaptions(long tag);
    // Moves a spare cell to the page of `index` (tagged for it) unless one is there already.
    void placeNeighbour(std::uint64_t index, long spareTag);
    std::shared_ptr<PictureChannelCell> cellTagged(long tag) const;
    std::shared_ptr<PictureChannelCell> makeCell(std::uint64_t index);

    std::uint64_t sheetIndex_ = 0;
};
