#pragma once

// Pictures for the forum's picture areas: plain ones, noisy ones whose JPEG encoding is large,
// and the saved-photos album that the picker lists.

#include "platform/graphics/Image.h"
#include "platform/services/PhotoAlbum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace forumtest {

inline gfx::Image plainPicture(double width, double height, gfx::Color color = gfx::Color::rgb255(40, 120, 200)) {
    return gfx::Image::filled(color, {width, height});
}

// Random pixels: its JPEG encoding at quality 0.8 is far above 0.3 MB.
inline gfx::Image noisyPicture(int width, int height) {
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& pixel : pixels) pixel = 0xFF000000u | (random() & 0x00FFFFFFu);
    return gfx::Image::fromPixels(width, height, std::move(pixels));
}

// Saves pictures into the album, oldest first (the picker lists them newest first).
inline void fillAlbum(const std::vector<gfx::Image>& pictures) {
    const auto folder = svc::PhotoAlbum::folder();
    std::filesystem::create_directories(folder);
    for (std::size_t index = 0; index < pictures.size(); ++index)
        ASSERT_TRUE(pictures[index].writePng(folder / ("IMG_" + std::to_string(index + 1) + ".png")));
}

}  // namespace forumtest
