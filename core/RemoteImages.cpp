/*
 * Loads pictures from URL texts into image views and buttons, and provides a separate image
 * manager for avatars. Each loading path stops when the text or the target is missing, passes the
 * text through Common::replacingCharForDomainWithURL and leaves the loading to
 * ui::setImageWithUrl. The avatar manager is shared, created under a lock and given a transform
 * that rounds its pictures.
 */
#include "core/RemoteImages.h"

#include "core/Common.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/imageloader/WebImage.h"

#include <mutex>

namespace {

constexpr const char* kAvatarCacheFolder = "icon.avatar";
// A picture 200 points square becomes a full circle; one 300 points square keeps 100 points of
// straight edge on each side.
constexpr double kAvatarCornerRadius = 100;
constexpr double kAvatarBorderWidth = 1;

// The picture with rounded corners and a white border, at its own scale.
gfx::Image roundedAvatar(const gfx::Image& image) {
    // A null picture has nothing to draw and goes back unchanged.
    if (image.isNull()) return image;
    const gfx::Size size = image.size();
    const gfx::Rect rect{0, 0, size.width, size.height};
    gfx::DrawingContext context(size, image.scale());
    // The clip must apply to the picture alone. Were it still active for the stroke, the outer
    // half of the border would be cut off along the corners.
    context.save();
    context.clipToRoundedRect(rect, kAvatarCornerRadius);
    context.drawImage(image, rect);
    context.restore();
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(kAvatarBorderWidth);
    context.strokeRoundedRect(rect, kAvatarCornerRadius);
    return context.makeImage();
}

struct AvatarManagerSlot {
    std::mutex mutex;
    std::shared_ptr<ui::ImageManager> manager;
};

// The function-local static is set up on first use, and the language makes that first use
// thread-safe.
AvatarManagerSlot& avatarSlot() {
    static AvatarManagerSlot slot;
    return slot;
}

}  // namespace

void imageWithUrlStr(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage) {
    if (!urlStr) return;
    imageWithUrlStr(view, urlStr, phImage, nullptr, nullptr);
}

void imageWithUrlStr(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage, ui::ImageLoadProgress progressBlock,
                     ui::ImageLoadCompletion completedBlock) {
    // Without a text the view keeps its present picture, as the placeholder is not set either.
    if (!urlStr || !view) return;
    const auto options = ui::ImageLoadOption::FadeIn | ui::ImageLoadOption::AllowInvalidSSLCertificates;
    ui::setImageWithUrl(view, Common::replacingCharForDomainWithURL(*urlStr), phImage, options,
                        std::move(progressBlock), std::move(completedBlock));
}

void imageWithUrlStr(const std::shared_ptr<ui::Button>& button, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage) {
    if (!urlStr || !button) return;
    ui::setImageWithUrl(button, ui::ControlStates::Normal, Common::replacingCharForDomainWithURL(*urlStr), phImage);
}

void imageWithUrlStr(const std::shared_ptr<ui::Button>& button, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage, ui::ControlState state, ui::ImageLoadCompletion completedBlock) {
    if (!urlStr || !button) return;
    ui::setImageWithUrl(button, state, Common::replacingCharForDomainWithURL(*urlStr), phImage,
                        ui::ImageLoadOption::AllowInvalidSSLCertificates, std::move(completedBlock));
}

std::shared_ptr<ui::ImageManager> avatarImageManager() {
    auto& slot = avatarSlot();
    const std::lock_guard lock(slot.mutex);
    if (!slot.manager) {
        slot.manager = ui::ImageManager::create(kAvatarCacheFolder);
        // Set while the lock is held, so no caller can get the new manager before it rounds its
        // pictures.
        slot.manager->setTransform([](const gfx::Image& image, const std::string&) { return roundedAvatar(image); });
    }
    return slot.manager;
}

void resetAvatarImageManagerForTesting() {
    auto& slot = avatarSlot();
    const std::lock_guard lock(slot.mutex);
    // Drops only the slot's own reference; a caller that still holds the old manager keeps it
    // alive.
    slot.manager.reset();
}
