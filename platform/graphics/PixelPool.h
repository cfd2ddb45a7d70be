#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/Image.h"

namespace gfx {

// Pixel buffers reused for pictures made one after another (a movie's frames): a picture made
// here gives its buffer back when its last copy goes, so a stream of same-sized pictures needs
// neither fresh memory nor clearing for each. Any thread; the pool may go before its pictures.
class PixelPool : public std::enable_shared_from_this<PixelPool> {
public:
    // Keeps at most `kept` idle buffers.
    static std::shared_ptr<PixelPool> create(std::size_t kept);

    // A picture of `width` x `height` pixels that `fill` writes (premultiplied ARGB, rows packed,
    // over whatever the buffer held before); null for an empty size. The caller bounds the size.
    Image makeImage(int width, int height, const std::function<void(std::uint32_t* pixels)>& fill, double scale = 1);

    std::size_t idleBuffers() const;

private:
    explicit PixelPool(std::size_t kept) : kept_(kept) {}
    std::unique_ptr<std::vector<std::uint32_t>> take(std::size_t count);
    void giveBack(std::unique_ptr<std::vector<std::uint32_t>> buffer);

    const std::size_t kept_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> idle_;
};

}  // namespace gfx
