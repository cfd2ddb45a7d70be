#pragma once

#include "forum/KRTBBSForumDelegates.h"
#include "forum/KRTBBSModel.h"
#include "forum/KRTBBSTopicModel.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
}
class HttpClient;
class KRTBBSThreadsListBannerView;
class QVTableView;

// One forum board: its banner with the follow button, its sticky topics, then its topics ten to
// a page, loaded further at the end of the list (keyed by the last topic shown). Floating
// buttons refresh and open the composer. Leaving the page after a follow tap tells the delegate.
class KRTBBSForumDetailViewController : public BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public UserSendPostActionDelegate {
public:
    static constexpr const char* kCellIdentifier = "KRTBBSForumDetailViewCellIdentifier";

    std::string className() const override { return "KRTBBSForumDetailViewController"; }
    ~KRTBBSForumDetailViewController() override;

    std::int64_t fid() const { return fid_; }
    void setFid(std::int64_t fid) { fid_ = fid; }
    std::shared_ptr<KRTBBSForumDetailChangeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KRTBBSForumDetailChangeDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void userSendPostCompleted(const std::string& text) override;

    void requestForumListData();
    void requestForumTopListData();
    void setModel(std::optional<KRTBBSModel> model);
    void refreshAction();
    void refreshclick();
    void sendTopic();

    bool isChangeFocus = false;
    long perPageNum = 10;
    const std::optional<KRTBBSModel>& model() const { return model_; }
    const std::vector<KRTBBSTopicModel>& forumTopicListArray() const { return forumTopicListArray_; }
    const std::vector<KRTBBSTopicModel>& forumTopTopicListArray() const { return forumTopTopicListArray_; }
    const std::shared_ptr<QVTableView>& forumListTableView() const { return forumListTableView_; }
    const std::shared_ptr<KRTBBSThreadsListBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }

    // Table.
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    KRTBBSForumDetailViewController() = default;
    friend class ui::ViewController;

private:
    void setNavigation();
    void initTableView();
    void addFloatingButtons();
    void initTableViewHeadView();
    void reloadData();
    void endRefresh();
    void favoriteTapped(const std::shared_ptr<ui::Button>& button);
    void supportTopic(std::int64_t tid, const std::shared_ptr<ui::Button>& button);
    void showPictures(const KRTBBSTopicModel& topic, const std::shared_ptr<ui::View>& tapped);
    // The answer of an action (follow, vote): status -1 opens the login page; the message shows.
    void answerAction(const KRTBBSModel& answer);
    // An accepted follow or unfollow: the banner shown takes the state, and pages asked for
    // before it keep it.
    void followChanged(bool followed);
    const KRTBBSTopicModel* topicAt(long row) const;

    std::int64_t fid_ = 0;
    std::weak_ptr<KRTBBSForumDetailChangeDelegate> delegate_;
    std::optional<KRTBBSModel> model_;
    std::vector<KRTBBSTopicModel> forumTopicListArray_;
    std::vector<KRTBBSTopicModel> forumTopTopicListArray_;
    std::shared_ptr<QVTableView> forumListTableView_;
    std::shared_ptr<KRTBBSThreadsListBannerView> bannerView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> refreshButton_;
    // Counts refreshes: a topic page asked for before the last refresh is dropped on arrival.
    std::uint64_t listGeneration_ = 0;
    // The name of the board from its last page (kept through a refresh, for the follow's title).
    std::string boardName_;
    // Counts accepted follow and unfollow answers, and the state the last one left.
    std::uint64_t followAnswers_ = 0;
    bool followed_ = false;
};
