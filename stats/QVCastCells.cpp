/*
 * Builds and lays out three kinds of cell: a place on the pitch, a row of substitutes and the row
 * of coaches. Each creates its views once in its init method and only sets their frames in
 * layoutSubviews; text and pictures come from whoever fills the cell. A tap on a substitute's name
 * reaches benchClickBlock with the side alone, so the block itself has to know the row.
 */
#include "stats/QVCastCells.h"

#include "core/AppConfig.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "ui/QVLabel.h"

namespace {

std::shared_ptr<ui::Label> rowLabel(ui::View& parent, gfx::TextAlignment alignment, double size) {
    auto label = QVLabel::create();
    label->setTextAlignment(alignment);
    label->setFont(AppConfig::fontCustomWithSize(size));
    parent.addSubview(label);
    return label;
}

// The tap holds the cell weakly: the cell owns the label that carries the recognizer, and a strong
// pointer here would close a ring that keeps the cell alive.
template <class Cell>
void makeTouchable(const std::shared_ptr<ui::Label>& label, const std::shared_ptr<Cell>& cell, void (Cell::*tap)()) {
    label->setUserInteractionEnabled(true);
    const std::weak_ptr<Cell> weakCell = cell;
    label->addGestureRecognizer(ui::TapGestureRecognizer::create(weakCell, [weakCell, tap](ui::GestureRecognizer&) {
        if (const auto shown = weakCell.lock()) ((*shown).*tap)();
    }));
}

}  // namespace

void QVCastViewCell::initWithFrame(const gfx::Rect& frame) {
    ui::CollectionViewCell::initWithFrame(frame);
    imageView = ui::ImageView::create();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    numberLabel = ui::Label::create();
    numberLabel->setTextAlignment(gfx::TextAlignment::Center);
    numberLabel->setTextColor(gfx::Color::white(1));
    numberLabel->setFont(AppConfig::fontCustomWithSize(10));
    nameLabel = ui::Label::create();
    nameLabel->setTextAlignment(gfx::TextAlignment::Center);
    nameLabel->setTextColor(gfx::Color::white(1));
    nameLabel->setFont(AppConfig::fontCustomWithSize(10));
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    // The number label shares the shirt's frame, so it is added after the picture to be drawn on
    // top of it.
    contentView()->addSubview(imageView);
    contentView()->addSubview(numberLabel);
    contentView()->addSubview(nameLabel);
}

void QVCastViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double nameHeight = 13;
    // The largest square that leaves 13 for the name: a cell of 60 by 50 gives min(60, 37) = 37,
    // placed at x = 11.5. A cell lower than 13 gives 0, not a negative side.
    const double shirt = std::max(0.0, std::min(size.width, size.height - nameHeight));
    imageView->setFrame({(size.width - shirt) / 2, 0, shirt, shirt});
    numberLabel->setFrame(imageView->frame());
    nameLabel->setFrame({0, shirt, size.width, nameHeight});
}

void QVBenchViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    hostBenchNameLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 13);
    hostBenchNumberLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 12);
    guestBenchNumberLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 12);
    guestBenchNameLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 13);
    const auto self = sharedAs<QVBenchViewCell>();
    makeTouchable(hostBenchNameLabel, self, &QVBenchViewCell::hostNameTap);
    makeTouchable(guestBenchNameLabel, self, &QVBenchViewCell::guestNameTap);
}

void QVBenchViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    // The two sides mirror each other about the middle. At a width of 320 the home name takes 0 to
    // 124 and its number 124 to 160, then the visiting number takes 160 to 196 and its name 196 to
    // 320.
    const double half = size.width / 2;
    const double number = 36;
    hostBenchNameLabel->setFrame({0, 0, half - number, size.height});
    hostBenchNumberLabel->setFrame({half - number, 0, number, size.height});
    guestBenchNumberLabel->setFrame({half, 0, number, size.height});
    guestBenchNameLabel->setFrame({half + number, 0, half - number, size.height});
}

// QVCastListView sets benchClickBlock anew whenever it fills a row, so a reused cell reports the
// row it shows now. With no block set, a tap does nothing.
void QVBenchViewCell::hostNameTap() {
    if (benchClickBlock) benchClickBlock(0);
}

void QVBenchViewCell::guestNameTap() {
    if (benchClickBlock) benchClickBlock(1);
}

void QVCoachViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    hostCoachNameLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 13);
    guestCoachNameLabel = rowLabel(*contentView(), gfx::TextAlignment::Center, 13);
}

void QVCoachViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    hostCoachNameLabel->setFrame({0, 0, size.width / 2, size.height});
    guestCoachNameLabel->setFrame({size.width / 2, 0, size.width / 2, size.height});
}
