#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>

namespace ui {
class Switch;
}  // namespace ui
class QVTableView;

// "授权管理": the outside platforms whose share authorisation the share service holds, and the
// partner shopping platform's login, each with a status text and a switch. On authorises; off
// asks for confirmation, then removes the authorisation.
class UMSocialLoginViewController : public SettingBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::ActionSheetDelegate {
public:
    // The shopping row's switch tag; platform rows use the platform code + 10.
    static constexpr long kShoppingSwitchTag = 888;

    void viewDidLoad() override;

    // A record {"name", "image"} for a platform code (empty for an unknown one).
    static fnd::Json dictWithPlatformName(long platform);

    const std::shared_ptr<QVTableView>& snsTableView() const { return snsTableView_; }
    const fnd::Json& platformInfoArray() const { return platformInfoArray_; }
    const std::shared_ptr<ui::Switch>& changeSwitcher() const { return changeSwitcher_; }

    void onSwitchOauth(const std::shared_ptr<ui::Switch>& switcher);

    using ui::TableViewDataSource::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

protected:
    UMSocialLoginViewController() = default;
    friend class ui::ViewController;

private:
    void authorize(long tag);
    void removeAuthorization(long tag);
    void showScreenToast(const std::string& text);

    std::shared_ptr<QVTableView> snsTableView_;
    std::shared_ptr<ui::Switch> changeSwitcher_;
    fnd::Json platformInfoArray_ = fnd::Json::array();
};
