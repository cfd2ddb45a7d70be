/*
 * Derives a new frame from the view's current one and sets it once; a 40 by 20 view in a 50 by 20
 * button gets origin (5, 0) with code 1.
 */
#include "ui/SelectionLabelAlignment.h"

#include "platform/ui/core/View.h"

void alignSelectionLabel(ui::View& view, gfx::Size buttonSize, long code) {
    gfx::Rect frame = view.frame();
    switch (code) {
    case 0:
        frame.origin.x = 0;
        break;
    case 1:
        frame.origin = {(buttonSize.width - frame.width()) / 2, (buttonSize.height - frame.height()) / 2};
        break;
    case 2:
        frame.origin.x = 10;
        break;
    case 3:
        frame.size = buttonSize;
        break;
    default:
        return;
    }
    view.setFrame(frame);
}
