/*
 * Builds, lays out, shows and removes a modal-style alert. showAlertWithTitle() gathers the button
 * titles, create() makes the view and its subviews, and showAlertView() puts it in the key window.
 * Sizes are left to layoutSubviews(), which measures the texts, stacks the parts from the top down
 * and gives the panel the height that results. A tap goes through btnAction(), which calls the
 * handler and then starts the removal. Button tags link the steps: they are set on creation, used
 * to find the buttons in layout and passed to the handler.
 */
#include "ui/KRTAlertView.h"

#include "core/ColorExtensions.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"

namespace {

constexpr double kTextWidth = 190;
constexpr double kTextLeft = 20;
constexpr const char* kLineHex = "#a7a7a7";
constexpr const char* kCancelHex = "#ababab";
constexpr const char* kButtonHex = "#82bdfc";

// Measures at kTextWidth, the width the labels get, so the height fits the wrapped text. The font
// sizes passed in have to match those set in createAlertView(). An empty text takes no height.
double textHeight(const std::string& text, double fontSize) {
    if (text.empty()) return 0;
    return gfx::TextMeasurer::current()
        ->measure(text, gfx::Font::systemFont(fontSize), kTextWidth, gfx::LineBreakMode::WordWrap)
        .size.height;
}

void scale(const std::shared_ptr<ui::View>& view, double from, double to) {
    auto animation = ui::KeyframeAnimation::animationWithKeyPath("transform.scale");
    animation->values = {from, to};
    animation->timingFunction = ui::TimingFunction::linear();
    animation->duration = KRTAlertView::kScaleDuration;
    view->layer()->addAnimation(animation, "");
}

double bottom(const std::shared_ptr<ui::View>& view) { return view->frame().origin.y + view->frame().size.height; }

}  // namespace

std::shared_ptr<KRTAlertView> KRTAlertView::showAlertWithTitle(const std::string& title, const std::string& message,
                                                               const std::optional<std::string>& cancelButtonTitle,
                                                               ActionHandle actionHandle,
                                                               const std::optional<std::string>& otherButtonTitle,
                                                               const std::vector<fnd::Json>& moreButtonTitles) {
    // With the other title "OK", the further titles "Later", 5, null, "More" and no cancel title,
    // the list is "OK", "Later", "取消". The number 5 is skipped, "More" comes after the null, and
    // cancel is button 3.
    std::vector<std::string> titles;
    if (otherButtonTitle) titles.push_back(*otherButtonTitle);
    for (const auto& more : moreButtonTitles) {
        if (more.is_null()) break;
        if (more.is_string()) titles.push_back(more.get<std::string>());
    }
    titles.push_back(cancelButtonTitle.value_or(kDefaultCancelTitle));
    auto alert = create(title, message, std::move(actionHandle), std::move(titles));
    alert->showAlertView();
    return alert;
}

std::shared_ptr<KRTAlertView> KRTAlertView::create(std::string title, std::string message, ActionHandle actionHandle,
                                                   std::vector<std::string> otherButtonTitles) {
    auto alert = make<KRTAlertView>(realBounds(ui::Screen::mainScreen()));
    // Runs on the finished shared object, because createAlertView() takes a weak pointer to it for
    // the button actions.
    alert->initWithTitle(std::move(title), std::move(message), std::move(actionHandle), std::move(otherButtonTitles));
    return alert;
}

void KRTAlertView::initWithTitle(std::string title, std::string message, ActionHandle actionHandle,
                                 std::vector<std::string> otherButtonTitles) {
    setBackgroundColor(gfx::Color::clear());
    setTag(kAlertTag);
    // The parameters hide the fields of the same name, hence this->. The fields must be filled
    // before createAlertView(), which reads them.
    this->title = std::move(title);
    this->message = std::move(message);
    actionHanle = std::move(actionHandle);
    otherButtons = std::move(otherButtonTitles);
    createAlertView();
    setNeedsLayout();
}

void KRTAlertView::createAlertView() {
    // The dimming is a view of its own behind the panel, so its alpha of 0.2 does not make the
    // panel see-through.
    backgroundView = ui::View::create(frame());
    backgroundView->setBackgroundColor(gfx::Color::black());
    backgroundView->setAlpha(0.2);
    addSubview(backgroundView);

    // The height of 180 is a placeholder until layoutSubviews() has measured the content.
    mainView = ui::View::create({0, 0, kPanelWidth, 180});
    mainView->setBackgroundColor(gfx::Color::white());
    mainView->layer()->setBorderColor(colorWithHex("#d6d6d6", 1));
    mainView->layer()->setBorderWidth(1);
    mainView->layer()->setCornerRadius(4);
    mainView->setClipsToBounds(true);
    addSubview(mainView);

    // Without a title both lblTitle and titleLine stay null; layoutSubviews() tests lblTitle on
    // behalf of both.
    if (!title.empty()) {
        lblTitle = ui::Label::create();
        lblTitle->setTextAlignment(gfx::TextAlignment::Center);
        lblTitle->setFont(gfx::Font::systemFont(16));
        lblTitle->setText(title);
        mainView->addSubview(lblTitle);
        titleLine = ui::View::create();
        titleLine->setBackgroundColor(colorWithHex(kLineHex, 1));
        mainView->addSubview(titleLine);
    }

    lblMessage = ui::Label::create();
    lblMessage->setFont(gfx::Font::systemFont(14));
    lblMessage->setNumberOfLines(0);
    lblMessage->setText(message);
    mainView->addSubview(lblMessage);

    // The alert owns the buttons and the buttons own their actions, so a strong pointer here would
    // form a cycle and keep the alert alive.
    const std::weak_ptr<KRTAlertView> weak = sharedAs<KRTAlertView>();
    for (std::size_t i = 0; i < otherButtons.size(); ++i) {
        const long tag = static_cast<long>(i) + 1;
        auto button = ui::Button::create(ui::ButtonType::System);
        button->setTitle(otherButtons[i], ui::ControlStates::Normal);
        // The last title gets the grey colour, which suits showAlertWithTitle(), where cancel is
        // put last.
        const bool last = i + 1 == otherButtons.size();
        button->setTitleColor(colorWithHex(last ? kCancelHex : kButtonHex, 1), ui::ControlStates::Normal);
        button->titleLabel()->setFont(gfx::Font::systemFont(13));
        button->setTag(tag);
        button->addTarget([weak, tag] { if (const auto self = weak.lock()) self->btnAction(tag); },
                          ui::ControlEvent::TouchUpInside);
        mainView->addSubview(button);
    }
}

// Records the line in buttonLines_ so that the next layout can take it away again.
std::shared_ptr<ui::View> KRTAlertView::addLine(const gfx::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(colorWithHex(kLineHex, 1));
    mainView->addSubview(line);
    buttonLines_.push_back(line);
    return line;
}

void KRTAlertView::layoutSubviews() {
    ui::View::layoutSubviews();
    const gfx::Rect screen = realBounds(ui::Screen::mainScreen());
    setFrame({0, 0, screen.size.width, screen.size.height});
    backgroundView->setFrame(frame());
    mainView->setFrame({0, 0, kPanelWidth, 180});
    // Lines are made afresh below, so without this each layout pass would leave another set on the
    // panel.
    for (const auto& line : buttonLines_) line->removeFromSuperview();
    buttonLines_.clear();

    double y = 0;
    // A title 20 high gives a label of 35, a line at 35 and y = 35.5. A message 17 high then sits
    // at 45.5 and leaves y at 72.5, so one row of buttons makes the panel 105.5 high.
    if (lblTitle) {
        lblTitle->setFrame({kTextLeft, 0, kTextWidth, textHeight(title, 16) + 15});
        titleLine->setFrame({0, bottom(lblTitle), kPanelWidth, 0.5});
        y = bottom(titleLine);
    }
    lblMessage->setFrame({kTextLeft, y + 10, kTextWidth, textHeight(message, 14)});
    y = bottom(lblMessage) + 10;

    const long count = static_cast<long>(otherButtons.size());
    // Each stacked button adds its own row, so three of them add 99 points.
    if (count >= 3) {
        for (long i = 1; i <= count; ++i) {
            addLine({0, y, kPanelWidth, 0.5});
            if (const auto button = mainView->viewWithTag(i)) button->setFrame({0, y, kPanelWidth, kButtonHeight});
            y += kButtonHeight;
        }
    } else if (count > 0) {
        addLine({0, y, kPanelWidth, 0.5});
        for (long k = 0; k < count; ++k) {
            const auto button = mainView->viewWithTag(k + 1);
            if (count == 2) {
                addLine({kPanelWidth / 2, y, 0.5, kButtonHeight});
                // Halves of the 230-point panel: button 1 starts at x = 0 and button 2 at x = 115.
                if (button) button->setFrame({kPanelWidth / 2 * static_cast<double>(k), y, kPanelWidth / 2, kButtonHeight});
            } else if (button) {
                button->setFrame({0, y, kPanelWidth, kButtonHeight});
            }
        }
        y += kButtonHeight;
    }
    mainView->setFrame({0, 0, kPanelWidth, y});
    // Centred after the final height is set, since setFrame() has just put the panel back at the
    // origin.
    mainView->setCenter({bounds().size.width / 2, bounds().size.height / 2});
}

void KRTAlertView::showAlertView() {
    // Comes before addSubview(), so the lookup by tag cannot meet the view that is about to be
    // added.
    removeAlertView();
    // Without a key window the alert is not added anywhere.
    if (const auto window = ui::Window::keyWindow()) window->addSubview(sharedAs<ui::View>());
    scale(mainView, 0.1, 1.0);
}

void KRTAlertView::removeAlertView() {
    const auto window = ui::Window::keyWindow();
    const auto found = window ? window->viewWithTag(kAlertTag) : nullptr;
    // No key window or no tagged view in it: nothing is animated or scheduled.
    if (!found) return;
    scale(mainView, 1.0, 0.1);
    // The delayed task does not keep the view alive. It is due after 0.13 s, a little before the
    // 0.15 s scaling ends.
    const std::weak_ptr<ui::View> weak = found;
    fnd::RunLoop::main().postAfter(kRemoveDelay, [weak] {
        if (const auto view = weak.lock()) view->removeFromSuperview();
    });
}

void KRTAlertView::btnAction(long tag) {
    // The handler may be empty. It runs while the alert is still in the window, as the removal
    // starts afterwards.
    if (actionHanle) actionHanle(tag);
    removeAlertView();
}
