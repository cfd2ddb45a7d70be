#pragma once

namespace ui {

// Process-wide state of the view kernel: the key window, the first responder, open view
// animation blocks and their records, transactions.
struct ViewKernel {
    static void resetForTesting();
};

}  // namespace ui
