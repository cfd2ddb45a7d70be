// Restyling and the header component of the channel bar.
#include "ui/DWBtnSelectView.h"

#include "core/AppConfig.h"

#include <cmath>

namespace {

using namespace ui::Autoresizing;

// Top margin and height are left out, so the header stays at the top of the holder with its height
// unchanged.
constexpr ui::AutoresizingMask kHeaderMask = FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin | FlexibleBottomMargin;

gfx::Color headerGrey() { return gfx::Color::rgb255(58, 58, 58); }

// Without a background the label keeps the one it was created with. The colon is a placeholder
// that shows until one of the setHeadTitle methods replaces it.
std::shared_ptr<ui::Label> makeHeaderLabel(const gfx::Rect& frame, const gfx::Font& font, const gfx::Color& textColor,
                                           ui::AutoresizingMask mask, std::optional<gfx::Color> background) {
    auto label = ui::Label::create(frame);
    if (background) label->setBackgroundColor(background);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setAutoresizingMask(mask);
    label->setText(":");
    return label;
}

// The holder comes from creatBtnsV. Without one the header views are created and stored but not
// attached, and the havingHead methods still answer true.
void addToHolder(const std::shared_ptr<ui::View>& holder, const std::shared_ptr<ui::View>& view) {
    if (holder) holder->addSubview(view);
}

}  // namespace

// The cast filters out the highlight, which sits among the buttons. In the flat layout the more
// button is a child of the holder too and is therefore included.
std::vector<std::shared_ptr<ui::Button>> DWBtnSelectView::styledButtons() const {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    const std::shared_ptr<ui::View> parent = scrollV ? std::static_pointer_cast<ui::View>(scrollV) : btnsBGV;
    if (!parent) return buttons;
    for (const auto& child : parent->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) buttons.push_back(std::move(button));
    }
    return buttons;
}

// Changes only the buttons that exist now. A rebuild creates new ones with selectedBlue, so the
// colour has to be set again after it.
void DWBtnSelectView::setBtnSelectTitleColor(const gfx::Color& color) {
    for (const auto& button : styledButtons()) button->setTitleColor(color, ui::ControlStates::Selected);
}

// The highlight takes the same blue as the selected titles and the underline, so those titles must
// turn white to stay readable. Title colours are changed among the holder's children only, not in
// a scrolling row. Everything a rebuild recreates returns to the normal look, so call this after
// building.
void DWBtnSelectView::changeStyle() {
    if (btnsBGV) btnsBGV->setBackgroundColor(gfx::Color::white());
    for (const auto& child : subviews()) {
        if (child->tag() == kFilledStripTag) child->setBackgroundColor(gfx::Color::rgb255(208, 230, 238));
    }
    if (selcetBGV) selcetBGV->setBackgroundColor(selectedBlue());
    if (!btnsBGV) return;
    for (const auto& child : btnsBGV->subviews()) {
        // Views without a positive tag, such as the highlight, are passed over before the cast.
        if (child->tag() < 1) continue;
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(child)) {
            button->setTitleColor(gfx::Color::white(), ui::ControlStates::Selected);
        }
    }
}

// Adds the header on top of the buttons already in the holder, so it covers the top 52 points.
// Creating one kind does not remove the other; the setHeadTitle methods blank the texts of the
// kind they do not fill.
void DWBtnSelectView::creatHeadTitleViewIsOneLabelType(bool isOneLabel) {
    const double width = frame().width();
    if (isOneLabel) {
        headLabel = makeHeaderLabel({0, 0, width * scale_x, kHeaderHeight}, AppConfig::sharedManager().fontNormalSystem(),
                                    headerGrey(), kHeaderMask, gfx::Color::white());
        addToHolder(btnsBGV, headLabel);
        return;
    }
    auto board = ui::View::create({0, 0, width * scale_x, kHeaderHeight});
    board->setBackgroundColor(gfx::Color::white());
    board->setAutoresizingMask(kHeaderMask);
    addToHolder(btnsBGV, board);

    // The width is split into eighths: three for each side and two for the middle. A 320 wide bar
    // at scale 1 has u = 40, so left spans 0 to 120, middle 120 to 200 and right 200 to 320. The
    // two middle labels stack to the full height, 34 + 18 = 52.
    const double u = std::floor(width) * scale_x / 8;
    const gfx::Color black = gfx::Color::black();
    leftLabel = makeHeaderLabel({0, 0, 3 * u, kHeaderHeight}, AppConfig::fontCustomWithSize(13), black,
                                FlexibleWidth | FlexibleRightMargin | FlexibleBottomMargin, gfx::Color::white());
    rightLabel = makeHeaderLabel({5 * u, 0, 3 * u, kHeaderHeight}, AppConfig::fontCustomWithSize(13), black,
                                 FlexibleLeftMargin | FlexibleWidth | FlexibleBottomMargin, gfx::Color::white());
    midLabel = makeHeaderLabel({3 * u, 0, 2 * u, 34}, AppConfig::fontCustomWithSize(22), black,
                               kHeaderMask | FlexibleHeight, std::nullopt);
    midLabel->setAdjustsFontSizeToFitWidth(true);
    midSubLabel = makeHeaderLabel({3 * u, 34, 2 * u, 18}, AppConfig::fontCustomWithSize(11), headerGrey(),
                                  FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin | FlexibleTopMargin |
                                      FlexibleHeight,
                                  gfx::Color::white());
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) board->addSubview(label);
}

// Blanks the labels of the four-part header so that text from an earlier call does not remain
// beside the single title. Labels that were not created are skipped.
void DWBtnSelectView::setHeadTitleWithText(const std::string& text) {
    if (headLabel) headLabel->setText(text);
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) {
        if (label) label->setText("");
    }
}

// Every call replaces all four texts. A missing value blanks its label and does not keep the
// previous text, so callers pass the unchanged parts again.
void DWBtnSelectView::setHeadTitleWithLeftText(const std::optional<std::string>& left,
                                               const std::optional<std::string>& right,
                                               const std::optional<std::string>& mid,
                                               const std::optional<std::string>& state) {
    if (headLabel) headLabel->setText("");
    if (leftLabel) leftLabel->setText(left.value_or(""));
    if (rightLabel) rightLabel->setText(right.value_or(""));
    if (midLabel) midLabel->setText(mid.value_or(""));
    if (midSubLabel) midSubLabel->setText(state.value_or(""));
}
