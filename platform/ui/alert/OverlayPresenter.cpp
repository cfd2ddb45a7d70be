/*
 * Turns the shown alert, sheet and menu into windows and routes touches and the back gesture to
 * them. update() pulls the state: each follow method compares what shows now with what it drew
 * last and builds or drops a window, so something newly shown appears with the next update().
 * windows() fixes the stacking order, on which modalWindow(), windowForTouchAt() and cancelTop()
 * rest. A tap on a drawn button travels through the main run loop to the alert, sheet or menu,
 * whose changed state a later update() picks up. Alerts and sheets are held weakly, so drawing
 * them doesn't prolong their lives.
 */
#include "platform/ui/alert/OverlayPresenter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/alert/PopupMenu.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace ui {

namespace {

constexpr double kPanelWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kTextInset = 16;
constexpr double kSheetMargin = 8;
constexpr double kSheetButtonHeight = 44;
constexpr double kMenuHeight = 36;
constexpr double kMenuItemPadding = 10;
constexpr double kMenuScreenMargin = 8;
// Gap left between neighbouring sheet buttons; addButton adds it after each one.
constexpr double kSeparator = 0.5;

const gfx::Color& panelColor() {
    static const gfx::Color color = gfx::Color::white(0.97);
    return color;
}

// The height comes from the text: with the line limit off (0), the label is measured at the given
// width in a practically unlimited height. Rounding up keeps a fraction of a point from cutting
// the last line.
std::shared_ptr<Label> wrappedLabel(const std::string& text, const gfx::Font& font, const gfx::Color& color, double x,
                                    double top, double width) {
    auto label = Label::create({x, top, width, 0});
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::Center);
    const gfx::Size fitted = label->sizeThatFits({width, 10000});
    label->setFrame({x, top, width, std::ceil(fitted.height)});
    return label;
}

double bottomOf(const View& view) { return view.frame().origin.y + view.frame().size.height; }

// A button that, once the touch that tapped it has been delivered, runs `action` (which shows
// or drops windows of this presenter).
std::shared_ptr<Button> overlayButton(const std::string& title, const gfx::Rect& frame, const gfx::Font& font,
                                      const gfx::Color& color, std::weak_ptr<const void> owner,
                                      std::function<void()> action) {
    auto button = Button::create(ButtonType::System);
    button->setFrame(frame);
    button->setTitle(title, ControlStates::Normal);
    button->setTitleColor(color, ControlStates::Normal);
    button->titleLabel()->setFont(font);
    button->setBackgroundColor(panelColor());
    // The action runs after this handler has returned, when its alert, sheet or menu may already
    // be gone. The actions passed in therefore lock a weak pointer or look the menu up again, and
    // do nothing if that fails.
    button->addTarget(std::move(owner), std::function<void()>([action = std::move(action)] {
                          fnd::RunLoop::main().post(action);
                      }),
                      ControlEvent::TouchUpInside);
    return button;
}

// The menu's own bar, the only part of its window that takes touches.
class MenuWindow : public Window {
public:
    gfx::Rect bar;

    // The window starts at the screen's origin and covers all of it, so `bar` and `point` can be
    // compared in the same coordinates.
    std::shared_ptr<View> hitTest(gfx::Point point, const Event* event) override {
        if (!bar.contains(point)) return nullptr;
        return Window::hitTest(point, event);
    }

protected:
    // Lets View::make, which buildMenu uses, reach the protected constructor.
    friend class View;
    MenuWindow() = default;
};

const gfx::Font& menuFont() {
    static const gfx::Font font = gfx::Font::systemFont(14);
    return font;
}

// The widths the menu's titles take on one line.
std::vector<double> menuTitleWidths(const std::vector<std::string>& titles) {
    std::vector<double> widths;
    for (const auto& title : titles) {
        auto label = Label::create({});
        label->setFont(menuFont());
        label->setText(title);
        // The width offered is far beyond any screen, so the title isn't wrapped or squeezed while
        // it is measured. menuBarFrame and buildMenu both use these widths and so agree on the
        // layout.
        widths.push_back(std::ceil(label->sizeThatFits({10000, 100}).width));
    }
    return widths;
}

// The menu on screen, drawn alike: a popup menu when one shows, else the edit menu.
struct ShownMenu {
    std::vector<std::string> titles;
    std::shared_ptr<View> target;
    gfx::Rect targetRect;
    std::function<void(std::size_t)> tap;
    std::function<void()> hide;
};

// Takes a fresh snapshot on each call. A popup menu wins over a visible edit menu; its callbacks
// hold it weakly, so a kept snapshot doesn't keep the popup alive, though it does hold the target
// view.
std::optional<ShownMenu> shownMenu() {
    if (const auto popup = PopupMenu::shownMenu()) {
        const std::weak_ptr<PopupMenu> weak = popup;
        return ShownMenu{popup->titles(), popup->targetView(), popup->targetRect(),
                         [weak](std::size_t index) { if (const auto menu = weak.lock()) menu->chooseItemAtIndex(index); },
                         [weak] { if (const auto menu = weak.lock()) menu->dismiss(true); }};
    }
    auto& menu = MenuController::sharedMenuController();
    if (!menu.isMenuVisible()) return std::nullopt;
    std::vector<std::string> titles;
    for (const auto& item : menu.menuItems()) titles.push_back(item.title);
    return ShownMenu{std::move(titles), menu.targetView(), menu.targetRect(),
                     [](std::size_t index) { MenuController::sharedMenuController().tapItemAtIndex(index); },
                     [] { MenuController::sharedMenuController().setMenuVisible(false, true); }};
}

// Hides the menu that is drawn and no other: with a popup and the edit menu both visible, the
// popup goes and the edit menu is next to be drawn.
void hideShownMenu() {
    if (const auto menu = shownMenu()) menu->hide();
}

}  // namespace

OverlayPresenter::OverlayPresenter(gfx::Size screenSize) : screenSize_(screenSize) {}

OverlayPresenter::~OverlayPresenter() = default;

void OverlayPresenter::update() {
    followAlert();
    followSheet();
    followMenu();
}

void OverlayPresenter::followAlert() {
    const auto top = AlertView::topAlert();
    if (!top || !top->isVisible()) {
        alertWindow_.reset();
        alert_.reset();
        return;
    }
    // The window is built once for each alert that comes on top, from the title, message and
    // buttons it has at that moment. Later updates with the same alert return here and leave its
    // buttons in place.
    if (alert_.lock() == top) return;
    alert_ = top;
    alertWindow_ = buildAlert(top);
}

void OverlayPresenter::followSheet() {
    const auto top = ActionSheet::topSheet();
    if (!top || !top->isVisible()) {
        sheetWindow_.reset();
        sheet_.reset();
        return;
    }
    // As with the alert, a sheet that stays on top keeps the window it has.
    if (sheet_.lock() == top) return;
    sheet_ = top;
    sheetWindow_ = buildSheet(top);
}

void OverlayPresenter::followMenu() {
    const auto menu = shownMenu();
    // A menu whose target has left the screen has nothing to point at.
    if (!menu || !menu->target || !menu->target->window()) {
        menuWindow_.reset();
        menuTitles_.clear();
        return;
    }
    auto titles = menu->titles;
    // Worked out again on every update, because the target may have moved, for instance by
    // scrolling. Comparing the bar as well as the titles lets a moved target rebuild the window
    // while an unchanged one keeps it.
    const gfx::Rect bar = menuBarFrame(titles);
    if (menuWindow_ && titles == menuTitles_ && bar == menuBar_) return;
    menuTitles_ = std::move(titles);
    menuBar_ = bar;
    menuWindow_ = buildMenu(menuBar_, menuTitles_);
}

std::vector<std::shared_ptr<Window>> OverlayPresenter::windows() const {
    std::vector<std::shared_ptr<Window>> shown;
    if (menuWindow_) shown.push_back(menuWindow_);
    const auto alert = alert_.lock();
    const auto sheet = sheet_.lock();
    // Each weak pointer is set and cleared together with its window, so when both lock, both
    // windows exist and can be pushed unchecked below. With an alert of order 5 and a sheet of
    // order 7 the result is menu, alert, sheet.
    const bool sheetOnTop = alert && sheet && sheet->presentationOrder() > alert->presentationOrder();
    if (sheetOnTop) {
        shown.push_back(alertWindow_);
        shown.push_back(sheetWindow_);
    } else {
        if (sheetWindow_) shown.push_back(sheetWindow_);
        if (alertWindow_) shown.push_back(alertWindow_);
    }
    return shown;
}

std::shared_ptr<Window> OverlayPresenter::modalWindow() const {
    const auto shown = windows();
    // The menu's window is pushed first, so it can be last only when neither an alert nor a sheet
    // is there.
    if (shown.empty() || shown.back() == menuWindow_) return nullptr;
    return shown.back();
}

std::shared_ptr<Window> OverlayPresenter::windowForTouchAt(gfx::Point point) {
    if (auto modal = modalWindow()) return modal;
    if (!menuWindow_) return nullptr;
    if (menuBar_.contains(point)) return menuWindow_;
    // The window is dropped here as well as the menu hidden, so windows() is right at once,
    // without waiting for the next update().
    hideShownMenu();
    menuWindow_.reset();
    menuTitles_.clear();
    return nullptr;
}

bool OverlayPresenter::cancelTop() {
    const auto modal = modalWindow();
    if (modal && modal == sheetWindow_) {
        if (const auto sheet = sheet_.lock()) {
            // A negative index means the sheet has no cancel button to tap, so it is dismissed
            // with -1 instead.
            const long cancel = sheet->cancelButtonIndex();
            if (cancel >= 0) {
                sheet->tapButtonAtIndex(cancel);
            } else {
                sheet->dismissWithClickedButtonIndex(-1, true);
            }
        }
        // Brings the windows in line before returning, so a sheet that was covered by this one, or
        // an alert below it, is on top for the next gesture.
        update();
        return true;
    }
    if (modal) return true;
    if (!menuWindow_) return false;
    hideShownMenu();
    update();
    return true;
}

std::shared_ptr<Window> OverlayPresenter::dimmedWindow() const {
    auto window = Window::create({0, 0, screenSize_.width, screenSize_.height});
    window->setWindowLevel(kWindowLevelAlert);
    window->setBackgroundColor(gfx::Color::white(0, 0.4));
    return window;
}

// Lays the panel out from the top down with `y` as the running edge, and frames the panel last,
// once its height is known. Empty titles and messages take no room. With neither, `y` reaches 40;
// two buttons then give a height of 84 and three stacked ones 172.
std::shared_ptr<Window> OverlayPresenter::buildAlert(const std::shared_ptr<AlertView>& alert) const {
    auto window = dimmedWindow();
    auto panel = View::create({});
    panel->setBackgroundColor(panelColor());
    panel->layer()->setCornerRadius(7);
    panel->setClipsToBounds(true);
    const double textWidth = kPanelWidth - 2 * kTextInset;
    double y = 20;
    if (!alert->title().empty()) {
        auto title = wrappedLabel(alert->title(), gfx::Font::boldSystemFont(17), gfx::Color::black(), kTextInset, y,
                                  textWidth);
        y = bottomOf(*title) + 6;
        panel->addSubview(title);
    }
    if (!alert->message().empty()) {
        auto message =
            wrappedLabel(alert->message(), gfx::Font::systemFont(13), gfx::Color::black(), kTextInset, y, textWidth);
        y = bottomOf(*message);
        panel->addSubview(message);
    }
    y += 20;
    const long count = alert->numberOfButtons();
    // Exactly two buttons share one row, each 135 wide; any other number is stacked at full width.
    const bool sideBySide = count == 2;
    // The window's buttons hold the alert weakly, so an alert that is already gone turns a late
    // tap into nothing.
    const std::weak_ptr<AlertView> weakAlert = alert;
    for (long index = 0; index < count; ++index) {
        const double width = sideBySide ? kPanelWidth / 2 : kPanelWidth;
        const double x = sideBySide ? width * static_cast<double>(index) : 0;
        const double top = sideBySide ? y : y + kButtonHeight * static_cast<double>(index);
        panel->addSubview(overlayButton(alert->buttonTitleAtIndex(index), {x, top, width, kButtonHeight},
                                        gfx::Font::systemFont(15), gfx::Color::rgb255(0, 122, 255), alert,
                                        [weakAlert, index] {
                                            if (const auto target = weakAlert.lock()) target->tapButtonAtIndex(index);
                                        }));
    }
    const double height = y + kButtonHeight * static_cast<double>(sideBySide ? 1 : count);
    // Centred, but not higher than 20 from the top: on a screen 480 high, a panel of 84 starts at
    // 198, while one of 500 would start at -10 and is moved to 20, running off the bottom instead.
    panel->setFrame({(screenSize_.width - kPanelWidth) / 2, std::max(20.0, (screenSize_.height - height) / 2),
                     kPanelWidth, height});
    window->addSubview(panel);
    return window;
}

// Builds two groups: the choices, with the title above them, and the cancel button. The cancel
// group is placed first, from the bottom edge up, and the choices end above whatever room it took.
std::shared_ptr<Window> OverlayPresenter::buildSheet(const std::shared_ptr<ActionSheet>& sheet) const {
    auto window = dimmedWindow();
    const double width = screenSize_.width - 2 * kSheetMargin;
    const std::weak_ptr<ActionSheet> weakSheet = sheet;
    const auto makeGroup = [&] {
        auto group = View::create({});
        // The group's own colour shows between the buttons as their separators.
        group->setBackgroundColor(gfx::Color::white(0.8));
        group->layer()->setCornerRadius(4);
        group->setClipsToBounds(true);
        return group;
    };
    // Returns the top for the next button. Three choices without a title start at 0, 44.5 and 89,
    // and the last call returns 133.5.
    const auto addButton = [&](View& group, long index, double top) {
        const bool cancel = index == sheet->cancelButtonIndex();
        const bool destructive = index == sheet->destructiveButtonIndex();
        const gfx::Font font = cancel ? gfx::Font::boldSystemFont(20) : gfx::Font::systemFont(20);
        const gfx::Color color = destructive ? gfx::Color::rgb255(255, 59, 48) : gfx::Color::rgb255(0, 122, 255);
        group.addSubview(overlayButton(sheet->buttonTitleAtIndex(index), {0, top, width, kSheetButtonHeight}, font, color,
                                       sheet, [weakSheet, index] {
                                           if (const auto target = weakSheet.lock()) target->tapButtonAtIndex(index);
                                       }));
        return top + kSheetButtonHeight + kSeparator;
    };

    auto choices = makeGroup();
    double y = 0;
    const std::string title = sheet->title().value_or("");
    if (!title.empty()) {
        auto header = View::create({0, 0, width, 0});
        header->setBackgroundColor(panelColor());
        auto label = wrappedLabel(title, gfx::Font::systemFont(13), gfx::Color::gray(), kTextInset, 14,
                                  width - 2 * kTextInset);
        // The label sits 14 below the header's top and the same space follows it: a label 16 high
        // makes a header of 44, and the first button starts at 44.5.
        header->setFrame({0, 0, width, bottomOf(*label) + 14});
        header->addSubview(label);
        choices->addSubview(header);
        y = bottomOf(*header) + kSeparator;
    }
    const long cancelIndex = sheet->cancelButtonIndex();
    for (long index = 0; index < sheet->numberOfButtons(); ++index) {
        if (index != cancelIndex) y = addButton(*choices, index, y);
    }
    // Takes off the separator counted after the last item, so 133.5 becomes 133. With no title and
    // no choices `y` is still 0, and the maximum keeps the height from going negative.
    const double choicesHeight = std::max(0.0, y - kSeparator);
    double bottom = screenSize_.height - kSheetMargin;
    // The upper bound matters too, since the index must name an existing button before one is
    // drawn for it.
    if (cancelIndex >= 0 && cancelIndex < sheet->numberOfButtons()) {
        auto cancelGroup = makeGroup();
        addButton(*cancelGroup, cancelIndex, 0);
        cancelGroup->setFrame({kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight});
        window->addSubview(cancelGroup);
        // On a screen 480 high `bottom` starts at 472, the cancel group takes 428 to 472, and the
        // choices must end at 420, which leaves a margin of 8 between the groups.
        bottom -= kSheetButtonHeight + kSheetMargin;
    }
    if (choicesHeight > 0) {
        choices->setFrame({kSheetMargin, std::max(20.0, bottom - choicesHeight), width, choicesHeight});
        // Put behind the cancel group, so when many choices are held at 20 from the top and reach
        // too far down, the cancel button still lies over them.
        window->insertSubview(choices, 0);
    }
    return window;
}

gfx::Rect OverlayPresenter::menuBarFrame(const std::vector<std::string>& titles) const {
    const auto menu = shownMenu();
    const auto target = menu ? menu->target : nullptr;
    if (!target || titles.empty()) return {};
    double textWidth = 0;
    for (const double width : menuTitleWidths(titles)) textWidth += width;
    const double count = static_cast<double>(titles.size());
    // On a screen 320 wide there is room for 304. Two titles of 90 together get the full padding
    // of 10 and a bar of 130; five titles of 270 together get 3.4 each side and fill the 304
    // exactly.
    const double room = screenSize_.width - 2 * kMenuScreenMargin;
    // Narrower padding before the bar leaves the screen.
    const double padding = std::clamp((room - textWidth) / (2 * count), 2.0, kMenuItemPadding);
    const double width = std::min(room, textWidth + 2 * padding * count);
    const gfx::Rect at = target->convertRectToView(menu->targetRect, nullptr);
    const double above = at.minY() - kMenuHeight - 6;
    // A target at 70 puts the bar above it at 28. One at 50 would give 8, which is too close to
    // the top, so the bar goes below the target, held back from the screen's lower edge.
    const double y = above >= 20 ? above : std::min(at.maxY() + 6, screenSize_.height - kMenuHeight);
    // The width was limited to `room` above, which keeps the upper bound from falling below the
    // lower one, as std::clamp requires.
    const double x = std::clamp(at.midX() - width / 2, kMenuScreenMargin, screenSize_.width - kMenuScreenMargin - width);
    return {x, y, width, kMenuHeight};
}

std::shared_ptr<Window> OverlayPresenter::buildMenu(const gfx::Rect& bar, const std::vector<std::string>& titles) const {
    auto window = View::make<MenuWindow>(gfx::Rect{0, 0, screenSize_.width, screenSize_.height});
    window->bar = bar;
    window->setWindowLevel(kWindowLevelStatusBar);
    window->setBackgroundColor(gfx::Color::clear());
    auto barView = View::create(bar);
    barView->setBackgroundColor(gfx::Color::white(0.1, 0.9));
    barView->layer()->setCornerRadius(7);
    barView->setClipsToBounds(true);
    const std::vector<double> widths = menuTitleWidths(titles);
    double total = 0;
    for (const double width : widths) total += width;
    // The bar's width spread over the items in proportion to their titles.
    const double extra = (bar.size.width - total) / static_cast<double>(titles.size());
    double x = 0;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        // Each item gets its title's width plus the same extra: titles of 40 and 50 in a bar of
        // 130 get 20 each, so the items are 60 and 70 wide and end at the bar's edge.
        const double width = widths[index] + extra;
        auto button = overlayButton(titles[index], {x, 0, width, kMenuHeight}, menuFont(), gfx::Color::white(),
                                    std::weak_ptr<const void>(window), [index] {
                                        if (const auto menu = shownMenu()) menu->tap(index);
                                    });
        // Replaces the light panel colour that overlayButton sets, so the dark bar shows through.
        button->setBackgroundColor(gfx::Color::clear());
        barView->addSubview(button);
        x += width;
    }
    window->addSubview(barView);
    return window;
}

}  // namespace ui
