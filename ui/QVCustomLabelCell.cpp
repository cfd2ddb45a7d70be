/*
 * Shows one centred title that resizes with the cell, and computes the width such a cell needs.
 */
#include "ui/QVCustomLabelCell.h"

#include "core/AppConfig.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Label.h"

#include <cmath>

void QVCustomLabelCell::initWithFrame(const gfx::Rect& frame) {
    CollectionViewCell::initWithFrame(frame);
    titleLabel_ = ui::Label::create(contentView()->bounds());
    titleLabel_->setFont(AppConfig::fontCustomWithSize(kFontSize));
    titleLabel_->setTextColor(gfx::Color::rgb255(51, 51, 51));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    contentView()->addSubview(titleLabel_);
}

void QVCustomLabelCell::setTitle(const std::string& title) { titleLabel_->setText(title); }

void QVCustomLabelCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // A reused cell must not show its previous title before setTitle runs.
    titleLabel_->setText("");
}

// Measures with the same font the label uses; the two must stay equal or titles get cut. A
// measured 41.3 becomes 42 + 20 = 62.
double QVCustomLabelCell::widthForTitle(const std::string& title) {
    const auto measured = gfx::TextMeasurer::current()->measure(title, AppConfig::fontCustomWithSize(kFontSize));
    return std::ceil(measured.size.width) + kTitlePadding;
}
