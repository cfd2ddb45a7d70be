/*
 * Fills and lays out one row of the match statistics, comparing the two teams' values for one
 * figure. The row index selects an entry of a fixed table, which names the title, the icon, the
 * item field to read and the way the bars are computed. creatContentWithItem puts the teams in
 * order, sets the texts and keeps the two shares in valueLeft and valueRight. It does not size the
 * bars itself: it asks for a layout, and layoutSubviews applies the kept shares once the tracks
 * have their frames.
 */
#include "stats/FootballTongjiCell.h"

#include "core/AppConfig.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "stats/FootballTongjiModule.h"
#include "ui/BtnCustom.h"
#include "ui/QVLabel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using Field = std::optional<std::string> FootballTongjiItem::*;

// The member pointer lets one piece of code read whichever figure the row shows, from either
// team's item. The percentage flag chooses between football_shares::ofPercentages and ofCounts.
struct RowKind {
    const char* title;
    const char* icon;
    Field field;
    bool percentage;
};

// The position in the list is the row index, so reordering the entries reorders the rows. The list
// must hold kRows entries: a shorter one would still compile and leave null titles and fields at
// its end.
const std::array<RowKind, FootballTongjiCell::kRows>& rowKinds() {
    static const std::array<RowKind, FootballTongjiCell::kRows> rows = {{
        {"射门", "football_count_total_scoring_att", &FootballTongjiItem::infoTotal_scoring_att, false},
        {"射正", "football_count_ontarget_scoring_att", &FootballTongjiItem::infoOntarget_scoring_att, false},
        {"射中门框", "football_count_post_scoring_att", &FootballTongjiItem::infoPost_scoring_att, false},
        {"传球", "football_count_total_pass", &FootballTongjiItem::infoTotal_pass, false},
        {"直塞", "football_count_total_through_ball", &FootballTongjiItem::infoTotal_through_ball, false},
        {"越位", "football_count_total_offside", &FootballTongjiItem::infoTotal_offside, false},
        {"抢断", "football_count_total_tackle", &FootballTongjiItem::infoTotal_tackle, false},
        {"任意球", "football_count_fk_foul_won", &FootballTongjiItem::infoFk_foul_won, false},
        {"犯规", "football_count_fk_foul_lost", &FootballTongjiItem::infoFk_foul_lost, false},
        {"传球成功率", "football_count_pass_percentage", &FootballTongjiItem::infoPass_percentage, true},
        {"传中成功率", "football_count_cross_percentage", &FootballTongjiItem::infoCross_percentage, true},
        {"抢断成功率", "football_count_tackle_percentage", &FootballTongjiItem::infoTackle_percentage, true},
        {"头球成功率", "football_count_aerial_percentage", &FootballTongjiItem::infoAerial_percentage, true},
        {"控球率", "football_count_possession_percentage", &FootballTongjiItem::infoPossession_percentage, true},
        {"角球", "football_count_won_corners", &FootballTongjiItem::infoWon_corners, false},
    }};
    return rows;
}

// Infinity and NaN become 0 here because the clamp in share would let a NaN through into the bar
// widths.
double finiteValue(const std::string& text) {
    const double value = fnd::textDoubleValue(text);
    return std::isfinite(value) ? value : 0;
}

float share(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

std::shared_ptr<ui::View> coloured(int r, int g, int b) {
    auto view = ui::View::create();
    view->setBackgroundColor(gfx::Color::rgb255(r, g, b));
    return view;
}

}  // namespace

namespace football_shares {

// Values of "6" and "4" give shares of 0.6 and 0.4. A negative value can push a quotient out of
// range, which share corrects: "-2" and "6" have the sum 4, so -0.5 becomes 0 and 1.5 becomes 1.
Shares ofCounts(const std::string& left, const std::string& right) {
    const double l = finiteValue(left);
    const double r = finiteValue(right);
    const double sum = l + r;
    // Guards the division: two zeros would divide by zero, and two huge finite values can add up
    // to infinity.
    if (!(sum > 0) || !std::isfinite(sum)) return {};
    return {l != 0 ? share(l / sum) : 0, r != 0 ? share(r / sum) : 0};
}

// The sides are independent and need not add up to 1: "55%" gives 0.55 whatever the other side
// holds, and "120%" is held at 1.
Shares ofPercentages(const std::string& left, const std::string& right) {
    return {share(finiteValue(fnd::replaceAll(left, "%", "")) / 100), share(finiteValue(fnd::replaceAll(right, "%", "")) / 100)};
}

}  // namespace football_shares

void FootballTongjiCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto makeValue = [this](gfx::TextAlignment alignment) {
        auto label = QVLabel::create();
        label->setFont(AppConfig::fontCustomWithSize(12));
        label->setTextAlignment(alignment);
        contentView()->addSubview(label);
        return label;
    };
    cellLeftContent = makeValue(gfx::TextAlignment::Left);
    cellRightContent = makeValue(gfx::TextAlignment::Right);
    cellImageV = BtnCustom::create();
    cellImageV->setTitleColor(gfx::Color::rgb255(131, 131, 131), ui::ControlStates::Normal);
    cellImageV->titleLabel()->setFont(gfx::Font::systemFont(10));
    cellImageV->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
    cellImageV->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(cellImageV);
    // On the left the red is the track and the grey lies over it, while on the right the track is
    // grey and the fill is blue; updateProgressValue relies on this difference.
    cellProgressBgVLeft = coloured(218, 0, 0);
    cellProgressBgVRight = coloured(190, 190, 190);
    cellProgressLeft = coloured(190, 190, 190);
    cellProgressRight = coloured(103, 178, 250);
    // Each fill is a child of its track, so its frame is given in the track's own coordinates.
    cellProgressBgVLeft->addSubview(cellProgressLeft);
    cellProgressBgVRight->addSubview(cellProgressRight);
    contentView()->addSubview(cellProgressBgVLeft);
    contentView()->addSubview(cellProgressBgVRight);
}

void FootballTongjiCell::creatContentWithItem(const FootballTongjiModule* item, long index, const std::string& hostID) {
    // An index outside the table leaves the cell with its earlier content and shares.
    if (index < 0 || index >= kRows) return;
    const RowKind& kind = rowKinds()[static_cast<std::size_t>(index)];
    // From here on a null pointer stands for a missing module or a missing team, and gives an
    // empty text below. The pointers refer into the module and are used only within this call.
    const FootballTongjiItem* left = item && item->infoHostItem ? &*item->infoHostItem : nullptr;
    const FootballTongjiItem* right = item && item->infoVisitItem ? &*item->infoVisitItem : nullptr;
    // The file's two members come in no fixed order: the home team goes left.
    if (item && item->infoVisitID == fnd::textLongLongValue(hostID)) std::swap(left, right);
    cellImageV->setTitle(std::string(kind.title), ui::ControlStates::Normal);
    cellImageV->setImage(gfx::ImageLibrary::shared().imageNamed(kind.icon), ui::ControlStates::Normal);
    // The same texts that are shown also feed the shares, so a percentage field keeps its sign on
    // screen and loses it just for the calculation.
    const std::string leftText = left ? (left->*kind.field).value_or("") : "";
    const std::string rightText = right ? (right->*kind.field).value_or("") : "";
    cellLeftContent->setText(leftText);
    cellRightContent->setText(rightText);
    const auto shares = kind.percentage ? football_shares::ofPercentages(leftText, rightText)
                                        : football_shares::ofCounts(leftText, rightText);
    valueLeft = shares.left;
    valueRight = shares.right;
    setNeedsLayout();
}

// With tracks 140 wide, a left share of 0.6 makes the grey cover 56 wide and leaves 84 of red next
// to the middle; a right share of 0.4 makes the blue fill 56 wide. The track must already have its
// size, as the width is taken from its bounds.
void FootballTongjiCell::updateProgressValue(float value, bool isLeft) {
    const auto& track = isLeft ? cellProgressBgVLeft : cellProgressBgVRight;
    const auto& fill = isLeft ? cellProgressLeft : cellProgressRight;
    const gfx::Size size = track->bounds().size;
    // The grey cover of the left track leaves its red share at the inner end; the blue fill of
    // the right track starts at its inner end.
    const double width = size.width * (isLeft ? 1 - value : value);
    fill->setFrame({0, 0, width, size.height});
}

void FootballTongjiCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double w = contentView()->bounds().size.width;
    cellImageV->setFrame({(w - 120) / 2, 10, 120, 40});
    const double buttonHeight = cellImageV->frame().size.height;
    // Splits the button into an icon area above and a title strip 10 high: with a height of 40 the
    // icon gets 30.
    cellImageV->setRectImge({0, 0, 120, buttonHeight - 10});
    cellImageV->setRectTitle({0, buttonHeight - 10, 120, 10});
    cellLeftContent->setFrame({10, 30, w / 2 - 20, 20});
    cellRightContent->setFrame({w / 2 + 10, 30, w / 2 - 20, 20});
    // The tracks lie directly under the value labels and share their horizontal extent: at width
    // 320 they span 10 to 150 and 170 to 310.
    cellProgressBgVLeft->setFrame({10, 50, w / 2 - 20, 10});
    cellProgressBgVRight->setFrame({w / 2 + 10, 50, w / 2 - 20, 10});
    // This comes after the tracks' frames are set, since it measures them; run earlier, it would
    // size the fills from the previous layout.
    updateProgressValue(valueLeft, true);
    updateProgressValue(valueRight, false);
}
