#pragma once

#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class MatchLinkInfo;
class QVLabel;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The match row of the home schedule's match pages: kick-off time on the left, the two teams
// with their logos, the title or the live score in the middle, and on the right an alarm button
// that turns into the live-state label once the match has begun. Before showing an entry the row
// takes the fresher live values the live-score poller holds for the same match.
class KRTMatchViewCell : public QVTableViewCell {
public:
    using ActionButtonPressed = std::function<void(ui::Button& button, bool isShowAlert)>;

    static std::shared_ptr<KRTMatchViewCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "KRTMatchViewCell"; }

    void setMatch(const std::shared_ptr<MatchLinkInfo>& match);
    const std::shared_ptr<MatchLinkInfo>& match() const { return match_; }
    // Selected: a reminder exists for the match.
    void setActionButtonForState(bool selected);
    void setActionButtonPressedCallbacks(ActionButtonPressed callback) { ActionButtonPressedCallbacks = std::move(callback); }
    // The alarm button's press.
    void actionLivePressed();
    void layoutSubviews() override;

    // The row height: the taller of the two team columns (name at a quarter of the width, plus
    // the logo block) and the middle column (title and keywords), rounded up. Safe off the main
    // thread: it only measures text.
    static double configuretionGetHeightWithTableView(double width, const MatchLinkInfo& match);
    static double totalHeightOfTeamName(const std::string& name, double teamWidth);
    static double centerTotalHeightWithMSTMatch(const MatchLinkInfo& match, double maxWidth);
    static double iconSizeAddSpaceOfTopAndBottom() { return 50; }

    ActionButtonPressed ActionButtonPressedCallbacks;
    std::shared_ptr<ui::ImageView> homeIconImageView;
    std::shared_ptr<ui::ImageView> guestIconImageView;
    std::shared_ptr<QVLabel> titleLabel;
    std::shared_ptr<ui::Label> keywordLabel;
    std::shared_ptr<QVLabel> homeTeamNameLabel;
    std::shared_ptr<QVLabel> guestTeamNameLabel;
    std::shared_ptr<QVLabel> dateLabel;
    std::shared_ptr<ui::Button> liveButton;
    // True while the shown match has not begun (the button is an alarm button).
    bool isShowAlert = false;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTMatchViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void createUI();
    std::shared_ptr<MatchLinkInfo> match_;
};
