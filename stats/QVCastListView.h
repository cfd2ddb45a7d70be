#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "stats/QVCast.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVTableView;

namespace ui {
class Label;
}

// The list under the pitch: the two team names as its header, a row of the two coaches, then
// the substitutes of both teams side by side. It grows to fit and says so.
class QVCastListView : public ui::View, public ui::TableViewDataSource {
public:
    using ClickPlayer = std::function<void(const std::string& team, const std::string& player)>;

    static std::shared_ptr<QVCastListView> create(const gfx::Rect& frame = {}) { return make<QVCastListView>(frame); }
    std::string className() const override { return "QVCastListView"; }

    void updateHostName(const std::string& name);
    void updateGuestName(const std::string& name);
    // Kept for the coach row; shown at the next reload.
    void updateHostCoachName(const std::string& name) { hostCoachName = name; }
    void updateGuestCoachName(const std::string& name) { guestCoachName = name; }
    // Keeps the substitutes ("替补") of each full list, then reloads and grows to fit.
    void updateWithHostCastList(const std::vector<QVCastItem>& hostList, const std::vector<QVCastItem>& guestList);

    void layoutSubviews() override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;

    std::function<void()> updateFrameBlock;
    ClickPlayer clickPlayer;
    std::shared_ptr<ui::View> tableViewHeader;
    std::shared_ptr<ui::Label> hostTeamNameLabel;
    std::shared_ptr<ui::Label> guestTeamNameLabel;
    std::string hostCoachName;
    std::string guestCoachName;
    std::vector<QVCastItem> hostCastList;
    std::vector<QVCastItem> guestCastList;
    std::shared_ptr<QVTableView> tableView;

protected:
    friend class ui::View;
    QVCastListView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void makeHeader();
    void placeTeamNames();
    // The table fills the view but for a margin of 8 on each side.
    void fitTable();
    void benchTapped(int side, long row);
    void showSubstitutes(std::vector<QVCastItem> host, std::vector<QVCastItem> guest);
};
