/*
 * Lays out a match head in one pass from the width of the frame it is created with.
 * initWithFrame() derives one icon size, places the two sides as mirror images through
 * buildSide(), and gives the score and detail labels the room between them. buildSide() makes the
 * views of one side, adds them and stores them in the left or right members.
 */
#include "match/LiveTextHeadV.h"

#include "platform/foundation/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLiveHeadIconTop = 20;
constexpr double kLiveHeadBarWidth = 10;
constexpr double kLiveHeadTopButton = 30;

std::shared_ptr<QVLabel> liveHeadLabel(const gfx::Rect& frame, const std::string& text, double size) {
    auto label = QVLabel::create(frame);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(gfx::Font::systemFont(size));
    label->setText(text);
    return label;
}

// A bar of two parts: the filled share on top of the whole.
std::shared_ptr<ui::View> liveHeadBar(const gfx::Rect& frame, const gfx::Color& fill, double share) {
    auto bar = ui::View::create(frame);
    bar->setBackgroundColor(gfx::Color::white(0.85));
    // The filled part is rounded down to whole points and stands on the bar's bottom edge: a
    // height of 73 with a share of 0.6 gives 43, starting at y 30.
    const double filled = std::floor(frame.size.height * share);
    auto part = ui::View::create({0, frame.size.height - filled, frame.size.width, filled});
    part->setBackgroundColor(fill);
    bar->addSubview(part);
    return bar;
}

}  // namespace

void LiveTextHeadV::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double width = frame.size.width;
    const double quarter = std::floor(width / 4);
    // For a width of 375 the quarter is 93 and the icon 73, so the left bar covers x 88 to 98 and
    // the right one 277 to 287. The lower bound of 0 keeps the size from going negative in frames
    // narrower than 80, such as the default empty one.
    const double iconSize = std::max(0.0, quarter - 20);
    buildSide(true, 10, 10 + iconSize + 5, iconSize);
    buildSide(false, width - 10 - iconSize, width - 10 - iconSize - 5 - kLiveHeadBarWidth, iconSize);
    // At a width of 375 the labels run from 113 to 262, which leaves 15 points to the bar on
    // either side.
    const double middleX = quarter + 20;
    const double middleWidth = std::max(0.0, width - 2 * middleX);
    scoreLabel = liveHeadLabel({middleX, kLiveHeadIconTop, middleWidth, 40}, "98 - 96", 24);
    detailLabel = liveHeadLabel({middleX, kLiveHeadIconTop + 40, middleWidth, 20}, "第四节 02:35", 12);
    addSubview(scoreLabel);
    addSubview(detailLabel);
}

void LiveTextHeadV::buildSide(bool left, double iconX, double barX, double iconSize) {
    auto icon = ui::ImageView::create(gfx::Rect{iconX, kLiveHeadIconTop, iconSize, iconSize});
    icon->layer()->setCornerRadius(iconSize / 2);
    icon->layer()->setBorderWidth(5);
    icon->layer()->setBorderColor(gfx::Color::white(0.6));
    // Half the side as corner radius makes the square a circle; clipping is what cuts a picture to
    // that shape.
    icon->setClipsToBounds(true);
    auto name = liveHeadLabel({iconX - 10, kLiveHeadIconTop + iconSize + 5, iconSize + 20, 20}, left ? "主队" : "客队", 13);
    auto bar = liveHeadBar({barX, kLiveHeadIconTop, kLiveHeadBarWidth, iconSize},
                           left ? gfx::Color::rgb255(249, 101, 101) : gfx::Color::rgb255(103, 178, 250), left ? 0.6 : 0.4);
    auto top = ui::Button::create(
        gfx::Rect{barX + kLiveHeadBarWidth / 2 - kLiveHeadTopButton / 2, kLiveHeadIconTop + iconSize + 5, kLiveHeadTopButton,
                  kLiveHeadTopButton});
    top->setTitle("顶", ui::ControlStates::Normal);
    for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(icon),
                                                  std::static_pointer_cast<ui::View>(name),
                                                  std::static_pointer_cast<ui::View>(bar),
                                                  std::static_pointer_cast<ui::View>(top)}) {
        addSubview(view);
    }
    if (left) {
        // The handler holds the head weakly. The head owns the button through its subviews, so a
        // strong capture in the button's handler would form a cycle and keep both alive.
        const std::weak_ptr<LiveTextHeadV> weakSelf = sharedAs<LiveTextHeadV>();
        top->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->leftTopAction();
        }, ui::ControlEvent::TouchUpInside);
        leftIcon = icon;
        leftName = name;
        leftBar = bar;
        leftTopBtn = top;
    } else {
        rightIcon = icon;
        rightName = name;
        rightBar = bar;
        rightTopBtn = top;
    }
}

void LiveTextHeadV::leftTopAction() { fnd::log("LiveTextHeadV: left top tapped"); }
