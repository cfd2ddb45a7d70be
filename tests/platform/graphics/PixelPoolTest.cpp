/*
 * Follows pixel buffers from a pool into pictures and back. A buffer returns when the last copy of
 * its picture goes, on whichever thread that happens, and its old content stays until a fill
 * function overwrites it. The pool keeps a limited number of idle buffers, here two.
 */
#include "platform/graphics/PixelPool.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

void fillWith(std::uint32_t value, std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = value;
}

}  // namespace

TEST(PixelPoolTest, APictureGivesItsBufferBackWhenItsLastCopyGoesAndOutlivesItsPool) {
    auto pool = gfx::PixelPool::create(2);
    const std::uint32_t* firstBuffer = nullptr;
    // Declared outside the block so that it outlives `picture` and becomes the buffer's last
    // holder.
    gfx::Image copy;
    {
        const gfx::Image picture = pool->makeImage(4, 3, [](std::uint32_t* p) { fillWith(0xFF102030u, p, 12); }, 2);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.pixelWidth(), 4);
        EXPECT_EQ(picture.size(), (gfx::Size{2, 1.5}));
        EXPECT_EQ(picture.pixelAt(3, 2), 0xFF102030u);
        firstBuffer = picture.pixels().data();
        copy = picture;
    }
    EXPECT_EQ(pool->idleBuffers(), 0u) << "a copy holds the buffer";
    copy = {};
    EXPECT_EQ(pool->idleBuffers(), 1u);
    // The next picture of the same size gets the same buffer, holding what it held.
    const gfx::Image reused = pool->makeImage(4, 3, [](std::uint32_t* p) { p[0] = 0xFF000000u; });
    EXPECT_EQ(reused.pixels().data(), firstBuffer);
    EXPECT_EQ(reused.pixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(reused.pixelAt(1, 0), 0xFF102030u);

    // Pictures dropped on other threads come back; no more than the pool keeps stay idle.
    std::vector<gfx::Image> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(pool->makeImage(2, 2, [](std::uint32_t* p) { fillWith(0, p, 4); }));
    // The pictures are moved into the thread, so clear() there drops the last copies. Four buffers
    // come back and two are kept; `reused` still holds its own.
    std::thread([moved = std::move(pictures)]() mutable { moved.clear(); }).join();
    EXPECT_EQ(pool->idleBuffers(), 2u);

    EXPECT_TRUE(pool->makeImage(0, 3, [](std::uint32_t*) { FAIL() << "nothing to fill"; }).isNull());
    pool.reset();
    EXPECT_EQ(reused.pixelAt(1, 0), 0xFF102030u) << "a picture outlives its pool";
}
