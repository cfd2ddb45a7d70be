/*
 * Draws a schedule row from seven fixed subviews that are created once and then refilled as the
 * row is reused. Two title labels share the middle column: `cellTitle` leaves room for the keyword
 * line below it, and `cellTitleSingle` takes the full height. The title update empties all three
 * text labels and fills the ones it needs, so overlapping frames do not show overlapping text. The
 * clock and the access mark also share their place and are switched by hiding one of them.
 */
#include "schedule/LiveCell.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

#include <algorithm>

namespace {

// The title column lies between two margins of this width, so the clock and access widths must
// stay at or below 60 to keep clear of it.
constexpr double kLiveCellTimeWidth = 60;
constexpr double kLiveCellKeysHeight = 20;
constexpr double kLiveCellClockWidth = 50;
constexpr double kLiveCellAccessWidth = 55;

const gfx::Color kLiveCellMarkedTitle = gfx::Color::rgb255(255, 61, 56);
const gfx::Color kLiveCellPlainTitle = gfx::Color::rgb255(58, 58, 58);

std::shared_ptr<ui::Label> liveCellLabel(double fontSize) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace

std::shared_ptr<LiveCell> LiveCell::create(const std::string& reuseIdentifier) {
    return ui::TableViewCell::create<LiveCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

// Builds the subviews once per cell. The access mark and the guess mark start hidden, and the
// clock starts visible.
void LiveCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    cellTime = liveCellLabel(14);
    cellTime->setText("00:00");
    cellTime->setTextAlignment(gfx::TextAlignment::Center);
    cellTitle = liveCellLabel(15);
    // Zero lines means no limit, so a long title wraps within its frame.
    cellTitle->setNumberOfLines(0);
    cellKeys = liveCellLabel(11);
    cellKeys->setTextColor(gfx::Color::gray());
    cellTitleSingle = liveCellLabel(15);
    cellTitleSingle->setNumberOfLines(0);
    cellClockBtn = ui::Button::create();
    auto& library = gfx::ImageLibrary::shared();
    cellClockBtn->setImage(library.imageNamed("clock"), ui::ControlStates::Normal);
    // The second picture shows while the button is in its selected state, so switching the alarm
    // mark takes no change of image.
    cellClockBtn->setImage(library.imageNamed("clocked"), ui::ControlStates::Selected);
    cellAccessAlertV = liveCellLabel(12);
    cellAccessAlertV->setText("直播");
    cellAccessAlertV->setTextAlignment(gfx::TextAlignment::Center);
    cellAccessAlertV->setHidden(true);
    cellGuess = liveCellLabel(10);
    cellGuess->setText("竞猜");
    cellGuess->setTextAlignment(gfx::TextAlignment::Center);
    cellGuess->setTextColor(gfx::Color::white());
    cellGuess->setBackgroundColor(gfx::Color::rgb255(255, 61, 56));
    cellGuess->setHidden(true);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cellTime, cellTitle, cellKeys, cellTitleSingle, cellClockBtn, cellAccessAlertV, cellGuess}) {
        contentView()->addSubview(view);
    }
}

void LiveCell::updateAccessoryLabContentText(const std::optional<std::string>& text, bool hiddenClock) {
    // Exactly one of the two is visible after this call, which matters because their frames
    // overlap at the right edge. Without a text the mark keeps the one it had, at first "直播".
    cellAccessAlertV->setHidden(!hiddenClock);
    cellClockBtn->setHidden(hiddenClock);
    if (text) cellAccessAlertV->setText(*text);
}

void LiveCell::updateTitleContentWithKeyWordStr(const std::string& keywords, const std::string& title,
                                                const std::optional<gfx::AttributedString>& attributedTitle,
                                                bool isNoneSignal, bool showImportant) {
    // Tested on the raw title, because the next line removes the marks that the colour choice
    // depends on. Either half of the pair is enough.
    const bool marked = fnd::contains(title, "<b>") || fnd::contains(title, "</b>");
    const std::string plain = fnd::replaceAll(fnd::replaceAll(title, "<b>", ""), "</b>", "");
    // Every show call rewrites all three text labels, so nothing of a reused row survives.
    for (const auto& label : {cellTitle, cellKeys, cellTitleSingle}) label->setText("");
    std::shared_ptr<ui::Label> target;
    if (keywords.empty()) {
        // With no keywords and no signal the title moves to the upper label, since the line below
        // it is needed for the notice. With a signal it is centred over the whole height.
        target = isNoneSignal ? cellTitle : cellTitleSingle;
        if (isNoneSignal) cellKeys->setText("暂无直播信息");
        // The marked colour needs both a mark in the title and the caller's consent through
        // `showImportant`.
        target->setTextColor(marked && showImportant ? kLiveCellMarkedTitle : kLiveCellPlainTitle);
    } else {
        target = cellTitle;
        cellKeys->setText(keywords);
    }
    if (attributedTitle) {
        target->setAttributedText(*attributedTitle);
    } else {
        target->setText(plain);
    }
    setNeedsLayout();
}

void LiveCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // The time width is taken off both sides to keep the column centred: a row 375 wide gives 375
    // - 120 = 255, from x 60 to 315. A row narrower than 120 gives 0 instead of a negative width.
    const double columnWidth = std::max(0.0, size.width - 2 * kLiveCellTimeWidth);
    cellTime->setFrame({0, 0, kLiveCellTimeWidth, size.height});
    // The bottom 20 points belong to the keyword line: in a row 60 high the title gets 0 to 40 and
    // the keywords 40 to 60.
    cellTitle->setFrame({kLiveCellTimeWidth, 0, columnWidth, std::max(0.0, size.height - kLiveCellKeysHeight)});
    cellKeys->setFrame({kLiveCellTimeWidth, size.height - kLiveCellKeysHeight, columnWidth, kLiveCellKeysHeight});
    cellTitleSingle->setFrame({kLiveCellTimeWidth, 0, columnWidth, size.height});
    cellClockBtn->setFrame({size.width - kLiveCellClockWidth, 0, kLiveCellClockWidth, size.height});
    cellAccessAlertV->setFrame({size.width - kLiveCellAccessWidth, 0, kLiveCellAccessWidth, size.height});
    // The guess mark sits at the top right corner of the title column.
    cellGuess->setFrame({kLiveCellTimeWidth + columnWidth - 30, 4, 30, 15});
}
