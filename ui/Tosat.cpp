/*
 * Shows text banners that slide in from above a view, stay for a while and slide back out, with
 * optional cancel and confirm buttons. The showToast overloads fill in defaults and end in one
 * that creates a Tosat, has showToastAt build and animate it, and enters it in a static registry.
 * That entry keeps the banner alive, since timers, buttons and completion blocks hold it only
 * weakly. From then on the completions drive it: showAnimatorDidStop starts the timer,
 * hideAnimator slides the banner out, and hideAnimatorDidStop removes the view and the registry
 * entry.
 */
#include "ui/Tosat.h"

#include "core/Common.h"
#include "core/ViewGeometry.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "ui/BaseScreenLinks.h"

#include <algorithm>

namespace {

// The panel's 314 points are these 294 for text plus 10 on either side.
constexpr double kToastTextWidth = 294;
constexpr double kToastTextBoxHeight = 1000;
constexpr double kPanelWidth = 314;
constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 60;
constexpr double kHiddenWidth = 320;

const gfx::Color& textColor() {
    static const gfx::Color color = gfx::Color::rgb255(236, 236, 236);
    return color;
}

// The plain panel picture, stretched from 5-point caps.
gfx::Image panelImage() { return Common::drawImageWithColor(gfx::Color::rgb255(30, 33, 39)).stretchable(5, 5); }

std::shared_ptr<ui::Button> makeButton(const gfx::Rect& frame, const char* background,
                                       const std::optional<std::string>& title) {
    auto button = ui::Button::create(frame);
    button->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed(background), ui::ControlStates::Normal);
    button->setTitleColor(textColor(), ui::ControlStates::Normal);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->titleLabel()->setFont(gfx::Font::systemFont(14));
    button->setTitleEdgeInsets({0, 10, 0, 0});
    return button;
}

double realScreenWidth() { return realBounds(ui::Screen::mainScreen()).size.width; }

}  // namespace

// Guards the list returned by registry(); each function that reads or changes the list takes this
// lock first.
std::mutex& Tosat::registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<Tosat>>& Tosat::registry() {
    static std::vector<std::shared_ptr<Tosat>> list;
    return list;
}

long& Tosat::counter() {
    static long value = 0;
    return value;
}

void Tosat::showToast(const std::string& msg) { showToast(msg, kDefaultDuration); }

void Tosat::showToast(const std::string& msg, float duration) { showToast(msg, duration, std::nullopt); }

void Tosat::showToast(const std::string& msg, float duration, const std::optional<std::string>& notifyID) {
    showToast(msg, std::nullopt, std::nullopt, duration, notifyID);
}

void Tosat::showToast(const std::string& msg, const std::optional<std::string>& cancelButtonTitle,
                      const std::optional<std::string>& confirmButtonTitle, float duration,
                      const std::optional<std::string>& notifyID) {
    // If the menu controller has no view to give, nothing is shown, as showToastAt refuses a null
    // view.
    showToast(msg, cancelButtonTitle, confirmButtonTitle, duration, BaseScreenLinks::menuControllerView(), notifyID);
}

void Tosat::showToast(const std::string& msg, const std::optional<std::string>& cancelButtonTitle,
                      const std::optional<std::string>& confirmButtonTitle, float duration,
                      const std::shared_ptr<ui::View>& atView, const std::optional<std::string>& notifyID) {
    // The object must be owned by a shared_ptr before showToastAt runs: weak_from_this would
    // otherwise give an empty pointer, and the timer and buttons would do nothing.
    auto toast = std::make_shared<Tosat>();
    // Only a banner that is on screen is kept: one that was never shown would stay in the
    // registry for ever, since only the end of a slide-out takes it out.
    if (toast->showToastAt(atView, cancelButtonTitle, confirmButtonTitle, duration, msg, notifyID)) add2List(toast);
}

bool Tosat::showToastAt(const std::shared_ptr<ui::View>& view, const std::optional<std::string>& cancelButtonTitle,
                        const std::optional<std::string>& confirmButtonTitle, float duration, const std::string& msg,
                        const std::optional<std::string>& notifyID) {
    this->duration = std::max(duration, kMinimumDuration);
    // Refused before any view is built; the false result keeps the object out of the registry, so
    // it ends with the caller's pointer.
    if (msg.empty() || !view) return false;
    this->notifyID = notifyID;

    const gfx::Font font = gfx::Font::systemFont(16);
    const auto measured =
        gfx::TextMeasurer::current()->measure(msg, font, kToastTextWidth, gfx::LineBreakMode::CharWrap);
    // The height is capped at 1000 and loses its fraction: 40.8 becomes 40.
    const int textHeight = static_cast<int>(std::min(measured.size.height, kToastTextBoxHeight));
    // One title is enough to bring up both buttons.
    const bool hasButtons = cancelButtonTitle || confirmButtonTitle;
    // Either 10 above and 10 below the text, or 10 above and a 60-point button row below: text 40
    // high gives 60 without buttons and 110 with them.
    viewHeight = textHeight + (hasButtons ? 70 : 20);
    const double height = viewHeight;

    // Placed exactly its own height above the parent's top edge, so it starts out of view.
    toastView = ui::View::create({0, -height, view->frame().size.width, height});
    using namespace ui::Autoresizing;
    toastView->setAutoresizingMask(FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin);
    toastView->setBackgroundColor(gfx::Color::clear());
    view->addSubview(toastView);

    const auto panel = ui::View::create({3, 0, kPanelWidth, height});
    const auto background = ui::ImageView::create(panel->bounds());
    background->setImage(panelImage());
    panel->addSubview(background);
    toastView->addSubview(panel);

    const auto label = ui::Label::create({10, 10, kToastTextWidth, static_cast<double>(textHeight)});
    label->setFont(font);
    label->setTextColor(textColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    label->setText(msg);
    panel->addSubview(label);

    if (hasButtons) {
        // The buttons begin where the label ends: with text 40 high, y is 10 + 40 = 50, and 50 +
        // 60 fills the panel's 110.
        const double y = label->frame().origin.y + label->frame().size.height;
        const std::weak_ptr<Tosat> weak = weak_from_this();
        const auto cancel = makeButton({30, y, kButtonWidth, kButtonHeight}, "toast_cancel.png", cancelButtonTitle);
        cancel->addTarget([weak] { if (const auto self = weak.lock()) self->onCancel(); }, ui::ControlEvent::TouchDown);
        panel->addSubview(cancel);
        // The left edge is 314 - 100 - 20 = 194, clear of the cancel button, which spans 30 to
        // 130.
        const auto confirm = makeButton({kPanelWidth - kButtonWidth - 20, y, kButtonWidth, kButtonHeight},
                                        "toast_ok.png", confirmButtonTitle);
        confirm->addTarget([weak] { if (const auto self = weak.lock()) self->onConfirm(); }, ui::ControlEvent::TouchDown);
        panel->addSubview(confirm);
    }

    const double width = realScreenWidth();
    // The width now comes from the screen instead of the parent. Setting it before the animation
    // means that only the vertical position changes during the slide.
    toastView->setFrame({0, -height, width, height});
    const auto banner = toastView;
    const std::weak_ptr<Tosat> weak = weak_from_this();
    // Set before the slide begins, because hideAnimator skips its work while this is false; a
    // button pressed during the slide-in can therefore already close the banner.
    isShowing = true;
    ui::View::animate(
        kSlideDuration, 0, ui::AnimationOption::CurveEaseIn, [banner, width, height] {
            banner->setFrame({0, 2, width, height});
        },
        [weak](bool) {
            if (const auto self = weak.lock()) self->showAnimatorDidStop();
        });
    return true;
}

void Tosat::showAnimatorDidStop() {
    const std::weak_ptr<Tosat> weak = weak_from_this();
    // The stay is counted from the end of the slide-in. The task is posted with this as its key,
    // which is how hideAnimator and resetForTesting cancel it.
    fnd::RunLoop::main().postAfter(duration, [weak] {
        if (const auto self = weak.lock()) self->hideAnimator();
    }, this);
}

// Reached from the timer or from a button. The first call clears isShowing, so a later one doesn't
// start a second slide-out.
void Tosat::hideAnimator() {
    if (isShowing) {
        isShowing = false;
        // After a button press the timer may still be pending; it is no longer needed.
        fnd::RunLoop::main().cancelAll(this);
        if (toastView) {
            const auto banner = toastView;
            const double height = viewHeight;
            const std::weak_ptr<Tosat> weak = weak_from_this();
            ui::View::animate(
                kSlideDuration, 0, ui::AnimationOption::CurveEaseOut,
                [banner, height] { banner->setFrame({0, -height, kHiddenWidth, height}); },
                [weak](bool) {
                    if (const auto self = weak.lock()) self->hideAnimatorDidStop();
                });
        }
    }
    // Once cleared, a second press on confirm during the slide-out posts nothing.
    notifyID.reset();
}

void Tosat::hideAnimatorDidStop() {
    if (toastView) toastView->removeFromSuperview();
    toastView.reset();
    // Drops the registry's reference; the temporary pointer passed here keeps the object alive
    // until the call returns.
    removeALert(shared_from_this());
}

void Tosat::postNotify() {
    if (notifyID && !notifyID->empty()) fnd::NotificationCenter::defaultCenter().post(*notifyID);
}

void Tosat::onCancel() { hideAnimator(); }

void Tosat::onConfirm() {
    // The post has to come first, because hideAnimator clears notifyID.
    postNotify();
    hideAnimator();
}

void Tosat::add2List(const std::shared_ptr<Tosat>& toast) {
    if (!toast) return;
    {
        const std::lock_guard lock(registryMutex());
        registry().push_back(toast);
    }
    // The first banner gets tag 1, and numbers are not handed back when a banner goes; only
    // resetForTesting starts the count again.
    const long tag = ++counter();
    if (toast->toastView) toast->toastView->setTag(tag);
}

void Tosat::removeALert(const std::shared_ptr<Tosat>& toast) {
    const std::lock_guard lock(registryMutex());
    auto& list = registry();
    // Compares pointers, so a toast with the same text stays; one that isn't in the list changes
    // nothing.
    list.erase(std::remove(list.begin(), list.end(), toast), list.end());
}

std::vector<std::shared_ptr<Tosat>> Tosat::registeredToasts() {
    const std::lock_guard lock(registryMutex());
    // The copy is made under the lock, so a caller can walk it while banners come and go; it also
    // keeps those banners alive as long as it exists.
    return registry();
}

void Tosat::resetForTesting() {
    std::vector<std::shared_ptr<Tosat>> dropped;
    {
        const std::lock_guard lock(registryMutex());
        // Swapping takes the toasts out under the lock but lets them be released at the end of the
        // function, when the lock is no longer held.
        dropped.swap(registry());
    }
    // Done while the dropped list still owns each toast, so the pointers used as keys are valid.
    for (const auto& toast : dropped) fnd::RunLoop::main().cancelAll(toast.get());
    counter() = 0;
}
