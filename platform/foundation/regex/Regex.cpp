/*
 * Runs ICU regular expressions for callers that hold UTF-8. compile builds a shared Impl that is
 * not changed afterwards, and each operation makes its own matcher from it, so no match state is
 * carried between calls. Matching reads the UTF-8 bytes in place through a UText, while replaceAll
 * works on UTF-16 copies because it returns text and no offsets. Errors collect in one UErrorCode
 * per operation, which report turns into a RegexStatus at the end.
 */
#include "platform/foundation/regex/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace fnd {

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
    int timeLimit = 0;
};

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// A UText opened with a null first argument is allocated by ICU, so it has to go back through
// utext_close, not delete.
struct UTextClose {
    void operator()(UText* text) const { utext_close(text); }
};
using UTextPtr = std::unique_ptr<UText, UTextClose>;

// U_SUCCESS also accepts ICU's warning codes, so a warning counts as ok.
RegexStatus statusOf(UErrorCode code) {
    if (U_SUCCESS(code)) return RegexStatus::ok;
    return code == U_REGEX_TIME_OUT ? RegexStatus::timedOut : RegexStatus::failed;
}

void report(RegexStatus* out, UErrorCode code) {
    if (out) *out = statusOf(code);
}

// A matcher over UTF-8 text, whose native indexes are byte offsets. The text must outlive it.
class Utf8Matcher {
public:
    // input_ is declared before matcher_, so it is opened first and closed last, after the matcher
    // that reads it. If opening fails, the failed status makes pattern.matcher return null;
    // callers must check the status before they use the matcher.
    Utf8Matcher(const icu::RegexPattern& pattern, int timeLimit, std::string_view text, UErrorCode& status)
        : input_(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status)),
          matcher_(pattern.matcher(status)) {
        if (U_FAILURE(status)) return;
        matcher_->reset(input_.get());
        // ICU rejects a negative limit as an illegal argument; here it means no limit, as 0 does.
        if (timeLimit > 0) matcher_->setTimeLimit(timeLimit, status);
    }

    icu::RegexMatcher& operator*() const { return *matcher_; }
    icu::RegexMatcher* operator->() const { return matcher_.get(); }

private:
    UTextPtr input_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

// Call this only after a successful find, with the same text the matcher reads, since the
// matcher's offsets are used to cut it.
RegexMatch currentMatch(const icu::RegexMatcher& matcher, std::string_view text) {
    RegexMatch match;
    const int32_t groups = matcher.groupCount();
    // groupCount leaves out group 0, the whole match, hence one more.
    match.groups.resize(static_cast<std::size_t>(groups) + 1);
    for (int32_t group = 0; group <= groups; ++group) {
        UErrorCode status = U_ZERO_ERROR;
        const int64_t begin = matcher.start64(group, status);
        const int64_t end = matcher.end64(group, status);
        // A group that took no part has a start of -1 and keeps its default entry, so later groups
        // stay at their own index: "(a)|(b)" on "b" leaves group 1 unmatched and gives group 2 the
        // range 0 to 1. An empty group has begin equal to end and still counts as matched.
        if (U_FAILURE(status) || begin < 0 || end < begin) continue;
        RegexGroup& out = match.groups[static_cast<std::size_t>(group)];
        out.matched = true;
        out.begin = static_cast<std::size_t>(begin);
        out.end = static_cast<std::size_t>(end);
        out.text = std::string(text.substr(out.begin, out.end - out.begin));
    }
    return match;
}

}  // namespace

const std::string& RegexMatch::text(std::size_t group) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string empty;
    return group < groups.size() ? groups[group].text : empty;
}

std::optional<Regex> Regex::compile(std::string_view pattern, const RegexOptions& options, std::string* error) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const uint32_t flags = options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    auto impl = std::make_shared<Impl>();
    impl->pattern.reset(icu::RegexPattern::compile(unicode(pattern), flags, where, status));
    impl->timeLimit = options.timeLimitMilliseconds;
    if (U_FAILURE(status) || !impl->pattern) {
        // The offset is ICU's position in the converted pattern, not a UTF-8 byte offset.
        if (error) *error = std::string(u_errorName(status)) + " at offset " + std::to_string(where.offset);
        return std::nullopt;
    }
    return Regex(std::move(impl));
}

std::size_t Regex::captureGroupCount() const {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(status));
    // 0 stands both for a pattern without capture groups and for a matcher that could not be made.
    return U_SUCCESS(status) ? static_cast<std::size_t>(matcher->groupCount()) : 0;
}

bool Regex::matchesWhole(std::string_view text, RegexStatus* status) const {
    UErrorCode code = U_ZERO_ERROR;
    const Utf8Matcher matcher(*impl_->pattern, impl_->timeLimit, text, code);
    // The status is tested first because the matcher may be null after a failure.
    const bool matched = U_SUCCESS(code) && matcher->matches(code);
    report(status, code);
    return matched && U_SUCCESS(code);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text, RegexStatus* status) const {
    UErrorCode code = U_ZERO_ERROR;
    const Utf8Matcher matcher(*impl_->pattern, impl_->timeLimit, text, code);
    const bool found = U_SUCCESS(code) && matcher->find(code);
    report(status, code);
    if (!found || U_FAILURE(code)) return std::nullopt;
    return currentMatch(*matcher, text);
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text, RegexStatus* status) const {
    std::vector<RegexMatch> matches;
    UErrorCode code = U_ZERO_ERROR;
    // Each find goes on where the last match ended, and ICU steps forward after an empty match, so
    // the loop ends: "a*" on "baa" gives "" at 0, "aa" at 1 to 3 and "" at 3.
    const Utf8Matcher matcher(*impl_->pattern, impl_->timeLimit, text, code);
    while (U_SUCCESS(code) && matcher->find(code) && U_SUCCESS(code)) matches.push_back(currentMatch(*matcher, text));
    report(status, code);
    return matches;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacementTemplate, RegexStatus* status) const {
    UErrorCode code = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so it must be declared before the
    // matcher and stay unchanged.
    const icu::UnicodeString input = unicode(text);
    const icu::UnicodeString replacement = unicode(replacementTemplate);
    const std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(input, code));
    if (U_SUCCESS(code) && impl_->timeLimit > 0) matcher->setTimeLimit(impl_->timeLimit, code);
    // ICU's own replaceAll drops a time-out on the floor; step through the matches to see it.
    icu::UnicodeString result;
    while (U_SUCCESS(code) && matcher->find(code) && U_SUCCESS(code)) {
        // Adds the text since the previous match, then the filled-in template. For "a1b" with
        // "([0-9])" and "<$1>" this gives "a<1>", and appendTail adds the "b".
        matcher->appendReplacement(result, replacement, code);
    }
    if (U_SUCCESS(code)) matcher->appendTail(result);
    report(status, code);
    // The partly built result is discarded here, so callers never see half a replacement.
    if (U_FAILURE(code)) return std::string(text);
    std::string out;
    result.toUTF8String(out);
    return out;
}

// Compiles the pattern on each call; code that uses one pattern repeatedly should keep a Regex. A
// match that times out or fails also gives false, with no status to tell it apart.
bool regexMatchesWhole(std::string_view text, std::string_view pattern, const RegexOptions& options) {
    const auto regex = Regex::compile(pattern, options);
    return regex && regex->matchesWhole(text);
}

std::string regexReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacementTemplate,
                            const RegexOptions& options) {
    const auto regex = Regex::compile(pattern, options);
    return regex ? regex->replaceAll(text, replacementTemplate) : std::string(text);
}

}  // namespace fnd
