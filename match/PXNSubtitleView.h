#pragma once

#include "platform/ui/core/Layer.h"

#include <memory>
#include <string>

namespace ui {
class TextLayer;
}  // namespace ui

// The bubble in which a rolling item of room 3 (a tip) is drawn: the reward icon on the left,
// the text beside it, a thin red border around both.
class PXNSubtitleView : public ui::Layer {
public:
    static std::shared_ptr<PXNSubtitleView> create();

    // Made on first use: the text (system font, 15 pt, centred, grey at night and black by
    // day) and the icon (as high and wide as the bubble, at its top left corner).
    const std::shared_ptr<ui::TextLayer>& textLabel();
    const std::shared_ptr<ui::Layer>& iconImageView();

    // Sets the text, places it 5 pt right of the icon, centred on it, at its preferred size,
    // then fits the bubble around it.
    void setTextString(const std::string& text);
    // Widens or narrows the bubble to end 8 pt right of the text, keeping its origin and height.
    void sizeToFit();

protected:
    PXNSubtitleView() = default;

private:
    std::shared_ptr<ui::TextLayer> textLabel_;
    std::shared_ptr<ui::Layer> iconImageView_;
};
