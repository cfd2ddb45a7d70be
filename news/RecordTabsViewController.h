#pragma once

#include "platform/ui/alert/AlertView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/DWBtnSelectView.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <string>

class QVTableView;
namespace ui {
class Button;
}

// The frame shared by the pages that list stored records in the three tabs "直播", "视频" and
// "新闻" (favourites, viewing history): the tab bar, the list, the edit mode with its "清 除"
// button, the clear-all alert and the empty-state text.
class RecordTabsViewController : public SettingBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public DWBtnTitleDelete {
public:
    static constexpr double kRowHeight = 80;
    static constexpr double kCleanButtonHeight = 40;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cancelDidPress() override;

    // The bar button: "编辑" enters editing with the clear button shown, "完成" leaves it.
    void editDidPress();
    void setEditing(bool editing, bool animated);
    void cleanAllEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // Rows can be deleted in edit mode.
    bool responds(ui::TableViewDataSource::Op op) const override;
    using ui::AlertViewDelegate::responds;
    using ui::TableViewDelegate::responds;
    using DWBtnTitleDelete::responds;

    std::shared_ptr<DWBtnSelectView> switchBtn;
    std::shared_ptr<QVTableView> tableV;
    std::shared_ptr<ui::Button> cleanBtn;
    bool isEditing = false;

protected:
    RecordTabsViewController() = default;
    friend class ui::ViewController;

    // Builds the tab bar and the list below it, and the "编辑" bar button.
    void buildRecordTabs();
    // Separators and no overlay; with `isEmpty` no separators and the overlay `emptyText`.
    void showEmptyState(bool isEmpty, const std::string& emptyText);
    // After "确定" in the clear-all alert: the page empties its store and lists.
    virtual void clearAllRecords() = 0;

private:
    double barHeight() const;
    void makeCleanButton();
};
