// Which files a picture is read from: only regular files up to the size limit, so that a path
// to a device, a FIFO or a folder gives a null image at once instead of reading without end.
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "tests/platform/graphics/GraphicsTestImages.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

using gfx::Image;

namespace {

// A PNG of 4 x 3 pixels padded with zero bytes after its end to `size` bytes.
std::filesystem::path paddedPng(const std::string& name, std::uintmax_t size) {
    const auto path = qvtest::appHome() / name;
    EXPECT_TRUE(gfxtest::gradient(4, 3).writePng(path));
    std::filesystem::resize_file(path, size);
    return path;
}

}  // namespace

TEST(ImageFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
    struct Case {
        std::string name;
        std::function<std::filesystem::path()> make;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"a picture", [] { return paddedPng("small.png", 4096); }, true},
        {"a picture of exactly the limit", [] { return paddedPng("limit.png", gfx::kMostPictureFileBytes); }, true},
        {"one byte over the limit", [] { return paddedPng("over.png", gfx::kMostPictureFileBytes + 1); }, false},
        {"an endless device", [] { return std::filesystem::path("/dev/zero"); }, false},
        {"a FIFO nobody writes to",
         [] {
             const auto fifo = qvtest::appHome() / "pipe.png";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         },
         false},
        {"a folder",
         [] {
             const auto folder = qvtest::appHome() / "folder.png";
             std::filesystem::create_directories(folder);
             return folder;
         },
         false},
        {"a link to a picture",
         [] {
             const auto link = qvtest::appHome() / "link.png";
             std::filesystem::create_symlink(paddedPng("target.png", 4096), link);
             return link;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = Image::fromFile(c.make(), 1);
        EXPECT_EQ(image.isNull(), !c.decodes);
        if (c.decodes) EXPECT_EQ(image.size(), (gfx::Size{4, 3}));
    }
}
