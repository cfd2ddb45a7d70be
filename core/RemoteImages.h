#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controls/ControlTypes.h"
#include "platform/ui/imageloader/ImageLoadTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageManager;
class ImageView;
}  // namespace ui

// Pictures from URL texts for image views and buttons. A missing URL text does nothing; a URL
// on one of the service's own domains takes the scheme of the connection setting first.
// Server certificates are always verified: the accept-invalid-certificates option these
// calls pass is accepted and ignored by the loader.

// With a fade-in; no progress or completion.
void imageWithUrlStr(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage);
void imageWithUrlStr(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage, ui::ImageLoadProgress progressBlock,
                     ui::ImageLoadCompletion completedBlock);
// The button's normal-state image with the loader's default options.
void imageWithUrlStr(const std::shared_ptr<ui::Button>& button, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage);
// The button's image for the state; the completion is handed through.
void imageWithUrlStr(const std::shared_ptr<ui::Button>& button, const std::optional<std::string>& urlStr,
                     const gfx::Image& phImage, ui::ControlState state, ui::ImageLoadCompletion completedBlock);

// The avatar image manager: cache folder "icon.avatar" in Caches, downloads on the default
// manager's queue, every picture made circular (corner radius 100, white border 1) before it is
// cached. Created on first use.
std::shared_ptr<ui::ImageManager> avatarImageManager();
// Forgets the avatar manager (tests).
void resetAvatarImageManagerForTesting();
