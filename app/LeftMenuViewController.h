#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QVSwitch;
namespace ui {
class Button;
class TableView;
}  // namespace ui

// The earlier side menu: one tappable group header per entry; the first group unfolds into a
// sign-in row while signed out. Nothing opens it.
class LeftMenuViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 46;
    static constexpr long kDotTag = 1000;

    ~LeftMenuViewController() override;
    std::string className() const override { return "LeftMenuViewController"; }

    void viewDidLoad() override;
    void setupView() override;
    void setupData() override;
    void displayModeChange(QVSwitch& sender);
    void btnTypeSelect(ui::Button& sender);
    // Unused: the signed-in entries at positions 3 and 4, and the user-name row.
    void addUserInfoIfUserLogin();
    void updateName();

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(dataSectionArr.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kHeaderHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> tableV;
    std::shared_ptr<QVSwitch> displaySwitch;
    // Entries {"title", "pic", "vc"}.
    fnd::Json dataSectionArr = fnd::Json::array();
    // Section number ("%d") -> row texts; only section 0 has rows.
    std::map<std::string, std::vector<std::string>> dataRowDic;

protected:
    LeftMenuViewController() = default;
    friend class ui::ViewController;

private:
    void openEntryScreen(const std::string& vc);
    void toggleSignInRow();
};
