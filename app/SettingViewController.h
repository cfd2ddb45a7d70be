#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QVTableView;
namespace svc {
class AudioPlayer;
}
namespace ui {
class Button;
class Slider;
}  // namespace ui

// Someone told of the settings page's events (nothing sets it).
class SettingDelegate {
public:
    virtual ~SettingDelegate() = default;
};

// "设置": one list of 29 header rows. Headers open screens, run an action, show the version, or
// unfold (one at a time) into the choices of a setting; a choice is written to the settings
// file when its section folds up again.
class SettingViewController : public SettingBaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::AlertViewDelegate {
public:
    using FinishBlock = std::function<void()>;

    static constexpr std::int32_t kSectionCount = 29;
    // currentType while no section is unfolded.
    static constexpr std::int32_t kNoneUnfolded = 29;
    static constexpr std::int32_t kNightSection = 20;
    static constexpr std::int32_t kBellSection = 11;
    static constexpr std::int32_t kLeadSection = 12;
    static constexpr std::int32_t kToplineSection = 8;
    static constexpr const char* kToplineNotification = "ChangeToplineCountNotifition";

    ~SettingViewController() override;
    std::string className() const override { return "SettingViewController"; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void btnAction(ui::Button& sender);
    // Folds section `type` up and saves its choice; runs `finish` when done (not for sections
    // without a choice).
    void toSaveDataType(std::int32_t type, FinishBlock finish);
    void sliderEvent(ui::Slider& sender);
    void cancelDidPress() override;
    void rightMenuCloseEvent();
    // The file work of cache clearing, on a worker thread: it touches nothing of the screen.
    static void threadToCleanData();
    void cleanFinish();
    // Unused helpers: a folder's size in megabytes, a file's size in bytes.
    static float folderSizeAtPath(const std::string& path);
    static long long fileSizeAtPath(const std::string& path);

    // ---- Table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return kSectionCount; }
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // ---- State ----
    std::shared_ptr<QVTableView> tableV;
    std::int32_t currentType = kNoneUnfolded;
    std::int64_t singleSelectIndex = 0;
    bool settingIsChanged = false;
    std::shared_ptr<svc::AudioPlayer> playerAudio;
    std::string app_Version;
    std::shared_ptr<ui::Button> toplineCountBtn;
    std::weak_ptr<SettingDelegate> settingDelegate;
    // Section number as text -> choice labels; only the unfolded section has an entry.
    std::map<std::string, std::vector<std::string>> dataDic;

    static bool isOptionSection(long section);
    static bool isSpacerSection(long section);
    // The choice labels of an option section (empty for others).
    static std::vector<std::string> choicesOfSection(long section);
    // The settings-file key of an option section ("" for others).
    static std::string keyOfSection(long section);
    // The App Store web page section 24 opens.
    static std::string appStorePageURL();

protected:
    SettingViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::View> buttonHeader(ui::TableView& table, long section);
    void openScreen(const std::string& className, bool barExit, const std::function<void(ui::ViewController&)>& setup);
    void unfoldSection(std::int32_t section);
    // The marked choice of an unfolded section, read from the settings file.
    void readStoredChoice(std::int32_t section);
    void stopRingPreview();
    void previewRing(std::int64_t index);
    void reloadSection(long section, bool fade);
    void writeChoice(std::int32_t section, const std::string& value);
    void applyToSettingValues(std::int32_t section);
    void finishLeadChange(const FinishBlock& finish);
};
