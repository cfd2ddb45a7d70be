#pragma once

#include "forum/KRTBBSTopicModel.h"
#include "forum/KRTBBSUserRecords.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class HttpClient;
class QVTableView;
struct KRTBBSModel;

// The user's forum topics ("我的主题"), another member's ("他的主题") or the user's favourite
// topics ("我的收藏", with "编辑" to delete them), ten to a page with pull-down and load-more.
// A page moves the counter on only when it arrives, and answers to requests sent before the
// last refresh are dropped. A tap opens the topic.
class KRTBBSMyTopicAndCollectViewController : public BaseViewController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate {
public:
    using Row = std::variant<KRTBBSTopicModel, KRTBBSFavoriteModel>;

    ~KRTBBSMyTopicAndCollectViewController() override;
    std::string className() const override { return "KRTBBSMyTopicAndCollectViewController"; }

    // 0 the topics list, anything else the favourites.
    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    long memberId() const { return memberId_; }
    void setMemberId(long memberId) { memberId_ = memberId; }
    const std::optional<std::string>& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }
    bool isOherMember() const { return isOherMember_; }
    void setIsOherMember(bool other) { isOherMember_ = other; }

    void viewDidLoad() override;

    long currentPage() const { return currentPage_; }
    long perPageNum() const { return perPageNum_; }
    const std::vector<Row>& currentDatas() const { return currentDatas_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }

    void refreshAction();
    void loadMoreAction();
    void toggleEditing();
    void deleteFavoriteAtRow(long row);

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return "删除";
    }
    bool tableViewShouldIndentWhileEditingRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

protected:
    KRTBBSMyTopicAndCollectViewController() = default;
    friend class ui::ViewController;

private:
    bool isFavourites() const { return type_ != 0; }
    void request(long page);
    void pageAnswered(long page, const std::optional<KRTBBSModel>& model);
    void finishLoading();

    std::uint64_t type_ = 0;
    long memberId_ = 0;
    std::optional<std::string> platform_;
    bool isOherMember_ = false;
    long currentPage_ = 1;
    long perPageNum_ = 10;
    // Grows with every refresh; an answer to an older request is dropped.
    std::uint64_t generation_ = 0;
    std::vector<Row> currentDatas_;
    std::shared_ptr<QVTableView> tableView_;
};
