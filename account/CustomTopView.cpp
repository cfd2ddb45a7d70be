#include "account/CustomTopView.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

void CustomTopView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::rgb255(250, 250, 250));
    backButton_ = ui::Button::create(gfx::Rect{10, 33, 22, 20});
    backButton_->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed("cancelBtn"), ui::ControlStates::Normal);
    backButton_->setTitleColor(gfx::Color::rgba(0, 0, 1), ui::ControlStates::Normal);
    const std::weak_ptr<CustomTopView> weak = sharedAs<CustomTopView>();
    backButton_->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->click();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(backButton_);
    titleLabel_ = ui::Label::create();
    titleLabel_->setText("选择城市");
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setFont(gfx::Font::systemFont(19));
    titleLabel_->setTextColor(gfx::Color::rgb255(54, 54, 54));
    addSubview(titleLabel_);
    line_ = ui::View::create();
    line_->setBackgroundColor(gfx::Color::rgb255(200, 200, 200));
    addSubview(line_);
}

void CustomTopView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    titleLabel_->setFrame({(width - 100) / 2, height / 2 + 10 - 15, 100, 30});
    line_->setFrame({0, height - 1, width, 1});
}

void CustomTopView::click() {
    const auto target = delegate();
    if (target && target->responds(CustomTopViewDelegate::Op::DidSelectBackButton)) target->didSelectBackButton();
}
