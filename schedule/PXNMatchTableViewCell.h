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

// An older form of the match row: the same content with the team columns sized by width and
// height constraints. Important matches show logos and names (with big or aggregate scores);
// ordinary ones show the bare team names in the centre labels and no logos.
class PXNMatchTableViewCell : public QVTableViewCell {
public:
    using ActionButtonPressed = std::function<void(ui::Button& button, bool isShowAlert)>;

    static std::shared_ptr<PXNMatchTableViewCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "PXNMatchTableViewCell"; }

    void setLinkInfo(const std::shared_ptr<MatchLinkInfo>& linkInfo);
    const std::shared_ptr<MatchLinkInfo>& linkInfo() const { return linkInfo_; }
    // Keeps both scores and shows them as the title.
    void updateScoreOfHost(const std::string& host, const std::string& visit);
    void setActionButtonForState(bool selected);
    void setActionButtonPressedCallbacks(ActionButtonPressed callback) { ActionButtonPressedCallbacks = std::move(callback); }
    void actionButtonPressed();

    void layoutSubviews() override;
    // Never lower than 70 points.
    gfx::Size sizeThatFits(gfx::Size size) const override;

    std::shared_ptr<ui::ImageView> hostImageView;
    std::shared_ptr<ui::ImageView> visitImageView;
    std::shared_ptr<QVLabel> titleLabel;
    std::shared_ptr<ui::Label> keywordLabel;
    std::shared_ptr<QVLabel> hostNameLabel;
    std::shared_ptr<QVLabel> visitNameLabel;
    std::shared_ptr<QVLabel> dateLabel;
    std::shared_ptr<ui::Button> stateButton;
    std::shared_ptr<QVLabel> centerHomeLabel;
    std::shared_ptr<QVLabel> centerVisitLabel;
    // The constraint constants of the team columns.
    double hostNameWidth = 70;
    double visitNameWidth = 70;
    double hostImageViewHeight = 40;
    double visitImageViewHeight = 40;

    std::string scoreHost;
    std::string scoreVisit;
    // True while the shown match has not begun (the button is an alarm button).
    bool isShowAlert = false;
    ActionButtonPressed ActionButtonPressedCallbacks;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    PXNMatchTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void buildOutlets();
    // The height the content needs at the current width, before the 70-point floor.
    double contentHeightFor(double width) const;
    std::shared_ptr<MatchLinkInfo> linkInfo_;
};
