/*
 * Lays out one bet of the user and reports the height it takes. initWithStyle creates the box and
 * its labels once; creatCellContentWithItem then sets text, frames and visibility for each bet, so
 * one cell can be filled again with another. getCellContentHeightWithItem runs that same layout on
 * a temporary cell, which keeps measured and drawn heights in step when spacing changes.
 */
#include "coins/GuessUserCell.h"

#include "coins/UserCenterGuess.h"
#include "core/AppConfig.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

constexpr double kBoxInset = 5;
constexpr double kStakeLineHeight = 20;
constexpr double kLineGap = 10;
constexpr double kBottomRoom = 20;

}  // namespace

void GuessUserCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    boxView = ui::View::create();
    boxView->layer()->setBorderWidth(1);
    boxView->layer()->setBorderColor(gfx::Color::rgb255(76, 130, 192));
    contentView()->addSubview(boxView);
    titleLabel = QVLabel::create();
    titleLabel->setNumberOfLines(0);
    stakeLabel = QVLabel::create();
    answerLabel = QVLabel::create();
    resultLabel = ui::Label::create();
    resultLabel->setTextColor(gfx::Color::white());
    resultLabel->setBackgroundColor(gfx::Color::rgb255(176, 234, 243));
    for (const auto& label : {titleLabel, stakeLabel, answerLabel, resultLabel}) {
        label->setFont(AppConfig::sharedManager().fontNormalSystem());
        boxView->addSubview(label);
    }
}

// A status other than "checkout" or "drop" reads as a lost bet, so callers must keep the unsettled
// "paid" out, as creatCellContentWithItem does. Odds of 2.5 on a stake of 100 give "250.0".
std::string GuessUserCell::resultText(const UserCenterGuess& item) {
    if (item.infoStatus == "checkout") {
        // Single precision, as the win has always been computed.
        const float win = fnd::textFloatValue(item.infoOdds) * fnd::textFloatValue(item.infoBetCredit);
        return fnd::stringWithFormat("本次竞猜赢得金币%.1f", win);
    }
    if (item.infoStatus == "drop") return "流盘,金币已返回";
    return "本次竞猜未压中";
}

double GuessUserCell::creatCellContentWithItem(const UserCenterGuess& item) {
    const double boxWidth = bounds().size.width - 2 * kBoxInset;
    titleLabel->setFrame({5, 5, boxWidth - 10, 0});
    titleLabel->setText(item.infoGuessTitle);
    // The label needs its final width and text before it is measured, since the question wraps
    // over as many lines as it needs.
    setHeight(*titleLabel, sizeOfLabel(*titleLabel).height);
    stakeLabel->setFrame({5, bottom(*titleLabel) + kLineGap, boxWidth - 10, kStakeLineHeight});
    stakeLabel->setText(
        fnd::stringWithFormat("已压:%@(赔率%@)%@金币", item.infoOptionTitle, item.infoOdds, item.infoBetCredit));
    const bool paid = item.infoStatus == "paid";
    // Set on every fill in both directions, because the cell may have shown a bet in the other
    // state before.
    answerLabel->setHidden(paid);
    resultLabel->setHidden(paid);
    double height = bottom(*stakeLabel) + kBottomRoom;
    if (!paid) {
        answerLabel->setFrame({5, bottom(*stakeLabel) + kLineGap, boxWidth - 10, kStakeLineHeight});
        answerLabel->setText(fnd::stringWithFormat("答案:%@", item.infoRealanswer));
        resultLabel->setFrame({5, bottom(*answerLabel) + kLineGap, boxWidth - 10, kStakeLineHeight});
        resultLabel->setText(resultText(item));
        resultLabel->setBackgroundColor(item.infoStatus == "checkout" ? gfx::Color::rgb255(253, 107, 63)
                                                                      : gfx::Color::rgb255(165, 165, 165));
        // With a question 20 high, the stake line ends at 55 and an unsettled bet needs 75; a
        // settled one adds two lines of 20 with gaps of 10, ending at 115 and needing 135.
        height = bottom(*resultLabel) + kBottomRoom;
    }
    boxView->setFrame({kBoxInset, kBoxInset, boxWidth, height - 2 * kBoxInset});
    return height;
}

double GuessUserCell::getCellContentHeightWithItem(const UserCenterGuess& item, double width) {
    auto cell = QVTableViewCell::create<GuessUserCell>(ui::TableViewCellStyle::Default, "");
    // The width must be set before the layout reads bounds(); the height of 44 plays no part in
    // the result.
    cell->setFrame({0, 0, width, 44});
    return std::floor(cell->creatCellContentWithItem(item));
}
