#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
}

// A banner that slides down from the top of a view, stays `duration` seconds and slides back
// up; it may carry a cancel and a confirm button, confirming posts the notification `notifyID`.
// The class keeps every banner on screen in a registry until its slide-out ends.
class Tosat : public std::enable_shared_from_this<Tosat> {
public:
    static constexpr float kDefaultDuration = 3.8f;
    static constexpr float kMinimumDuration = 0.5f;
    static constexpr double kSlideDuration = 0.3;

    // On the root container view (the shell's drawer container).
    static void showToast(const std::string& msg);
    static void showToast(const std::string& msg, float duration);
    static void showToast(const std::string& msg, float duration, const std::optional<std::string>& notifyID);
    static void showToast(const std::string& msg, const std::optional<std::string>& cancelButtonTitle,
                          const std::optional<std::string>& confirmButtonTitle, float duration,
                          const std::optional<std::string>& notifyID);
    // On the given view.
    static void showToast(const std::string& msg, const std::optional<std::string>& cancelButtonTitle,
                          const std::optional<std::string>& confirmButtonTitle, float duration,
                          const std::shared_ptr<ui::View>& atView, const std::optional<std::string>& notifyID);

    // Builds the banner on `view` and slides it in; false when nothing was shown (no message,
    // no view).
    bool showToastAt(const std::shared_ptr<ui::View>& view, const std::optional<std::string>& cancelButtonTitle,
                     const std::optional<std::string>& confirmButtonTitle, float duration, const std::string& msg,
                     const std::optional<std::string>& notifyID);
    void showAnimatorDidStop();
    void hideAnimator();
    void hideAnimatorDidStop();
    void postNotify();
    void onCancel();
    void onConfirm();

    // The registry of banners on screen.
    static void add2List(const std::shared_ptr<Tosat>& toast);
    static void removeALert(const std::shared_ptr<Tosat>& toast);
    static std::vector<std::shared_ptr<Tosat>> registeredToasts();
    static void resetForTesting();

    float duration = kDefaultDuration;
    int viewHeight = 0;
    bool isShowing = false;
    std::optional<std::string> notifyID;
    std::shared_ptr<ui::View> toastView;

private:
    static std::mutex& registryMutex();
    static std::vector<std::shared_ptr<Tosat>>& registry();
    static long& counter();
};
