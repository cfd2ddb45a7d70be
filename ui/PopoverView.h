#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class TableView;
}  // namespace ui

// A small drop-down list that grows out of a point (just below the button that opened it),
// marks the current choice and reports the choice when it closes. While shown, an invisible
// full-screen button behind it closes it on a tap or a drag outside the list. The popover is
// built for one showing; callers make a new one each time.
class PopoverView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using SelectRowAtIndex = std::function<void(std::int64_t index)>;

    static constexpr double kRowHeight = 44;
    static constexpr double kMinimumTextWidth = 80;
    static constexpr double kScreenMargin = 5;
    static constexpr double kTableTop = 14;

    // Builds the popover for the anchor point (in `atToView`'s coordinates), the titles, the
    // image names (empty: no images) and the default selection; `show` presents it in
    // `atToView`.
    static std::shared_ptr<PopoverView> create(gfx::Point point, std::vector<std::string> titles,
                                               std::vector<std::string> images, std::int64_t defaultSelect,
                                               const std::shared_ptr<ui::View>& atToView);

    std::string className() const override { return "PopoverView"; }

    // Told the selection whenever the popover closes (also unchanged, on an outside tap).
    void setSelectRowAtIndex(SelectRowAtIndex callback) { selectRowAtIndex = std::move(callback); }
    void show();
    void dismiss() { dismiss(true); }
    void dismiss(bool animated);
    void actionPan();
    // The popover's frame for its titles and anchor point, kept inside the screen's width.
    gfx::Rect getViewFrame() const;

    // Table answers.
    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                   const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::int64_t currentSelect = 0;
    std::shared_ptr<ui::TableView> tableView;
    SelectRowAtIndex selectRowAtIndex;
    std::vector<std::string> titleArray;
    std::vector<std::string> imageArray;
    // The full-screen button while shown (it holds the popover; held weakly here).
    std::weak_ptr<ui::Button> handerView;
    std::weak_ptr<ui::View> addToSuperV;
    gfx::Point showPoint;

protected:
    friend class ui::View;
    PopoverView() = default;
    virtual void initWithPoint(gfx::Point point, std::vector<std::string> titles, std::vector<std::string> images,
                               std::int64_t defaultSelect, const std::shared_ptr<ui::View>& atToView);

private:
    bool hasImages() const { return titleArray.size() == imageArray.size(); }
    void buildBackground();
    void buildTable();
    void removeHanderView();

    // Set by the first close: a drag outside sends a pan event per move, and the caller is
    // told the selection once.
    bool closing_ = false;
};
