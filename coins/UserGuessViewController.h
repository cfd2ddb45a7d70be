#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class CoinUserInfo;
class UserCenterGuess;
namespace ui {
class TableView;
}  // namespace ui

// "我的竞猜": the signed-in user's own bets in the order the service sends them, under a header
// with the avatar, name and coins and (unless hidden) the buttons "总排行" and "去投注". A pull
// asks for page 0 again, reaching the end asks for the next page; the page number moves on
// only when that page arrives, so a failed page is asked for again.
class UserGuessViewController : public SettingBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr double kLoadDelay = 0.3;
    static constexpr const char* kCellIdentifier = "cellIdentifyGuess";

    std::string className() const override { return "UserGuessViewController"; }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void cancelDidPress() override;

    void requestBrankData();
    void creatContentView();
    void pullRefresh();
    void pullLoadMore();
    void btnallRank();
    void btnGotoGuess();
    // The first address, without a page number.
    static std::string ordersURL();

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The opener hides the header buttons.
    bool hiddenNavBtn = false;
    int pageNumber = 0;
    std::vector<std::shared_ptr<UserCenterGuess>> bets;
    std::shared_ptr<CoinUserInfo> userInfo;
    std::shared_ptr<ui::TableView> tableView;

protected:
    UserGuessViewController() = default;
    friend class ui::ViewController;

private:
    enum class Load { First, Refresh, More };
    void request(Load load, const std::string& url, int page);
    void loadAnswered(Load load, int page, const fnd::Json& data);
    void appendBets(const fnd::Json& data);
    std::shared_ptr<ui::View> makeHeader(double width);
};
