#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/DWBtnSelectView.h"
#include "ui/SettingBaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PictureChannelModule;
class QVTableView;

// The picture channel "图片频道": a tab bar "篮球", "足球", "其他" over a horizontal pager of
// three album tables (basketball and football with a focus section above the category's list).
// The home request fills the first lists; the end of a table loads the current category's next
// page; a row opens its album.
class PictureChannelViewController : public SettingBaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public DWBtnTitleDelete {
public:
    using AlbumList = std::vector<std::shared_ptr<PictureChannelModule>>;

    std::string className() const override { return "PictureChannelViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The layout pass: places the pager for the current category.
    void viewWillLayoutSubviews();
    gfx::Rect frameForPagingScrollView();
    gfx::Size contentSizeForPagingScrollView() const;
    gfx::Point contentOffsetForPageAtIndex(std::int64_t index) const;
    void createViews();
    std::shared_ptr<QVTableView> createTheTableViewWithFrame(const gfx::Rect& frame);
    void loadData();
    void basketballDataLoadMore();
    void footballDataLoadMore();
    void otherDataLoadMore();
    void cancelDidPress() override;
    // 0 basketball, 1 football, 2 other, from the tab bar's selection.
    long currentTypeInPC() const;

    // ---- Tab bar ----
    bool responds(DWBtnTitleDelete::Op op) const override;
    void btnSelectIndexActionBtnsV(long index, DWBtnSelectView& btnsV) override;

    // ---- Tables and pager ----
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayHeaderViewForSection(ui::TableView& table, ui::View& header, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;

    // The list a table shows in a section (none for a section it does not have).
    const AlbumList* listForSection(const ui::TableView& table, long section) const;

    std::shared_ptr<DWBtnSelectView> dwBtnSelect;
    std::shared_ptr<ui::ScrollView> scrollViewPic;
    std::int64_t indexBasketballPage = 1;
    std::int64_t indexFootballPage = 1;
    std::int64_t indexOtherPage = 1;
    AlbumList basketballAttentionList;
    AlbumList footballAttentionList;
    AlbumList basketballDataList;
    AlbumList footballDataList;
    AlbumList otherDataList;
    std::shared_ptr<QVTableView> basketballTableView;
    std::shared_ptr<QVTableView> footballTableView;
    std::shared_ptr<QVTableView> otherTableView;

protected:
    PictureChannelViewController() = default;
    friend class ui::ViewController;

private:
    struct Category;
    // The request, counter, list and table of a category.
    Category category(long type);
    void loadMore(long type);
    void reportPageOfCurrentCategory();
};
