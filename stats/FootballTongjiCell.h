#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class BtnCustom;
class FootballTongjiModule;
class QVLabel;

// One row of a football match's statistics: an icon with its title in the middle, the two
// teams' values at the sides (the home team always on the left) and under each value a bar that
// grows outward from the middle with that side's share.
class FootballTongjiCell : public QVTableViewCell {
public:
    static constexpr int kRows = 15;

    static std::shared_ptr<FootballTongjiCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return QVTableViewCell::create<FootballTongjiCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "FootballTongjiCell"; }

    // Fills row `index` (0 to 14) from `item` (none: titles and icons only); `hostID` is the
    // home team's id, which puts the module's sides in order.
    void creatContentWithItem(const FootballTongjiModule* item, long index, const std::string& hostID);
    // Sizes one side's fill to share `value` (0 to 1).
    void updateProgressValue(float value, bool isLeft);
    void layoutSubviews() override;

    // The shares of the two sides, kept from the last fill; each within 0 to 1.
    float valueLeft = 0;
    float valueRight = 0;

    std::shared_ptr<QVLabel> cellLeftContent;
    std::shared_ptr<QVLabel> cellRightContent;
    std::shared_ptr<BtnCustom> cellImageV;
    std::shared_ptr<ui::View> cellProgressBgVLeft;
    std::shared_ptr<ui::View> cellProgressBgVRight;
    std::shared_ptr<ui::View> cellProgressLeft;
    std::shared_ptr<ui::View> cellProgressRight;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    FootballTongjiCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};

// The shares of a row's two values. Counts: each side's part of the sum (both 0 when the sum is
// 0 or less); percentages: each text's number over 100. Texts that are not finite numbers count
// as 0, and every share is kept within 0 to 1.
namespace football_shares {
struct Shares {
    float left = 0;
    float right = 0;
};
Shares ofCounts(const std::string& left, const std::string& right);
Shares ofPercentages(const std::string& left, const std::string& right);
}  // namespace football_shares
