#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>

class QVSwitch;
namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

// The side drawer's menu: the rows to the personal pages and channels (rebuilt from the sign-in
// state and the configuration on every read), the day/night switch and the settings entry.
class QVLeftMenuViewController : public QVViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "identifier";
    static constexpr const char* kMallClass = "MallClass";
    static constexpr long kIconTag = 100;
    static constexpr long kTitleTag = 200;
    static constexpr long kLineTag = 300;
    static constexpr long kDotTag = 400;

    std::string className() const override { return "QVLeftMenuViewController"; }

    void viewDidLoad() override;

    // The views, made on first read.
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<ui::Label>& menuLabel();
    const std::shared_ptr<QVSwitch>& displaySwitch();
    const std::shared_ptr<ui::Button>& settingBtn();
    bool hasSettingBtn() const { return settingBtn_ != nullptr; }
    // The rows ({"title", "pic", "vc"}), built afresh on every call.
    fnd::Json menusArray() const;

    void addNotifications();
    void reloadData();
    void displayModeChange(QVSwitch& sender);
    void settingBtnAction();

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVLeftMenuViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> menuLabel_;
    std::shared_ptr<QVSwitch> displaySwitch_;
    std::shared_ptr<ui::Button> settingBtn_;
};
