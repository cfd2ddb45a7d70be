#pragma once

// Pictures made in code for the graphics tests: patterns and WebP files encoded with libwebp at
// test time (no WebP tool is installed to make committed fixtures).

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfxtest {

// A picture whose pixel (x, y) is rgb(x * 16, y * 16, 200) at the given alpha.
inline gfx::Image gradient(int width, int height, int alpha = 255, double scale = 1) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(gfx::Color::rgb255(x * 16, y * 16, 200, alpha / 255.0).premultipliedARGB());
        }
    }
    return gfx::Image::fromPixels(width, height, std::move(pixels), scale);
}

inline void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

inline std::string chunk(const std::string& tag, const std::string& payload) {
    std::string out = tag;
    putLE(out, static_cast<std::uint32_t>(payload.size()), 4);
    out += payload;
    if (payload.size() % 2) out.push_back('\0');
    return out;
}

// A lossless WebP of straight RGBA bytes.
inline std::string encodeWebp(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

inline std::vector<std::uint8_t> solidRGBA(int width, int height, gfx::Color c) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.red255()), static_cast<std::uint8_t>(c.green255()),
                                 static_cast<std::uint8_t>(c.blue255()), static_cast<std::uint8_t>(c.alpha255())});
    }
    return rgba;
}

struct WebpFrame {
    gfx::Color color;
    int durationMs = 100;
};

// An animated WebP of solid frames covering the whole canvas, assembled chunk by chunk.
inline std::string animatedWebp(int width, int height, const std::vector<WebpFrame>& frames) {
    std::string vp8x;
    vp8x.push_back(static_cast<char>(0x02 | 0x10));  // animation, alpha
    putLE(vp8x, 0, 3);
    putLE(vp8x, static_cast<std::uint32_t>(width - 1), 3);
    putLE(vp8x, static_cast<std::uint32_t>(height - 1), 3);
    std::string anim;
    putLE(anim, 0, 4);  // background colour
    putLE(anim, 0, 2);  // loop forever
    std::string body = "WEBP" + chunk("VP8X", vp8x) + chunk("ANIM", anim);
    for (const auto& frame : frames) {
        const std::string still = encodeWebp(solidRGBA(width, height, frame.color), width, height);
        std::string payload;
        putLE(payload, 0, 3);
        putLE(payload, 0, 3);
        putLE(payload, static_cast<std::uint32_t>(width - 1), 3);
        putLE(payload, static_cast<std::uint32_t>(height - 1), 3);
        putLE(payload, static_cast<std::uint32_t>(frame.durationMs), 3);
        payload.push_back(0x02);  // no blending, no disposal
        payload += still.substr(12);  // the VP8L chunk of the still file
        body += chunk("ANMF", payload);
    }
    std::string file = "RIFF";
    putLE(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

inline std::string asString(const gfx::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace gfxtest
