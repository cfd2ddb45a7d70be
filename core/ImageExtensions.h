#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class View;
}  // namespace ui

// Extensions of pictures and image views: plain-colour and tinted pictures, device artwork,
// stretching, scaling, cropping, compression, upright copies, snapshots and saving. "Device
// scale" is the main screen's scale; drawing contexts are transparent.

// Plain-colour and tinted pictures.
gfx::Image imageFromContextWithColor(const gfx::Color& color, gfx::Size size);
gfx::Image imageFromContextWithColor(const gfx::Color& color);
// The colour through the picture's shape (destination-in).
gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color);
// The colour over the picture keeping its shading (overlay), with the picture's transparency.
gfx::Image imageWithGradientTintColor(const gfx::Image& image, const gfx::Color& color);
// Fills with the colour, draws the picture with the blend mode (the platform's numbering),
// then once more with destination-in unless that was the mode.
gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color, int blendMode);

// Device-specific and stretchable artwork.
gfx::Image launchImage();
gfx::Image deviceImageNamed(std::string_view name);
gfx::Image resizeWithImageName(std::string_view name, double leftCap, double topCap);
gfx::Image resizeWithImageName(std::string_view name);

// Scaling, compression and size.
// Megabytes of the JPEG encoding at quality 0.8 (whole kilobytes / 1024).
double bytesSize(const gfx::Image& image);
gfx::Image compressImageBytesWithScale(const gfx::Image& image, double quality);
gfx::Image compressImageToTargetWidth(const gfx::Image& image, double width);
gfx::Image imageScaleAspectFitToSize(const gfx::Image& image, gfx::Size size);
// The picture itself when its width/height ratio is above 2 or below 0.5.
gfx::Image imageRegularOrIrregularScaleAspectFitToSize(const gfx::Image& image, gfx::Size size);

// Cropping, rounding and snapshots.
// A part of the bitmap (pixels) as a new picture of scale 1.
gfx::Image imageCroppedToRect(const gfx::Image& image, const gfx::Rect& pixelRect);
gfx::Image cutWithFrame(const gfx::Image& image, const gfx::Rect& pixelRect);
gfx::Image squareImage(const gfx::Image& image);
gfx::Size sizeFromImage(const gfx::Image& image);
// The whole picture squeezed into a square of its smaller side, clipped to the circle.
gfx::Image roundImage(const gfx::Image& image);
gfx::Image cutFromView(ui::View& view);
gfx::Image cutScreen();
// An upright copy of scale 1; an upright picture comes back as it is.
gfx::Image fixOrientation(const gfx::Image& image);

// Saving.
// PNG when the extension is exactly "png", else JPEG at quality 0; written atomically. True
// only when the write succeeded.
bool writeImageToFileAtPath(const gfx::Image& image, const std::string& path);

// The two callbacks an image keeps while it is being saved to the photo album.
class ImageSaveCallbacks {
public:
    using Block = std::function<void()>;
    void setCompleteBlock(Block block) { completeBlock_ = std::move(block); }
    void setFailBlock(Block block) { failBlock_ = std::move(block); }
    const Block& CompleteBlock() const { return completeBlock_; }
    const Block& FailBlock() const { return failBlock_; }

private:
    Block completeBlock_;
    Block failBlock_;
};

// Starts saving the picture to the saved-photos album; the report goes to
// imageDidFinishSavingWithErrorContextInfo with the kept callbacks.
void savedPhotosAlbum(const gfx::Image& image, ImageSaveCallbacks::Block completeBlock,
                      ImageSaveCallbacks::Block failBlock);
// The album's report: FailBlock on an error, else CompleteBlock, each when set.
void imageDidFinishSavingWithErrorContextInfo(const ImageSaveCallbacks& callbacks,
                                              const std::optional<fnd::Error>& error);

// Image-view factory helpers.
std::shared_ptr<ui::ImageView> imageViewWithImageNamed(std::string_view name);
std::shared_ptr<ui::ImageView> imageViewWithFrame(const gfx::Rect& frame);
std::shared_ptr<ui::ImageView> imageViewWithStretchableImage(std::string_view name, const gfx::Rect& frame);
void setImageWithStretchableImage(ui::ImageView& view, std::string_view name);
