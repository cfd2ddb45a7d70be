/*
 * Exercises fnd::Regex and the free helpers regexMatchesWhole and regexReplaceAll. A pattern is
 * compiled once and then used for whole-text matches, searches and replacement; the helpers take
 * the pattern as text and treat an invalid one as no match or no change. Offsets in results count
 * UTF-8 bytes, while quantifiers count characters. Running out of time is told apart from a plain
 * mismatch only through the RegexStatus argument.
 */
#include "platform/foundation/regex/Regex.h"
#include "tests/support/TestEnvironment.h"

using fnd::Regex;
using fnd::RegexOptions;
using fnd::RegexStatus;

TEST(RegexTest, InvalidPatternsFailCleanly) {
    // Among the faults are a reversed range in a{2,1}, a star with nothing to repeat, a lone
    // backslash and an unclosed class after an inline flag.
    for (const char* pattern : {"(", "[a-", "a{2,1}", "*a", "(?<name", "\\", ".*?(?i)[.*?"}) {
        std::string error;
        EXPECT_FALSE(Regex::compile(pattern, {}, &error)) << pattern;
        EXPECT_FALSE(error.empty()) << pattern;
        EXPECT_FALSE(fnd::regexMatchesWhole("anything", pattern)) << pattern;
        // With a pattern that does not compile, the text comes back unchanged.
        EXPECT_EQ(fnd::regexReplaceAll("a(b", pattern, "x"), "a(b") << pattern;
    }
    EXPECT_TRUE(Regex::compile("a(b)c(d)?"));
    // The count leaves out the whole match and includes the optional group.
    EXPECT_EQ(Regex::compile("a(b)c(d)?")->captureGroupCount(), 2u);
}

TEST(RegexTest, WholeTextMatching) {
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    };
    // The long Chinese text has thirteen characters, one above the limit of 12. In the BJ case
    // (?i) takes effect from its place in the pattern onward, so BJ matches bj.
    const Case cases[] = {
        {"^.{4,12}$", "abcd", true},
        {"^.{4,12}$", "中文名字", true},  // four characters, twelve bytes
        {"^.{4,12}$", "abc", false},
        {"^.{4,12}$", "一二三四五六七八九十一二三", false},
        {"^[A-Za-z]+$", "Beijing", true},
        {"^[A-Za-z]+$", "Bei jing", false},
        {"abc", "xabcx", false},  // a part is not the whole
        {".*?(?i)BJ.*?", "北京bj站", true},
        {"\\d+", "123", true},
        {"\\d+", "", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::regexMatchesWhole(c.text, c.pattern), c.expected) << c.pattern << " / " << c.text;
    }
    EXPECT_TRUE(fnd::regexMatchesWhole("ABC", "abc", {.caseInsensitive = true}));
    EXPECT_FALSE(fnd::regexMatchesWhole("ABC", "abc"));
    // Ill-formed input bytes are no match for a plain letter, and no crash.
    EXPECT_FALSE(fnd::regexMatchesWhole("a\xff", "[a-z]+"));
}

TEST(RegexTest, FirstMatchWithCapturesAndByteRanges) {
    const auto regex = Regex::compile("(\\d+)-(\\d+)(:\\d+)?");
    ASSERT_TRUE(regex);
    const auto match = regex->firstMatch("比分 3-12 结束, 4-5");
    ASSERT_TRUE(match);
    // Group 0 is the whole match, followed by the three captures, present even when a capture took
    // no part.
    ASSERT_EQ(match->groups.size(), 4u);
    EXPECT_EQ(match->text(), "3-12");
    EXPECT_EQ(match->groups[0].begin, 7u);  // "比分 " is 7 bytes
    EXPECT_EQ(match->groups[0].end, 11u);
    EXPECT_EQ(match->text(1), "3");
    EXPECT_EQ(match->text(2), "12");
    // The match starts at byte 7, and "3-" takes two more bytes, so the second number starts at 9.
    EXPECT_EQ(match->groups[2].begin, 9u);
    EXPECT_FALSE(match->groups[3].matched);
    // An unmatched group and an index past the last group both read as empty text; only the
    // matched flag tells an unmatched group from one that captured nothing.
    EXPECT_EQ(match->text(3), "");
    EXPECT_EQ(match->text(9), "");
    EXPECT_FALSE(regex->firstMatch("no digits"));

    const auto alternative = Regex::compile("(a)|(b)")->firstMatch("xb");
    ASSERT_TRUE(alternative);
    EXPECT_FALSE(alternative->groups[1].matched);
    EXPECT_EQ(alternative->text(2), "b");
}

TEST(RegexTest, AllMatches) {
    const auto numbers = Regex::compile("\\d+")->allMatches("1a22b333中4");
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers[1].text(), "22");
    EXPECT_EQ(numbers[2].groups[0].begin, 5u);
    // The Chinese character takes bytes 8 to 10, so the last digit is at 11.
    EXPECT_EQ(numbers[3].groups[0].begin, 11u);
    EXPECT_TRUE(Regex::compile("\\d+")->allMatches("none").empty());
    // Empty matches advance instead of looping: before a, before b and at the end.
    EXPECT_EQ(Regex::compile("x*")->allMatches("ab").size(), 3u);
}

TEST(RegexTest, ReplaceAllWithTemplates) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* expected;
    };
    // In the score case the greedy digit groups take in all of 102:99, so one VS replaces it. $1
    // inserts a capture, while an escaped dollar in a template gives a literal one, turning a$b
    // into a$$b.
    const Case cases[] = {
        {"(\\d)*(\\-|:)(\\d)*", "湖人 102:99 勇士", "VS", "湖人 VS 勇士"},
        {"<img[^>]*src=\"([^\"]+)\"[^>]*>", "<p><img class=\"a\" src=\"http://x.test/1.jpg\" /></p>",
         "<img data-src=\"$1\">", "<p><img data-src=\"http://x.test/1.jpg\"></p>"},
        {"(\\w+)@(\\w+)", "me@host you@there", "$2 at $1", "host at me there at you"},
        {"\\$", "a$b", "\\$\\$", "a$$b"},
        {"z", "abc", "y", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::regexReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.pattern;
    }
    EXPECT_EQ(fnd::regexReplaceAll("ABC abc", "abc", "x", {.caseInsensitive = true}), "x x");

    // A template naming a group the pattern lacks changes nothing and says so.
    RegexStatus status = RegexStatus::ok;
    EXPECT_EQ(Regex::compile("(a)")->replaceAll("abc", "$9", &status), "abc");
    EXPECT_EQ(status, RegexStatus::failed);
}

TEST(RegexTest, ATimeLimitStopsCatastrophicBacktracking) {
    // Nested quantifiers can split a run of 40 letters in 2^39 ways, and without a final b a
    // backtracking matcher tries them before giving up.
    const auto regex = Regex::compile("(a+)+b", {.timeLimitMilliseconds = 20});
    ASSERT_TRUE(regex);
    const std::string text = std::string(40, 'a') + "c";

    RegexStatus status = RegexStatus::ok;
    EXPECT_FALSE(regex->matchesWhole(text, &status));
    EXPECT_EQ(status, RegexStatus::timedOut);
    // Reset before each call, so that a timeout left by the previous one can't satisfy the next
    // check.
    status = RegexStatus::ok;
    EXPECT_FALSE(regex->firstMatch(text, &status));
    EXPECT_EQ(status, RegexStatus::timedOut);
    status = RegexStatus::ok;
    EXPECT_TRUE(regex->allMatches(text, &status).empty());
    EXPECT_EQ(status, RegexStatus::timedOut);
    status = RegexStatus::ok;
    // A replacement that runs out of time returns the whole input, not a partly replaced text.
    EXPECT_EQ(regex->replaceAll(text, "x", &status), text);
    EXPECT_EQ(status, RegexStatus::timedOut);

    // The same pattern with the limit still matches ordinary text.
    EXPECT_TRUE(regex->matchesWhole("aaab", &status));
    // The status still held timedOut from the replacement above, so a successful call must write
    // ok itself.
    EXPECT_EQ(status, RegexStatus::ok);
}
