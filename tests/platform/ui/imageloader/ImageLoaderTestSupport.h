#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/imageloader/ImageDownloader.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace imageloadertest {

inline std::string pngBytes(gfx::Color color, gfx::Size size) {
    const gfx::Bytes bytes = gfx::Image::filled(color, size).pngData();
    return std::string(bytes.begin(), bytes.end());
}

inline std::string fixture(const std::string& name) {
    std::ifstream in(qvtest::fixturePath("imageloader/" + name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline qvtest::Reply picture(std::string bytes, std::string type = "image/png") {
    qvtest::Reply reply;
    reply.body = std::move(bytes);
    reply.contentType = std::move(type);
    return reply;
}

// Loads through `manager` and waits (real time) for the completion.
inline std::optional<ui::ImageLoadResult> loadAndWait(ui::ImageManager& manager, const std::string& url,
                                                      ui::ImageLoadOptions options = ui::ImageLoadOption::None) {
    std::optional<ui::ImageLoadResult> result;
    manager.loadImage(url, options, nullptr, [&](const ui::ImageLoadResult& r) { result = r; });
    qvtest::runUntil([&] { return result.has_value(); });
    return result;
}

// Runs the main loop until the download queue is idle and every load and background decode has
// ended and been delivered: a load that should deliver nothing has had its chance to.
inline bool settle() {
    return qvtest::runUntil([] {
        const auto& downloads = ui::ImageDownloader::shared();
        return downloads.runningCount() == 0 && downloads.queuedCount() == 0 && qvtest::loadsHaveEnded();
    });
}

}  // namespace imageloadertest
