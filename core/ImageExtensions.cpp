/*
 * Makes new pictures by drawing existing ones into an off-screen context or by encoding them
 * again, and hands pictures to disk, the photo album and image views. The scaling functions only
 * work out a size and leave the drawing to redrawn, which answers at scale 1, while tints, colour
 * fills, the round cut and view snapshots use the main screen's scale. Crops go through
 * imageCroppedToRect, and named artwork comes from the shared image library. Source pictures are
 * taken by const reference, so the result has to be picked up from the return value.
 */
#include "core/ImageExtensions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

namespace {

double imageDeviceScale() { return ui::Screen::mainScreen().scale(); }

double screenHeight() { return ui::Screen::mainScreen().bounds().height(); }

gfx::Rect imageWholeRect(gfx::Size size) { return {0, 0, size.width, size.height}; }

// The picture redrawn to `size` points at scale 1.
gfx::Image redrawn(const gfx::Image& image, gfx::Size size) {
    // A null picture answers null before a context is made for it. At scale 1 a point is a pixel,
    // so `size` is also the bitmap's size.
    if (image.isNull()) return {};
    gfx::DrawingContext context(size, 1);
    context.drawImage(image, imageWholeRect(size));
    return context.makeImage();
}

gfx::Image stretchableHalves(std::string_view name) { return resizeWithImageName(name); }

}  // namespace

gfx::Image imageFromContextWithColor(const gfx::Color& color, gfx::Size size) {
    gfx::DrawingContext context(size, imageDeviceScale());
    context.setFillColor(color);
    context.fillRect(imageWholeRect(size));
    return context.makeImage();
}

// One point, not one pixel: on a screen of scale 2 the bitmap is 2 by 2 pixels.
gfx::Image imageFromContextWithColor(const gfx::Color& color) { return imageFromContextWithColor(color, {1, 1}); }

// Destination-in keeps the filled colour only as far as the picture is opaque, so the picture's
// own colours do not show.
gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color) {
    return imageWithTintColor(image, color, static_cast<int>(gfx::BlendMode::DestinationIn));
}

gfx::Image imageWithGradientTintColor(const gfx::Image& image, const gfx::Color& color) {
    return imageWithTintColor(image, color, static_cast<int>(gfx::BlendMode::Overlay));
}

// The fill has to come first, because the blend modes combine the picture with what the context
// already holds.
gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color, int blendMode) {
    if (image.isNull()) return {};
    const gfx::Rect rect = imageWholeRect(image.size());
    const gfx::BlendMode mode = gfx::blendModeFromNumber(blendMode);
    gfx::DrawingContext context(image.size(), imageDeviceScale());
    context.setFillColor(color);
    context.fillRect(rect);
    context.drawImage(image, rect, mode, 1);
    // The fill also coloured the places where the picture is transparent, and this pass cuts them
    // away. It is skipped for destination-in because the alpha would count twice: a
    // half-transparent pixel would end at 0.25 instead of 0.5.
    if (mode != gfx::BlendMode::DestinationIn) context.drawImage(image, rect, gfx::BlendMode::DestinationIn, 1);
    return context.makeImage();
}

gfx::Image launchImage() {
    // Only a height of exactly 568 points selects the taller artwork; other heights share the
    // plain name.
    const char* name = screenHeight() == 568 ? "LaunchImage-700-568h" : "LaunchImage-700";
    return gfx::ImageLibrary::shared().imageNamed(name);
}

gfx::Image deviceImageNamed(std::string_view name) {
    return gfx::ImageLibrary::shared().deviceImageNamed(name, screenHeight());
}

// The caps are fractions of the picture's size, cut to whole points: a width of 25 with leftCap
// 0.5 gives a cap of 12. An unknown name that yields a null picture answers null.
gfx::Image resizeWithImageName(std::string_view name, double leftCap, double topCap) {
    const gfx::Image image = gfx::ImageLibrary::shared().imageNamed(name);
    if (image.isNull()) return {};
    const gfx::Size size = image.size();
    return image.stretchable(std::trunc(size.width * leftCap), std::trunc(size.height * topCap));
}

gfx::Image resizeWithImageName(std::string_view name) { return resizeWithImageName(name, 0.5, 0.5); }

double bytesSize(const gfx::Image& image) {
    // Integer division drops the last partial kilobyte: 1,500,000 bytes count as 1464 KB and
    // answer about 1.43, and fewer than 1024 bytes answer 0.
    const auto kilobytes = image.jpegData(0.8).size() / 1024;
    return static_cast<double>(kilobytes) / 1024.0;
}

// A round trip through JPEG: the pixels take on the loss of `quality`, and transparency is gone
// because JPEG has no alpha channel.
gfx::Image compressImageBytesWithScale(const gfx::Image& image, double quality) {
    const auto data = image.jpegData(quality);
    return gfx::Image::decode(std::span<const std::uint8_t>(data));
}

gfx::Image compressImageToTargetWidth(const gfx::Image& image, double width) {
    const gfx::Size size = image.size();
    // Guards the division below. The height follows the width in proportion: 400 by 300 at a
    // target width of 200 becomes 200 by 150.
    if (size.width <= 0) return {};
    return redrawn(image, {width, size.height * width / size.width});
}

gfx::Image imageScaleAspectFitToSize(const gfx::Image& image, gfx::Size size) {
    const gfx::Size own = image.size();
    if (own.width <= 0 || own.height <= 0) return {};
    // The smaller factor makes both sides fit: 400 by 300 into 100 by 100 gives 0.25 and 0.33, so
    // the result is 100 by 75. The factor may exceed 1, so a small picture is enlarged.
    const double factor = std::min(size.width / own.width, size.height / own.height);
    return redrawn(image, {own.width * factor, own.height * factor});
}

gfx::Image imageRegularOrIrregularScaleAspectFitToSize(const gfx::Image& image, gfx::Size size) {
    const gfx::Size own = image.size();
    // Without a height there is no ratio to compute, so the picture comes back untouched.
    if (own.height <= 0) return image;
    const double ratio = own.width / own.height;
    // The limits themselves still count as regular: 400 by 200 is scaled, 400 by 100 (ratio 4) is
    // not.
    if (ratio > 2 || ratio < 0.5) return image;
    return imageScaleAspectFitToSize(image, size);
}

gfx::Image imageCroppedToRect(const gfx::Image& image, const gfx::Rect& pixelRect) {
    return image.croppedToPixels(pixelRect).withScale(1).withOrientation(gfx::Image::Orientation::Up);
}

gfx::Image cutWithFrame(const gfx::Image& image, const gfx::Rect& pixelRect) {
    return imageCroppedToRect(image, pixelRect);
}

// The square starts at the top-left corner and is not centred: an upright 400 by 300 picture of
// scale 1 keeps its left 300 columns.
gfx::Image squareImage(const gfx::Image& image) {
    const gfx::Size side = sizeFromImage(image);
    return imageCroppedToRect(image, imageWholeRect(side));
}

gfx::Size sizeFromImage(const gfx::Image& image) {
    const double side = std::min(image.size().width, image.size().height);
    return {side, side};
}

gfx::Image roundImage(const gfx::Image& image) {
    if (image.isNull()) return {};
    const gfx::Size side = sizeFromImage(image);
    gfx::DrawingContext context(side, imageDeviceScale());
    // The clip limits only what is drawn after it, so it must be set before the picture; the
    // corners outside the circle stay transparent.
    context.clipToEllipse(imageWholeRect(side));
    context.drawImage(image, imageWholeRect(side));
    return context.makeImage();
}

gfx::Image cutFromView(ui::View& view) {
    gfx::DrawingContext context(view.frame().size, imageDeviceScale());
    view.layer()->renderInContext(context);
    return context.makeImage();
}

gfx::Image cutScreen() {
    const auto window = ui::Application::sharedApplication().keyWindow();
    // Without a key window the answer is a null picture.
    return window ? cutFromView(*window) : gfx::Image{};
}

gfx::Image fixOrientation(const gfx::Image& image) {
    if (image.isNull() || image.orientation() == gfx::Image::Orientation::Up) return image;
    // Drawing applies the orientation flag, which is the transform the upright copy needs.
    return redrawn(image, image.size());
}

bool writeImageToFileAtPath(const gfx::Image& image, const std::string& path) {
    if (path.empty()) return false;
    try {
        const std::filesystem::path target(path);
        // The comparison is case-sensitive and the extension includes its dot, so "a.PNG" is
        // written as JPEG.
        const bool png = target.extension() == ".png";
        const gfx::Bytes data = png ? image.pngData() : image.jpegData(0.0);
        // A failed encoding stops here, before the write could replace an existing file with an
        // empty one.
        if (data.empty()) return false;
        // The answer is the outcome of the write: a full disk or a missing folder is a failure.
        return fnd::AtomicFile::write(target, data);
    } catch (const std::exception&) {
        fnd::log("create thumbnail exception.");
        return false;
    }
}

void savedPhotosAlbum(const gfx::Image& image, ImageSaveCallbacks::Block completeBlock,
                      ImageSaveCallbacks::Block failBlock) {
    // Shared ownership: the album's closure holds the callbacks, so they outlive this call until
    // the report has arrived.
    auto callbacks = std::make_shared<ImageSaveCallbacks>();
    callbacks->setCompleteBlock(std::move(completeBlock));
    callbacks->setFailBlock(std::move(failBlock));
    svc::PhotoAlbum::shared().saveImage(image, [callbacks](const std::optional<fnd::Error>& error) {
        imageDidFinishSavingWithErrorContextInfo(*callbacks, error);
    });
}

void imageDidFinishSavingWithErrorContextInfo(const ImageSaveCallbacks& callbacks,
                                              const std::optional<fnd::Error>& error) {
    const auto& block = error ? callbacks.FailBlock() : callbacks.CompleteBlock();
    // Calling an empty std::function throws, so a callback that was not set is skipped.
    if (block) block();
}

std::shared_ptr<ui::ImageView> imageViewWithImageNamed(std::string_view name) {
    return ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed(name));
}

std::shared_ptr<ui::ImageView> imageViewWithFrame(const gfx::Rect& frame) { return ui::ImageView::create(frame); }

std::shared_ptr<ui::ImageView> imageViewWithStretchableImage(std::string_view name, const gfx::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    setImageWithStretchableImage(*view, name);
    return view;
}

void setImageWithStretchableImage(ui::ImageView& view, std::string_view name) {
    view.setImage(stretchableHalves(name));
}
