/*
 * Feeds encoded pictures to Image::decode and checks the pixels, scale, orientation and frame
 * delays that come out, or that a null image does. Inputs are encoded in the test, read from
 * fixture files, or built by patching the bytes of a small valid file. The local helpers do that
 * patching: one inserts an EXIF block, one rewrites a JPEG's declared size, and one repeats scans
 * of a progressive JPEG. The later tests are about limits, and there an allocation meter is
 * started just before decoding, to show that refusal or an early stop comes before large buffers
 * are taken.
 */
#include "platform/graphics/Image.h"
#include "tests/platform/graphics/GraphicsTestImages.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <jpeglib.h>

using gfx::Color;
using gfx::Image;
using Format = gfx::Image::Format;

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares the four bytes of each packed pixel and returns the largest gap, so 0 means identical
// pixels. The loops follow the size of `a`, so `b` should have the same size.
int maxChannelDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
            }
        }
    }
    return worst;
}

// Puts an EXIF block with the given orientation right after a JPEG's start marker.
std::string withExifOrientation(const std::string& jpeg, int orientation) {
    std::string tiff = "MM";
    // The explicit lengths here and below are needed because the literals hold zero bytes, at
    // which a plain C string would end.
    tiff += std::string("\x00\x2a\x00\x00\x00\x08", 6);  // magic, IFD at 8
    tiff += std::string("\x00\x01", 2);                  // one entry
    tiff += std::string("\x01\x12\x00\x03\x00\x00\x00\x01", 8);
    tiff += static_cast<char>(0);
    tiff += static_cast<char>(orientation);
    // Two of these zeros fill up the entry's four-byte value field, and the other four say that no
    // further directory follows.
    tiff += std::string("\x00\x00\x00\x00\x00\x00", 6);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the payload is 6 +
    // 26 = 32 bytes, so 34 is written, high byte first.
    const std::size_t length = payload.size() + 2;
    std::string segment = "\xff\xe1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xff);
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// A JPEG whose frame header declares `width` x `height` over the data of a small picture.
std::string jpegDeclaring(int width, int height) {
    std::string jpeg = gfxtest::asString(gfxtest::gradient(8, 8).jpegData(0.8));
    const auto sof = jpeg.find("\xff\xc0");
    if (sof == std::string::npos) return {};
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // starts at offset 5 and the width at 7, high byte first. 20000 is 0x4E20 and is written as 4E
    // 20.
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xff);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xff);
    return jpeg;
}

}  // namespace

TEST(ImageCodecTest, PngRoundTripIsExact) {
    // PNG stores straight alpha while the pixels are premultiplied, so at alpha 128 each channel
    // is converted both ways and must still come back exactly.
    for (int alpha : {255, 128, 0}) {
        const Image original = gfxtest::gradient(7, 5, alpha);
        const gfx::Bytes png = original.pngData();
        ASSERT_EQ(Image::sniffFormat(png), Format::Png);
        const Image decoded = Image::decode(png);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.pixelWidth(), 7);
        EXPECT_EQ(decoded.pixelHeight(), 5);
        EXPECT_EQ(maxChannelDifference(original, decoded), 0) << "alpha " << alpha;
    }
}

TEST(ImageCodecTest, JpegRoundTripIsCloseAndQualityMatters) {
    const Image original = Image::filled(Color::rgb255(40, 120, 220), {32, 16});
    const gfx::Bytes good = original.jpegData(1.0);
    const gfx::Bytes poor = original.jpegData(0.1);
    ASSERT_EQ(Image::sniffFormat(good), Format::Jpeg);
    // Decoding at scale 2 leaves the 32 x 16 pixels alone and halves the size in points to 16 x 8.
    const Image decoded = Image::decode(good, 2);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), (gfx::Size{16, 8}));
    EXPECT_LE(maxChannelDifference(original, decoded), 4);

    // File sizes are compared on an enlarged gradient, because a flat colour holds too little
    // detail for quality to matter much.
    const Image gradient = gfxtest::gradient(16, 16).scaledTo({64, 64});
    EXPECT_LT(gradient.jpegData(0.1).size(), gradient.jpegData(0.95).size());
    EXPECT_FALSE(poor.empty());

    // Transparent areas are flattened onto white.
    const Image clear = Image::decode(Image::filled(Color::clear(), {8, 8}).jpegData(0.9));
    // JPEG has no alpha channel, so the result is opaque, and nearly white within the loss of the
    // encoding.
    EXPECT_GE(clear.colorAt(4, 4).red255(), 250);
    EXPECT_EQ(clear.colorAt(4, 4).alpha255(), 255);
}

TEST(ImageCodecTest, JpegExifOrientationIsKept) {
    const std::string jpeg = gfxtest::asString(gfxtest::gradient(8, 4).jpegData(0.9));
    // Orientation 6 is a quarter turn, so the 8 x 4 pixels give a size of 4 x 8. Orientation 3, a
    // half turn, is checked below by its name alone.
    const Image turned = Image::decode(withExifOrientation(jpeg, 6));
    ASSERT_FALSE(turned.isNull());
    EXPECT_EQ(turned.orientation(), Image::Orientation::Right);
    EXPECT_EQ(turned.size(), (gfx::Size{4, 8}));
    EXPECT_EQ(Image::decode(withExifOrientation(jpeg, 3)).orientation(), Image::Orientation::Down);
    EXPECT_EQ(Image::decode(jpeg).orientation(), Image::Orientation::Up);
    // Encoding applies the orientation: the stored picture comes back upright.
    const Image upright = Image::decode(turned.pngData());
    EXPECT_EQ(upright.orientation(), Image::Orientation::Up);
    EXPECT_EQ(upright.pixelWidth(), 4);
    EXPECT_EQ(upright.pixelHeight(), 8);
}

// A progressive JPEG of the picture whose scans are followed by `extra` repeats of its first
// scan: the decoder warns of the odd progression and reads on.
std::string progressiveJpegWithRepeatedScans(int extra, int& scans) {
    const gfx::Image picture = gfxtest::gradient(16, 16);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const gfx::Color c = picture.colorAt(x, y);
            for (const double channel : {c.r, c.g, c.b}) rgb.push_back(static_cast<std::uint8_t>(channel * 255));
        }
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg needs the error handler in place before the compressor is created, since creation
    // can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates and grows this buffer itself. It belongs to the caller afterwards,
    // which is why it is copied into a string and then freed.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    // The count can be read only after the progression has been set up, as that call fills in the
    // scan script.
    scans = info.num_scans;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < 16; ++y) {
        // Rows are tightly packed, 48 bytes each: 16 pixels of three channels.
        JSAMPROW row = rgb.data() + y * 16 * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<const char*>(out), size);
    std::free(out);
    // The first scan: from its SOS marker to the next marker that is not a stuffed byte or a restart.
    const std::size_t first = jpeg.find("\xff\xda");
    std::size_t end = first + 2;
    while (end + 1 < jpeg.size()) {
        const auto next = static_cast<unsigned char>(jpeg[end + 1]);
        // Inside scan data a 0xff byte is followed by 0x00 when it is plain data and by 0xd0 to
        // 0xd7 when it is a restart marker. Any other follower begins the next segment and ends
        // the scan.
        if (static_cast<unsigned char>(jpeg[end]) == 0xff && next != 0x00 && !(next >= 0xd0 && next <= 0xd7)) break;
        ++end;
    }
    const std::string scan = jpeg.substr(first, end - first);
    std::string repeated;
    for (int i = 0; i < extra; ++i) repeated += scan;
    scans += extra;
    // The file's last two bytes are the end marker. They are dropped and written again after the
    // repeats, since a decoder stops reading there.
    return jpeg.substr(0, jpeg.size() - 2) + repeated + "\xff\xd9";
}

// A progressive JPEG may hold any number of scans over the whole picture: past a hundred it is
// refused, before the decoder spends minutes on it.
TEST(ImageCodecTest, AProgressiveJpegOfMoreThanAHundredScansIsRefused) {
    int scans = 0;
    // This first call serves only to learn how many scans an ordinary file has. The next two add
    // what is missing to reach exactly 100 and 101, so both sides of the limit are tested.
    progressiveJpegWithRepeatedScans(0, scans);
    const int ordinary = scans;
    const std::string atLimit = progressiveJpegWithRepeatedScans(100 - ordinary, scans);
    ASSERT_EQ(scans, 100);
    EXPECT_FALSE(Image::decode(atLimit).isNull());
    const std::string pastLimit = progressiveJpegWithRepeatedScans(101 - ordinary, scans);
    ASSERT_EQ(scans, 101);
    EXPECT_TRUE(Image::decode(pastLimit).isNull());
    EXPECT_TRUE(Image::decode(progressiveJpegWithRepeatedScans(5000, scans)).isNull());
}

TEST(ImageCodecTest, SniffsFormats) {
    struct Case {
        std::string bytes;
        Format format;
    };
    // "RIFF" alone does not make a WebP: the WAVE case starts the same way and differs only in the
    // name at byte 8. A cut-off PNG signature is not accepted either.
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), Format::Png},
        {"\xff\xd8\xff\xe0", Format::Jpeg},
        {"GIF89a", Format::Gif},
        {"GIF87a", Format::Gif},
        {std::string("RIFF\x10\x00\x00\x00WEBPVP8L", 16), Format::Webp},
        {std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 16), Format::Unknown},
        {"<html>", Format::Unknown},
        {"", Format::Unknown},
        {"\x89PN", Format::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(Image::sniffFormat(c.bytes), c.format) << c.bytes;
}

TEST(ImageCodecTest, DamagedBytesGiveNullImages) {
    const std::string png = gfxtest::asString(gfxtest::gradient(16, 16).pngData());
    const std::string jpeg = gfxtest::asString(gfxtest::gradient(16, 16).jpegData(0.8));
    const std::string gif = readFile(qvtest::fixturePath("graphics/three_frames.gif"));
    const std::string webp = gfxtest::encodeWebp(gfxtest::solidRGBA(8, 8, Color::red()), 8, 8);
    // The inputs fail at different depths: no known signature, a valid start cut short, a valid
    // start followed by junk, and a RIFF header declaring far more bytes than there are.
    const std::string damaged[] = {
        "",
        "not an image at all",
        png.substr(0, 40),
        png.substr(0, 8) + std::string(200, '\x42'),
        jpeg.substr(0, 30),
        std::string("\xff\xd8\xff", 3) + std::string(500, '\0'),
        gif.substr(0, 20),
        readFile(qvtest::fixturePath("graphics/not_a_gif.gif")),
        webp.substr(0, 20),
        "RIFF\xff\xff\xff\x7fWEBPVP8L",
    };
    for (const auto& bytes : damaged) {
        EXPECT_TRUE(Image::decode(bytes).isNull()) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(Image::fromFile(qvtest::appHome() / "missing.png").isNull());
    // Encoding a null image gives empty bytes, so a caller can tell it from a real file by size.
    EXPECT_TRUE(Image().pngData().empty());
    EXPECT_TRUE(Image().jpegData(0.5).empty());
}

TEST(ImageCodecTest, GifFramesAreCompositedWithTheirDelays) {
    const Image gif = Image::fromFile(qvtest::fixturePath("graphics/three_frames.gif"));
    ASSERT_FALSE(gif.isNull());
    ASSERT_TRUE(gif.isAnimated());
    ASSERT_EQ(gif.frames().size(), 3u);
    EXPECT_EQ(gif.size(), (gfx::Size{4, 4}));
    const std::vector<double> delays = gif.frameDelays();
    // Stops the test here if the count is wrong, because the lines below index the vector
    // directly.
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_DOUBLE_EQ(delays[0], 0.10);
    EXPECT_DOUBLE_EQ(delays[1], 0.25);
    EXPECT_DOUBLE_EQ(delays[2], 0.10);  // a zero delay plays as a tenth of a second
    EXPECT_DOUBLE_EQ(gif.duration(), 0.45);

    const auto& f = gif.frames();
    EXPECT_EQ(gif.colorAt(0, 0), Color::red());  // the picture itself is the first frame
    EXPECT_EQ(f[1].colorAt(2, 2), Color::red());   // transparent pixel shows the frame below
    EXPECT_EQ(f[1].colorAt(3, 3), Color::blue());
    EXPECT_EQ(f[1].colorAt(0, 0), Color::red());
    // Frame 2 is disposed to the background: its patch is cleared before frame 3.
    EXPECT_EQ(f[2].colorAt(3, 3), Color::clear());
    EXPECT_EQ(f[2].colorAt(0, 0), Color::green());
    EXPECT_EQ(f[2].colorAt(1, 1), Color::red());
}

TEST(ImageCodecTest, WebpStillAndAnimatedDecode) {
    const Image still = Image::decode(gfxtest::encodeWebp(gfxtest::solidRGBA(6, 3, Color::rgb255(10, 200, 30, 0.5)), 6, 3));
    ASSERT_FALSE(still.isNull());
    EXPECT_FALSE(still.isAnimated());
    EXPECT_EQ(still.pixelWidth(), 6);
    EXPECT_EQ(still.pixelHeight(), 3);
    const Color c = still.colorAt(5, 2);
    // The WebP itself is lossless. The tolerance covers premultiplying at half alpha: 200 is
    // stored as 100 and comes back as 199.
    EXPECT_NEAR(c.red255(), 10, 2);
    EXPECT_NEAR(c.green255(), 200, 2);
    EXPECT_NEAR(c.alpha255(), 128, 1);

    // Durations go in as milliseconds and come out of frameDelays() as seconds, so 80 becomes
    // 0.08.
    const std::string animated = gfxtest::animatedWebp(5, 4, {{Color::red(), 80}, {Color::blue(), 120}, {Color::green(), 200}});
    ASSERT_EQ(Image::sniffFormat(animated), Format::Webp);
    const Image movie = Image::decode(animated, 2);
    ASSERT_TRUE(movie.isAnimated());
    ASSERT_EQ(movie.frames().size(), 3u);
    // The scale applies to the animation and to its frames alike: 5 x 4 pixels at scale 2 are 2.5
    // x 2 points.
    EXPECT_EQ(movie.size(), (gfx::Size{2.5, 2}));
    EXPECT_EQ(movie.frames()[2].scale(), 2);
    const std::vector<double> delays = movie.frameDelays();
    EXPECT_NEAR(delays[0], 0.08, 1e-9);
    EXPECT_NEAR(delays[1], 0.12, 1e-9);
    EXPECT_NEAR(delays[2], 0.2, 1e-9);
    EXPECT_EQ(movie.frames()[0].colorAt(1, 1), Color::red());
    EXPECT_EQ(movie.frames()[1].colorAt(4, 3), Color::blue());
    EXPECT_EQ(movie.frames()[2].colorAt(0, 0), Color::green());
}

// Frames of the longest duration a WebP can state carry the decoder's running end time past the
// int range: the animation still decodes, each delay positive and no longer than its frame.
TEST(ImageCodecTest, WebpFrameEndTimesPastTheIntRangeKeepPositiveDelays) {
    constexpr int kLongestDurationMs = 0xFFFFFF;
    // At 16,777,215 ms each, 128 frames end at 2,147,483,520, just inside a 32-bit int, and the
    // 129th goes past it. With 200 frames a good part of the animation lies beyond that point.
    const std::vector<gfxtest::WebpFrame> frames(200, {Color::red(), kLongestDurationMs});
    const std::string animated = gfxtest::animatedWebp(1, 1, frames);
    const Image movie = Image::decode(animated);
    ASSERT_TRUE(movie.isAnimated());
    ASSERT_EQ(movie.frames().size(), 200u);
    const std::vector<double> delays = movie.frameDelays();
    EXPECT_NEAR(delays.front(), kLongestDurationMs / 1000.0, 1e-9);
    for (const double delay : delays) {
        EXPECT_GT(delay, 0);
        // A delay computed from an end time that wrapped round would be negative or far too long,
        // and the two bounds catch both.
        EXPECT_LE(delay, kLongestDurationMs / 1000.0);
    }
}

TEST(ImageCodecTest, FileScaleComesFromTheName) {
    const auto path = qvtest::appHome() / "badge@3x.png";
    ASSERT_TRUE(gfxtest::gradient(9, 6).writePng(path));
    const Image image = Image::fromFile(path);
    // The "@3x" in the name turns 9 x 6 pixels into 3 x 2 points. A scale passed by the caller
    // wins over the name, as the last check shows with 1.
    EXPECT_EQ(image.scale(), 3);
    EXPECT_EQ(image.size(), (gfx::Size{3, 2}));
    EXPECT_EQ(Image::fromFile(path, 1).size(), (gfx::Size{9, 6}));
}

// Small files that declare pictures far larger than they are: each gives a null picture
// without allocating what it declares.
TEST(ImageCodecTest, HugeDeclaredPicturesAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The limit is 2^24 pixels, as in 4096 x 4096. 4097 x 4096 is 4096 pixels more, while 20000 x
    // 20000 would need 1.6 GB at four bytes a pixel.
    const Case cases[] = {
        {"GIF frame of 20000 x 20000 on a 1 x 1 screen", readFile(qvtest::fixturePath("graphics/huge_frame.gif"))},
        {"GIF frame wider than its screen", readFile(qvtest::fixturePath("graphics/wide_frame.gif"))},
        {"GIF screen of 30000 x 30000", readFile(qvtest::fixturePath("graphics/huge_screen.gif"))},
        {"GIF screen of 4096 x 4096 (the limit) holding no frame", std::string("GIF89a\x00\x10\x00\x10\x00\x00\x00\x3b", 14)},
        {"PNG of 20000 x 20000", readFile(qvtest::fixturePath("graphics/huge.png"))},
        {"WebP of 16384 x 16384", readFile(qvtest::fixturePath("graphics/huge.webp"))},
        {"JPEG of 20000 x 20000", jpegDeclaring(20000, 20000)},
        {"JPEG of 4097 x 4096, just past the limit", jpegDeclaring(4097, 4096)},
    };
    for (const auto& c : cases) {
        // An empty input would also decode to a null image and pass for the wrong reason, for
        // example when a fixture is not found or no frame header was there to patch.
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        const qvtest::AllocationMeter meter;
        EXPECT_TRUE(Image::decode(c.bytes).isNull()) << c.name;
        // The null check above runs in any case, while the memory check is made only where the
        // meter works.
        if (qvtest::AllocationMeter::available()) {
            EXPECT_LT(meter.totalBytes(), 4u << 20) << c.name;
        }
    }
}

// What a GIF decoder holds at once (the frames kept, the screen-sized canvas, the pixels saved
// under a frame that restores what it covered) stays within the pixels of one picture, 2^24
// (64 MiB): an animation stops at the frame that would pass it.
TEST(ImageCodecTest, AGifHoldsNoMoreThanOnePictureWhileDecoding) {
    struct Case {
        const char* file;
        std::size_t frames;
    };
    const Case cases[] = {
        {"many_frames.gif", 4},             // four frames of 2048 x 2048 fill the limit
        {"many_restoring_frames.gif", 3},   // the fourth's saved pixel is one past it
        {"dot_on_big_screen.gif", 1},       // a 4096 x 4096 screen is the limit itself
        {"dots_restoring_on_big_screen.gif", 1},
    };
    // 2^24 pixels of four bytes each are 64 MiB. The check below allows 1 MiB more for the
    // decoder's small allocations.
    constexpr std::size_t kOnePicture = std::size_t{64} << 20;
    for (const auto& c : cases) {
        const auto bytes = readFile(qvtest::fixturePath(std::string("graphics/") + c.file));
        const qvtest::AllocationMeter meter;
        const Image gif = Image::decode(bytes);
        if (qvtest::AllocationMeter::available()) {
            EXPECT_LT(meter.totalBytes(), kOnePicture + (1u << 20)) << c.file;
        }
        ASSERT_FALSE(gif.isNull()) << c.file;
        // A still picture may report no frames, and it counts as one here.
        EXPECT_EQ(std::max<std::size_t>(1, gif.frames().size()), c.frames) << c.file;
        EXPECT_EQ(gif.colorAt(0, 0), Color::red()) << c.file;
    }
    const Image many = Image::fromFile(qvtest::fixturePath("graphics/many_frames.gif"));
    ASSERT_EQ(many.frames().size(), 4u);
    // The last frame that was kept must still be composited in full, so stopping at the limit must
    // not damage what came before it.
    EXPECT_EQ(many.frames()[3].colorAt(3, 3), Color::red());
    EXPECT_EQ(many.frames()[3].colorAt(1, 1), Color::green());
    const Image restoring = Image::fromFile(qvtest::fixturePath("graphics/many_restoring_frames.gif"));
    ASSERT_EQ(restoring.frames().size(), 3u);
    EXPECT_EQ(restoring.frames()[2].colorAt(2, 2), Color::blue());
    EXPECT_EQ(restoring.frames()[2].colorAt(1, 1), Color::clear()) << "the frame before was restored away";
}
