#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"
#include "ui/ScreensByName.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
}
class QVTableView;

// The favourite-sport screen: three rows (basketball, football, all) and "完 成". Finishing
// stores the choice through KRTOnlyCara; on the first run it then makes the root navigation
// stack the window's root, opened from the settings page it pops back.
class KRTOnlyCaraViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ScreenParameters {
public:
    // "firstRun" true: the chooser was opened on the first run (fromType kFromFirstRun).
    void setScreenParameters(const fnd::Json& parameters) override;
    // "No row chosen".
    static constexpr std::uint64_t kNoSelection = static_cast<std::uint64_t>(INT64_MAX);
    static constexpr std::int64_t kFromFirstRun = 3;
    static constexpr std::int64_t kFromSettings = 1;

    std::string className() const override { return "KRTOnlyCaraViewController"; }
    // Whether a favourite sport is stored.
    static bool isHaveOnlyCaraValue();

    // Where the screen was opened from: 3 first run, 1 the settings page, 0 unset.
    std::int64_t fromType = 0;
    std::shared_ptr<QVTableView> tableView;

    void viewDidLoad() override;
    std::shared_ptr<ui::View> tableViewFooter();
    void btnPresentFinishAction();
    std::uint64_t selectIndex() const { return selectIndex_; }
    const std::shared_ptr<ui::Button>& finishButton() const { return finishButton_; }

    long numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 80; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    KRTOnlyCaraViewController() = default;
    friend class ui::ViewController;

private:
    std::uint64_t selectIndex_ = kNoSelection;
    std::array<std::string, 3> imageArr_;
    std::array<std::string, 3> nameArr_;
    std::array<std::string, 3> subNameArr_;
    std::shared_ptr<ui::Button> finishButton_;
};
