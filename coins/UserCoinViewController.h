#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class CoinItem;
class CoinUserInfo;
namespace ui {
class Control;
class ImageView;
class Label;
class TableView;
}  // namespace ui

// "我的金币": the user's avatar, name and coins over the coin tasks, each with its reward and a
// claim button, and a last row opening the points mall. Loads once, from the guess host; a
// claim updates the balance and the task in place.
class UserCoinViewController : public SettingBaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr const char* kLinkCellIdentifier = "cellNormalIdentify";
    static constexpr double kRowHeight = 40;
    static constexpr double kHeaderHeight = 100;

    // A row: a task, or (without one) a link opening a web page.
    struct CoinRow {
        std::shared_ptr<CoinItem> task;
        std::string title;
        std::string vc;
        std::string link;
    };

    std::string className() const override { return "UserCoinViewController"; }
    void setupView() override;
    void setupData() override;
    void cancelDidPress() override;
    // The claim button's action; the button's tag is its task's row.
    void btnAlipayEvent(ui::Control& button);
    // The address of the guess host's page of the given path ending in the configured suffix.
    static std::string guessAjaxURL(const std::string& page);

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> _tableV;
    std::vector<CoinRow> _dataArr;
    std::shared_ptr<CoinUserInfo> _userInfo;
    std::shared_ptr<ui::ImageView> _userIcon;
    std::shared_ptr<ui::Label> _userName;

protected:
    UserCoinViewController() = default;
    friend class ui::ViewController;

private:
    void loadAnswered(const fnd::Json& data);
    void claimAnswered(std::size_t row, const fnd::Json& data);
};
