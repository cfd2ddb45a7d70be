/*
 * Makes pictures whose pixel buffers go back to an idle list once nothing shares them any more.
 * makeImage takes a buffer, has it filled without holding the lock, then wraps it in a shared_ptr
 * whose deleter returns it to the pool. The mutex guards only the idle list.
 */
#include "platform/graphics/PixelPool.h"

#include <cmath>

namespace gfx {

// Image's own access for pictures whose buffer is shared with a pool.
class ImageAccess {
public:
    static Image withSharedPixels(int width, int height, std::shared_ptr<const std::vector<std::uint32_t>> pixels,
                                  double scale) {
        Image image;
        image.pixels_ = std::move(pixels);
        image.width_ = width;
        image.height_ = height;
        // A zero, negative, infinite or NaN scale becomes 1.
        image.scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
        return image;
    }
};

std::shared_ptr<PixelPool> PixelPool::create(std::size_t kept) {
    return std::shared_ptr<PixelPool>(new PixelPool(kept));
}

std::unique_ptr<std::vector<std::uint32_t>> PixelPool::take(std::size_t count) {
    std::unique_ptr<std::vector<std::uint32_t>> buffer;
    {
        const std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            buffer = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!buffer) buffer = std::make_unique<std::vector<std::uint32_t>>();
    // Only elements added by growth are zeroed: a reused buffer keeps its old pixels, so `fill`
    // must write every one.
    buffer->resize(count);
    return buffer;
}

void PixelPool::giveBack(std::unique_ptr<std::vector<std::uint32_t>> buffer) {
    const std::lock_guard lock(mutex_);
    // When the list is full the buffer is not moved from, and the parameter frees it.
    if (idle_.size() < kept_) idle_.push_back(std::move(buffer));
}

std::size_t PixelPool::idleBuffers() const {
    const std::lock_guard lock(mutex_);
    return idle_.size();
}

Image PixelPool::makeImage(int width, int height, const std::function<void(std::uint32_t*)>& fill, double scale) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto buffer = take(count);
    fill(buffer->data());
    // The deleter holds a weak pointer, so pictures do not keep the pool alive; if the pool is
    // gone, `owned` frees the pixels.
    std::shared_ptr<const std::vector<std::uint32_t>> shared(
        buffer.release(), [pool = weak_from_this()](const std::vector<std::uint32_t>* pixels) {
            std::unique_ptr<std::vector<std::uint32_t>> owned(const_cast<std::vector<std::uint32_t>*>(pixels));
            if (const auto alive = pool.lock()) alive->giveBack(std::move(owned));
        });
    return ImageAccess::withSharedPixels(width, height, std::move(shared), scale);
}

}  // namespace gfx
