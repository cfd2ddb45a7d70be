/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, adding the options and
 * the input checks around them. Encoding makes one padded line, then strips the padding or breaks
 * the line as asked. Decoding first brings the text into canonical form or rejects it, according
 * to the mode, and all modes end in decodeCanonical(), which relies on that form.
 */
#include "platform/foundation/crypto/Base64.h"

#include "platform/foundation/crypto/CryptoLibrary.h"

#include <algorithm>

namespace fnd {

namespace {

// OpenSSL takes int lengths: work in slices that keep whole groups (3 bytes in, 4 characters out).
constexpr std::size_t kSliceBytes = 3u << 20;
// Both sizes describe the same slice: 3 MiB of bytes become 4 MiB of characters. As each full
// slice holds whole groups, padding can occur only in the last one and the pieces join without a
// seam.
constexpr std::size_t kSliceChars = 4u << 20;

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string encodeOneLine(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += kSliceBytes) {
        const std::string_view slice = bytes.substr(start, kSliceBytes);
        // Each started group of 3 bytes takes 4 characters, so 4 bytes give (4 + 2) / 3 * 4 = 8.
        // The extra one is for the terminating NUL that EVP_EncodeBlock writes; it is not counted
        // in the result and so not appended.
        std::string chunk((slice.size() + 2) / 3 * 4 + 1, '\0');
        const int written = crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()),
                                                     reinterpret_cast<const unsigned char*>(slice.data()),
                                                     static_cast<int>(slice.size()));
        out.append(chunk.data(), static_cast<std::size_t>(written > 0 ? written : 0));
    }
    return out;
}

// Decodes a text of alphabet characters and final "=" padding whose length is a multiple of 4.
std::string decodeCanonical(std::string_view text) {
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t start = 0; start < text.size(); start += kSliceChars) {
        const std::string_view slice = text.substr(start, kSliceChars);
        std::string chunk(slice.size() / 4 * 3 + 1, '\0');
        const int written = crypto().EVP_DecodeBlock(reinterpret_cast<unsigned char*>(chunk.data()),
                                                     reinterpret_cast<const unsigned char*>(slice.data()),
                                                     static_cast<int>(slice.size()));
        if (written < 0) return {};
        // Padding is still included here: "QQ==" yields 3 bytes, and the erase after the loop
        // removes 2 of them, leaving "A".
        out.append(chunk.data(), static_cast<std::size_t>(written));
    }
    // OpenSSL counts the padding as zero bytes.
    out.erase(out.size() - std::min(padding, out.size()));
    return out;
}

// At most two final "=" are set aside, so a third one is checked as data and fails, as in "A===".
// An empty text passes and decodes to no bytes.
bool isCanonical(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    std::size_t data = text.size();
    while (data > 0 && text.size() - data < 2 && text[data - 1] == '=') --data;
    for (std::size_t i = 0; i < data; ++i) {
        if (!isAlphabet(text[i])) return false;
    }
    return true;
}

std::string withoutWhitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!isWhitespace(c)) out.push_back(c);
    }
    return out;
}

std::string decodeIgnoringUnknown(std::string_view text) {
    std::string letters;
    letters.reserve(text.size());
    for (const char c : text) {
        if (isAlphabet(c)) letters.push_back(c);
    }
    // A last group of one character holds no whole byte; two or three are padded out.
    if (letters.size() % 4 == 1) letters.pop_back();
    // Six letters get two "=" and seven get one.
    if (letters.size() % 4 != 0) letters.append(4 - letters.size() % 4, '=');
    return decodeCanonical(letters);
}

// Breaks go between lines, not after the last: 130 characters at length 64 give lines of 64, 64
// and 2 with two breaks. `lineLength` must not be 0, since it is a divisor and the loop's step;
// base64Encode() returns earlier in that case.
std::string breakLines(const std::string& text, std::size_t lineLength, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size() + text.size() / lineLength * lineBreak.size());
    for (std::size_t start = 0; start < text.size(); start += lineLength) {
        if (start > 0) out.append(lineBreak);
        out.append(text, start, lineLength);
    }
    return out;
}

}  // namespace

std::string base64Encode(std::string_view bytes, const Base64Encoding& options) {
    std::string text = encodeOneLine(bytes);
    if (!options.padding) {
        while (!text.empty() && text.back() == '=') text.pop_back();
    }
    if (options.lineLength == 0) return text;
    return breakLines(text, options.lineLength, options.lineBreak);
}

std::optional<std::string> base64Decode(std::string_view text, Base64Decoding mode) {
    switch (mode) {
        case Base64Decoding::ignoreUnknown:
            return decodeIgnoringUnknown(text);
        case Base64Decoding::ignoreWhitespace: {
            const std::string compact = withoutWhitespace(text);
            if (!isCanonical(compact)) return std::nullopt;
            return decodeCanonical(compact);
        }
        case Base64Decoding::strict:
            break;
    }
    if (!isCanonical(text)) return std::nullopt;
    return decodeCanonical(text);
}

}  // namespace fnd
