/*
 * Shows short text bubbles over a host view, one at a time per host. showOn makes a toast and
 * either presents it or queues it; present places it, fades it in and starts its timer; the timer,
 * a tap or dismissCurrent leads to dismiss, whose fade-out callback presents the next one. The
 * queues live in one table keyed by the host's address, with a weak reference to tell whether that
 * host still exists. An entry is removed when its last toast has gone.
 */
#include "platform/ui/hud/Toast.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>
#include <deque>
#include <map>

namespace ui {

namespace {

constexpr double kPadding = 10;
constexpr double kMaxWidthFraction = 0.8;

// The toasts of one host view: the one on screen and those waiting for it.
struct HostQueue {
    std::weak_ptr<View> host;
    std::shared_ptr<Toast> current;
    std::deque<std::shared_ptr<Toast>> waiting;
};

std::map<const View*, HostQueue>& queues() {
    static std::map<const View*, HostQueue> table;
    return table;
}

HostQueue* queueFor(const View& view) {
    const auto found = queues().find(&view);
    // An expired entry counts as missing, since its address may now belong to another view.
    if (found == queues().end() || found->second.host.expired()) return nullptr;
    return &found->second;
}

}  // namespace

void Toast::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::rgba(0, 0, 0, 0.8));
    layer()->setCornerRadius(10);
    label_ = Label::create();
    label_->setNumberOfLines(0);
    label_->setTextAlignment(gfx::TextAlignment::Center);
    label_->setTextColor(gfx::Color::white());
    label_->setBackgroundColor(std::nullopt);
    addSubview(label_);
}

std::shared_ptr<Toast> Toast::make(const std::string& text, double duration, ToastPosition position,
                                   const gfx::Font& font) {
    auto toast = View::make<Toast>();
    toast->text_ = text;
    // A negative duration becomes 0.
    toast->duration_ = std::max(0.0, duration);
    toast->position_ = position;
    toast->label_->setFont(font);
    toast->label_->setText(text);
    std::weak_ptr<Toast> weak = toast;
    toast->addGestureRecognizer(TapGestureRecognizer::create(toast, [weak](GestureRecognizer&) {
        if (const auto strong = weak.lock()) strong->dismiss();
    }));
    return toast;
}

void Toast::layoutIn(const View& host) {
    const gfx::Rect bounds = host.bounds();
    // A host 320 wide allows a bubble of 256, which leaves 236 for text after the padding on both
    // sides.
    const double maxText = std::max(0.0, bounds.size.width * kMaxWidthFraction - 2 * kPadding);
    const gfx::Size textSize = label_->sizeThatFits({maxText, 1e6});
    const gfx::Size bubble{std::min(textSize.width, maxText) + 2 * kPadding, textSize.height + 2 * kPadding};
    // The bottom position is the starting value; the next two lines replace it for Center and Top.
    double y = bounds.origin.y + bounds.size.height - kEdgeMargin - bubble.height;
    if (position_ == ToastPosition::Center) y = bounds.origin.y + (bounds.size.height - bubble.height) / 2;
    if (position_ == ToastPosition::Top) y = bounds.origin.y + kEdgeMargin;
    const double x = bounds.origin.x + (bounds.size.width - bubble.width) / 2;
    setFrame({x, y, bubble.width, bubble.height});
    label_->setFrame({kPadding, kPadding, bubble.width - 2 * kPadding, textSize.height});
    setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                        (position_ == ToastPosition::Top ? Autoresizing::FlexibleBottomMargin
                                                         : Autoresizing::FlexibleTopMargin));
}

void Toast::present(const std::shared_ptr<View>& host) {
    host_ = host;
    layoutIn(*host);
    setAlpha(0);
    host->addSubview(sharedAs<Toast>());
    View::animate(kFadeDuration, 0, AnimationOption::AllowUserInteraction, [this] { setAlpha(1); });
    std::weak_ptr<Toast> weak = sharedAs<Toast>();
    // The time runs from the start of the fade-in, so the fade is part of the duration. Passing
    // `this` lets dismiss and resetForTesting cancel the task.
    fnd::RunLoop::main().postAfter(
        duration_,
        [weak] {
            if (const auto strong = weak.lock()) strong->dismiss();
        },
        this);
    fnd::NotificationCenter::defaultCenter().post(kDidShowNotification, this, fnd::Json{{"text", text_}});
}

void Toast::dismiss() {
    // The timer and a tap can both arrive here; the flag lets the first one through, so the queue
    // moves on once per toast.
    if (dismissing_) return;
    dismissing_ = true;
    fnd::RunLoop::main().cancelAll(this);
    std::weak_ptr<Toast> weak = sharedAs<Toast>();
    View::animate(kFadeDuration, [this] { setAlpha(0); },
                  [weak](bool) {
                      const auto toast = weak.lock();
                      if (!toast) return;
                      // The host is read before the toast is detached, and if it no longer exists
                      // there is nothing to show next.
                      const auto host = toast->host_.lock();
                      toast->removeFromSuperview();
                      if (!host) return;
                      HostQueue* queue = queueFor(*host);
                      // The queue may have been reset during the fade. Unless this toast is still
                      // the current one, the queue is left alone.
                      if (!queue || queue->current != toast) return;
                      queue->current.reset();
                      if (queue->waiting.empty()) {
                          // `queue` points into the erased entry, so nothing may use it after
                          // this.
                          queues().erase(host.get());
                          return;
                      }
                      auto next = queue->waiting.front();
                      queue->waiting.pop_front();
                      // Set before present posts its notification, so an observer that asks for
                      // the current toast gets this one, and one that shows another toast puts it
                      // in the queue.
                      queue->current = next;
                      next->present(host);
                  });
}

void Toast::show(const std::shared_ptr<View>& view, const std::string& text, double duration,
                 ToastPosition position) {
    showOn(view, text, duration, position, gfx::Font::systemFont(16));
}

void Toast::showText(const std::string& text, double duration) {
    showOn(Window::keyWindow(), text, duration, ToastPosition::Bottom, gfx::Font::systemFont(14));
}

std::shared_ptr<Toast> Toast::currentToast(const View& view) {
    const HostQueue* queue = queueFor(view);
    return queue ? queue->current : nullptr;
}

std::size_t Toast::queuedCount(const View& view) {
    const HostQueue* queue = queueFor(view);
    return queue ? queue->waiting.size() : 0;
}

void Toast::dismissCurrent(const View& view) {
    // Waiting toasts are kept; the next one appears when this one has faded out.
    if (const auto toast = currentToast(view)) toast->dismiss();
}

void Toast::resetForTesting() {
    for (auto& [key, queue] : queues()) {
        if (queue.current) fnd::RunLoop::main().cancelAll(queue.current.get());
    }
    // With the table empty, a fade-out still running finds no entry and presents nothing.
    queues().clear();
}

void Toast::showOn(const std::shared_ptr<View>& view, const std::string& text, double duration,
                   ToastPosition position, const gfx::Font& font) {
    // Also covers showText when there is no key window.
    if (!view || text.empty()) return;
    std::erase_if(queues(), [](const auto& item) { return item.second.host.expired(); });
    auto toast = make(text, duration, position, font);
    auto& queue = queues()[view.get()];
    // A newly made entry has no host yet, so it is filled in here.
    if (queue.host.lock() != view) queue = HostQueue{view, nullptr, {}};
    // A toast that is fading out is still the current one, so a new toast waits until the fade
    // ends.
    if (queue.current) {
        queue.waiting.push_back(toast);
        return;
    }
    queue.current = toast;
    toast->present(view);
}

}  // namespace ui
