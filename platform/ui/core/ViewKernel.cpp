/*
 * Returns the process-wide state of windows, responders, view animations and transactions to a
 * fresh start, one owner after another.
 */
#include "platform/ui/core/ViewKernel.h"

#include "platform/ui/animation/Transaction.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/core/Responder.h"
#include "platform/ui/core/Window.h"

namespace ui {

void ViewKernel::resetForTesting() {
    Window::resetForTesting();
    Responder::resetForTesting();
    ViewAnimation::resetForTesting();
    Transaction::resetForTesting();
}

}  // namespace ui
