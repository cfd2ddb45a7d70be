/*
 * Converts between UTF-8 and other encodings with ICU, going through UTF-16 in both directions.
 * encodeText checks its input first, because the step to UTF-16 would quietly replace ill-formed
 * bytes; gb18030Length skips that check so that such bytes are counted. Each call opens its own
 * converter, so no state is shared.
 */
#include "platform/foundation/text/TextEncoding.h"

#include "platform/foundation/text/Unicode.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <memory>

namespace fnd {

namespace {

// Lets unique_ptr close the converter on every return path.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops on any unmappable or illegal sequence instead of substituting.
Converter openStrictConverter(std::string_view encoding) {
    UErrorCode status = U_ZERO_ERROR;
    // ucnv_open needs a NUL-terminated name, which a view does not promise.
    Converter converter(ucnv_open(std::string(encoding).c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    // ICU calls do nothing once `status` holds a failure, so one check after both is enough.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

icu::UnicodeString icuTextOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::optional<std::string> fromUnicode(const icu::UnicodeString& text, std::string_view encoding) {
    const Converter converter = openStrictConverter(encoding);
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A first pass without a buffer only measures. Overflow is its normal outcome: "中" in GBK
    // reports 2 bytes needed.
    const int32_t needed = text.extract(nullptr, 0, converter.get(), status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(needed), '\0');
    // The overflow must be cleared or the second extract would return at once.
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    // The buffer has no room for a closing NUL, which ICU reports as a warning.
    text.extract(out.data(), needed, converter.get(), status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> encodeText(std::string_view utf8, std::string_view encoding) {
    if (!isValidUtf8(utf8)) return std::nullopt;
    return fromUnicode(icuTextOf(utf8), encoding);
}

std::optional<std::string> decodeText(std::string_view bytes, std::string_view encoding) {
    const Converter converter = openStrictConverter(encoding);
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(), status);
    // The stop callback leaves its failure in `status`, so text decoded up to a bad sequence is
    // not returned.
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::size_t gb18030Length(std::string_view utf8) {
    // "a中" gives 1 + 2 = 3; a failed conversion gives 0.
    return fromUnicode(icuTextOf(utf8), kGb18030).value_or(std::string()).size();
}

}  // namespace fnd
