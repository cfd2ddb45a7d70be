#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Label;
}

// A ranking row of measured columns in one of three layouts: 0 basketball standings, 1 basketball
// player ranking, 2 football table (team table and scorer table share its columns). A freshly
// laid-out cell shows the column titles; the owner replaces the texts through the labels.
class JiFengCell : public ui::TableViewCell {
public:
    using Column = std::pair<std::string, double>;

    static std::shared_ptr<JiFengCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<JiFengCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "JiFengCell"; }

    // The columns (title, weight out of 10) of a layout; none for an unknown layout.
    static std::vector<Column> columnsOfLayout(long type);

    void addCellSubViewsWithTpye(long type);
    void addCellSubViewsWithTitlesArr(const std::vector<Column>& titles, long type);
    void setCellNBAWestAndEastElementAim(const std::shared_ptr<ui::Label>& label);
    void setCellNBASkillElementAim(const std::shared_ptr<ui::Label>& label);
    void setCellFootballElementAim(const std::shared_ptr<ui::Label>& label);

    std::shared_ptr<ui::Label> cellPaiMing, cellTeam, cellName, cellTime, cellCount, cellTotal, cellShooting,
        cellAverage, cellWin, cellLost, cellWining, cellShengCha, cellJinKuang, cellTeamOrder, cellTeamCN, cellScore,
        cellTrueGoal, cellPlayerName, cellTeamName, cellDianQiu;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    JiFengCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
