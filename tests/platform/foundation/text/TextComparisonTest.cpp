/*
 * Checks matching that ignores case, or case and accents, and the spelling of Chinese text in
 * pinyin. Without options containsFolded ignores both, while hasPrefixFolded ignores case only. An
 * empty search text does not match.
 */
#include "platform/foundation/text/Pinyin.h"
#include "platform/foundation/text/TextComparison.h"
#include "platform/foundation/text/Unicode.h"
#include "tests/support/TestEnvironment.h"

TEST(TextComparisonTest, ContainsIgnoringCaseAndDiacritics) {
    struct Case {
        const char* text;
        const char* part;
        bool expected;
    };
    // Folding can change a text's length: "ß" becomes "ss", so "Straße" holds "STRASSE". An "e"
    // followed by a combining accent matches the single character "É", but the full-width "Ｅ" does
    // not match "e". An ill-formed byte does not keep the text after it from matching.
    const Case cases[] = {
        {"Café Müller", "cafe", true},   {"CAFÉ", "é", true},       {"Straße", "STRASSE", true},
        {"北京国安", "国安", true},       {"Ｅ", "e", false},        {"abc", "abd", false},
        {"abc", "", false},              {"", "a", false},          {"cafe\xcc\x81", "CAFÉ", true},
        {"\xff" "abc", "ABC", true},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::containsFolded(c.text, c.part), c.expected) << c.text << " / " << c.part;
}

TEST(TextComparisonTest, CaseOnlyKeepsAccentsApart) {
    EXPECT_FALSE(fnd::containsFolded("café", "cafe", fnd::kIgnoreCase));
    EXPECT_TRUE(fnd::containsFolded("CAFÉ", "café", fnd::kIgnoreCase));
    EXPECT_TRUE(fnd::hasPrefixFolded("Ecole", "e"));
    EXPECT_FALSE(fnd::hasPrefixFolded("École", "e"));  // "É" is not "E" followed by more
    EXPECT_TRUE(fnd::hasPrefixFolded("École", "e", fnd::kIgnoreCaseAndDiacritics));
    EXPECT_TRUE(fnd::hasPrefixFolded("Bei Jing", "bei"));
    EXPECT_FALSE(fnd::hasPrefixFolded("Bei Jing", "jing"));
    EXPECT_FALSE(fnd::hasPrefixFolded("abc", ""));
    EXPECT_TRUE(fnd::equalsFolded("ABC", "abc"));
    EXPECT_FALSE(fnd::equalsFolded("ABC", "abd"));
    EXPECT_EQ(fnd::foldedText("ÉCOLE", fnd::kIgnoreCaseAndDiacritics), "ecole");
}

TEST(TextComparisonTest, PinyinWithoutTones) {
    // Syllables are parted by a space, and Latin letters lose their accents but keep their case.
    const std::pair<const char*, const char*> cases[] = {
        {"北京", "bei jing"}, {"上海", "shang hai"}, {"Café", "Cafe"}, {"", ""},
    };
    for (const auto& [text, spelled] : cases) EXPECT_EQ(fnd::pinyin(text), spelled) << text;
    EXPECT_EQ(fnd::capitalized(fnd::pinyin("北京")), "Bei Jing");

    // The initial is an upper-case letter, or empty when the text does not begin with one: the
    // leading space in " 北京" is not skipped.
    const std::pair<const char*, const char*> initials[] = {
        {"北京", "B"}, {"上海", "S"}, {"apple", "A"}, {"123", ""}, {"", ""}, {" 北京", ""},
    };
    for (const auto& [text, initial] : initials) EXPECT_EQ(fnd::pinyinInitial(text), initial) << text;
}
