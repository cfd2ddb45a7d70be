#pragma once

#include "platform/ui/alert/AlertView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"
#include "ui/ScreensByName.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVTableView;
class TeamItem;
namespace ui {
class Button;
class Label;
class SegmentedControl;
}  // namespace ui

// The team chooser: page 0 lists the catalogue's leagues, each opening onto its teams with a
// tick; page 1 lists the followed teams. It edits the followed-teams store's selection and on
// leaving either commits it ("ChangeFocusTeamNotifition") or puts back the selection it found.
// In first-run mode it is the root of its own stack and leads on to the favourite-sport
// screen; otherwise it is pushed (openers set barExit) and goes back when finished.
class FocusViewController : public SettingBaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::AlertViewDelegate,
                            public ScreenParameters {
public:
    // "firstRun" true: the chooser is presented on the first run.
    void setScreenParameters(const fnd::Json& parameters) override;
    static constexpr const char* kChangeFocusTeamNotification = "ChangeFocusTeamNotifition";
    static constexpr const char* kCatalogueCellIdentifier = "foucsCell";
    static constexpr const char* kFollowedCellIdentifier = "focusedCell";
    static constexpr double kRowHeight = 44;
    static constexpr double kFinishButtonHeight = 44;
    // Alert tags.
    static constexpr long kNoTeamAlertTag = 1;
    static constexpr long kSkipAlertTag = 2;
    static constexpr long kSaveAlertTag = 3;

    ~FocusViewController() override;
    std::string className() const override { return "FocusViewController"; }

    // Switches on first-run mode; called after creation, before the view loads.
    void isPresentToRedrawView();
    bool isFirstOpenApp() const { return isFirstOpenApp_; }
    bool isChange() const { return isChange_; }
    // Ticked teams of the catalogue, "全部" entries not counted.
    long long getFocusTeamNumber() const;
    // The header line's height in first-run mode.
    static double headerHeight();

    void viewDidLoad() override;
    void setupView() override;
    void viewWillAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // ---- Actions ----
    void barSegemntClickEvent(ui::SegmentedControl& sender);
    void actionJumpPressed();
    void btnPresentFinishAction();
    void cancelDidPress() override;
    void cancelDidDefaultPress() override;
    void teamSelectToOpenState(ui::Button& sender);
    // Commits and makes the root navigation stack the window's root.
    void presentEventHavingFacus();

    // ---- Pages ----
    std::vector<std::shared_ptr<ui::View>> createScrollViewContentVs();
    void scrollPageEventIndex(std::int64_t index);
    void scrollEndUpdateTable();
    void setScrollViewFrame();

    // ---- Tables ----
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // ---- Read by tests ----
    const std::shared_ptr<ui::SegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<QVTableView>& currentShowTableV() const { return currentShowTableV_; }
    const std::shared_ptr<ui::Button>& finishButton() const { return finishButton_; }
    const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
    const std::vector<std::string>& oldTeamSelectKey() const { return oldTeamSelectKey_; }
    const std::vector<std::shared_ptr<TeamItem>>& dataFocusedArr() const { return dataFocusedArr_; }

protected:
    FocusViewController() = default;
    friend class ui::ViewController;

private:
    // Page 0's leagues and snapshot, taken from the store.
    void takeCatalogueFromStore();
    void installCatalogueFinishBlock();
    void addFinishButton();
    void addFirstRunHeader();
    std::shared_ptr<TeamItem> itemAtIndexPath(const ui::IndexPath& indexPath) const;
    bool showsCatalogue() const;
    // Commits the store's selection and tells the rest of the program.
    void commitChange(bool notify);
    // Puts the selection found on opening back into the store.
    void restoreSnapshot();
    // Derives the favourite sport and opens its screen in first-run mode.
    void openFavouriteSportScreen();
    void writeNewsSetting();
    void showAlert(long tag, const std::string& title, const std::string& cancel, const std::string& other);
    void leaveByPop();

    bool isFirstOpenApp_ = false;
    bool isChange_ = false;
    std::shared_ptr<ui::SegmentedControl> segment_;
    std::vector<std::shared_ptr<TeamItem>> dataArr_;
    std::vector<std::shared_ptr<TeamItem>> dataFocusedArr_;
    std::vector<std::string> oldTeamSelectKey_;
    std::shared_ptr<QVTableView> currentShowTableV_;
    std::shared_ptr<ui::Button> finishButton_;
    std::shared_ptr<ui::Label> headerLabel_;
    std::optional<std::uint64_t> finishBlockToken_;
};
