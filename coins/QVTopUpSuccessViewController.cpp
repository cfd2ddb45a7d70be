/*
 * Shows the result of a finished top-up as a picture, a line of text and two buttons, stacked from
 * the top down. viewDidLoad calls setupView, which works out the top of each part from the one
 * above it and gives both buttons the same tap handler. btnAction then tells the buttons apart by
 * their tag and either pushes the order history or dismisses the navigation stack.
 */
#include "coins/QVTopUpSuccessViewController.h"

#include "coins/QVTopUpListViewController.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"

namespace {

constexpr double kSuccessEdge = 40;
constexpr double kPictureTop = 30;
constexpr double kPictureHeight = 120;
constexpr double kTextHeight = 30;
constexpr double kButtonHeight = 44;

std::shared_ptr<ui::Button> pageButton(const std::string& title, long tag, double top, double width) {
    // Leaves 40 free on both sides: a page 320 wide gives a button 240 wide.
    auto button = ui::Button::create(gfx::Rect{kSuccessEdge, top, width - 2 * kSuccessEdge, kButtonHeight});
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTag(tag);
    button->layer()->setCornerRadius(5);
    // The width follows the page when its size changes, so the side margins stay at 40.
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    return button;
}

}  // namespace

void QVTopUpSuccessViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setupView();
}

void QVTopUpSuccessViewController::setupView() {
    setTitle("Quorvex");
    ui::bindBackgroundColor(view(), "REPORT_TABLEBG");
    const double width = view()->bounds().size.width;
    auto picture = ui::ImageView::create({kSuccessEdge, kPictureTop, width - 2 * kSuccessEdge, kPictureHeight});
    picture->setImage(gfx::ImageLibrary::shared().imageNamed("topUpSucess"));
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // 30 + 120 + 10 = 160. The history button then starts at 160 + 30 + 20 = 210 and the back
    // button at 210 + 44 + 10 = 264.
    const double textTop = kPictureTop + kPictureHeight + 10;
    auto text = ui::Label::create({0, textTop, width, kTextHeight});
    text->setText("充值成功");
    text->setTextAlignment(gfx::TextAlignment::Center);
    text->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    ui::bindTextColor(text, "TEXT");
    const double historyTop = textTop + kTextHeight + 20;
    historyButton = pageButton("查看充值记录", kHistoryTag, historyTop, width);
    historyButton->setTitleColor(gfx::Color::rgb255(128, 128, 128), ui::ControlStates::Normal);
    historyButton->setBackgroundColor(gfx::Color::white());
    historyButton->layer()->setBorderWidth(0.5);
    historyButton->layer()->setBorderColor(gfx::Color::rgb255(204, 204, 204));
    backButton = pageButton("返回充值界面", kBackTag, historyTop + kButtonHeight + 10, width);
    backButton->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    // The page owns the buttons that keep the handler, so the handler holds the page weakly to
    // avoid a cycle.
    const std::weak_ptr<QVTopUpSuccessViewController> weakSelf = sharedAs<QVTopUpSuccessViewController>();
    for (const auto& button : {historyButton, backButton}) {
        button->addTarget(weakSelf, [weakSelf](ui::Control& tapped) {
            if (const auto self = weakSelf.lock()) self->btnAction(tapped);
        }, ui::ControlEvent::TouchUpInside);
    }
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{picture, text, historyButton, backButton})
        view()->addSubview(part);
}

void QVTopUpSuccessViewController::btnAction(ui::Control& button) {
    const auto navigation = navigationController();
    if (!navigation) return;
    if (button.tag() == kHistoryTag) {
        navigation->pushViewController(ui::ViewController::create<QVTopUpListViewController>(), true);
        return;
    }
    // Any tag other than kHistoryTag ends here, so a further button would need its own branch
    // above.
    navigation->dismissViewControllerAnimated(true);
}
