#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// Opens the feedback chat once the feedback service has registered the device. Only the
// request's start is kept so far: the number of requests is recorded and no chat opens.
class QVFeedbackPushObject {
public:
    static void performPushAfterRequestWithViewController(const std::shared_ptr<ui::ViewController>& controller);

    static int requestCount();
    static void resetForTesting();
};
