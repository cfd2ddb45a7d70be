#pragma once

#include "platform/foundation/JsonFwd.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The way into the feedback chat: reports the device's contact data to the feedback service and,
// when the service accepts it, pushes the chat over the given screen.
class QVFeedbackPushObject {
public:
    static void performPushAfterRequestWithViewController(const std::shared_ptr<ui::ViewController>& controller);
    // The same; the chat is also given the caller's category.
    static void performPushAfterRequestWithViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                          const std::string& category);

    // The report: the given contact numbers and the device's facts (no push id when none is given).
    static fnd::Json contactReport(const std::string& qq, const std::string& wechat, const std::string* pushId);
    // True when a feedback reply's `status` reads as true (true, or a non-zero number).
    static bool replyAccepted(const fnd::Json& reply);

private:
    static void report(const std::shared_ptr<ui::ViewController>& controller, const std::string& category,
                       bool givesCategory);
};
