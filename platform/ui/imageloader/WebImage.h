#pragma once

#include "platform/ui/controls/ControlTypes.h"
#include "platform/ui/imageloader/ImageManager.h"

#include <memory>
#include <string>

namespace ui {

class Button;
class ImageView;
class View;

// Pictures from URLs for image views and buttons.
//
// The placeholder is set at once (a null placeholder empties the view), then the picture is
// loaded through `manager` (the shared manager when null). A view keeps only its LAST request:
// setting a URL again cancels the earlier load, whose completion then never runs, and a
// picture that arrives late for an earlier URL never replaces the current one. A picture from
// the memory cache is set at once; with ImageLoadOption::FadeIn any other one cross-fades in
// (a 0.3 s fade transition on the view's layer, on the clock). A failed load leaves the
// placeholder and reports the error to the completion. Main thread only.
void setImageWithUrl(const std::shared_ptr<ImageView>& view, const std::string& url,
                     const gfx::Image& placeholder = {}, ImageLoadOptions options = ImageLoadOption::None,
                     ImageLoadProgress progress = nullptr, ImageLoadCompletion completion = nullptr,
                     std::shared_ptr<ImageManager> manager = nullptr);

// The same for a button's image of one state.
void setImageWithUrl(const std::shared_ptr<Button>& button, ControlState state, const std::string& url,
                     const gfx::Image& placeholder = {}, ImageLoadOptions options = ImageLoadOption::None,
                     ImageLoadCompletion completion = nullptr, std::shared_ptr<ImageManager> manager = nullptr);

// The URL last requested for the view (for a button: of that state); empty when none.
std::string imageUrlOf(const ImageView& view);
std::string imageUrlOf(const Button& button, ControlState state);

// Cancels the view's running load, if any (its completion never runs).
void cancelImageLoad(const ImageView& view);
void cancelImageLoad(const Button& button, ControlState state);

// The cross-fade of FadeIn.
inline constexpr double kImageFadeInDuration = 0.3;

// Forgets every view's load (cancelling them).
void resetWebImageForTesting();

}  // namespace ui
