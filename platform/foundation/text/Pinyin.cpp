/*
 * Spells text in Latin letters through one ICU transliterator shared by all callers and built on
 * first use. The text is converted to UTF-16, rewritten in place under the lock and converted
 * back. pinyinInitial spells the whole text and then looks only at its first byte.
 */
#include "platform/foundation/text/Pinyin.h"

#include "platform/foundation/Log.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace fnd {

namespace {

// Building the Han-to-Latin rules takes tens of milliseconds: build them once, use them under a lock.
class PinyinTransliterator {
public:
    static PinyinTransliterator& shared() {
        static PinyinTransliterator instance;
        return instance;
    }

    std::string apply(std::string_view text) {
        icu::UnicodeString value =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        {
            const std::lock_guard lock(mutex_);
            // Without a transliterator the text passes through unspelled.
            if (transliterator_) transliterator_->transliterate(value);
        }
        std::string out;
        value.toUTF8String(out);
        return out;
    }

private:
    PinyinTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        // The stages run in this order: the first writes tone marks, the second strips them, so
        // "北" becomes "běi" and then "bei".
        transliterator_.reset(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            transliterator_.reset();
            log("pinyin: the Han-Latin transliterator is not available");
        }
    }

    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> transliterator_;
};

}  // namespace

std::string pinyin(std::string_view text) { return PinyinTransliterator::shared().apply(text); }

std::string pinyinInitial(std::string_view text) {
    const std::string spelled = pinyin(text);
    // The cast matters: isalpha is undefined for a negative char, which a byte of 0x80 or more can
    // be.
    if (spelled.empty() || !std::isalpha(static_cast<unsigned char>(spelled.front()))) return "";
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(spelled.front()))));
}

}  // namespace fnd
