/*
 * Checks how a text-live entry is built from JSON: which value types each field accepts, how the
 * short time and show type are derived, how a guess packed as text is unpacked, and how much text
 * an entry may keep. Most cases feed a small JSON object through entryFrom() and read the fields
 * back. Derived values depend on several inputs at once, so their tables combine fields to show
 * which one wins.
 */
#include "coins/GuessElement.h"
#include "match/LiveTextElement.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/Unicode.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result unchecked, so the text must be valid JSON. Malformed input is
// tested only inside guess_data, where it is an ordinary string.
std::shared_ptr<LiveTextElement> entryFrom(const std::string& json) {
    return BaseObject::create<LiveTextElement>(*fnd::parseJson(json));
}

TEST(LiveTextElementTest, ReadingRules) {
    struct Case {
        const char* json;
        std::function<void(const LiveTextElement&)> check;
    } cases[] = {
        // Rule S: only strings.
        {R"({"live_text":"进球！","user_chn":12,"text_color":null,"img_url":["x"]})", [](const auto& e) {
             EXPECT_EQ(e.infoLive_text, "进球！");
             EXPECT_FALSE(e.infoUser_chn);
             EXPECT_FALSE(e.infoText_color);
             EXPECT_FALSE(e.infoImg_url);
         }},
        // Rule I: numbers and numeric texts; null, lists and dictionaries leave 0.
        {R"({"live_sid":"1024","live_id":77,"room_id":null,"user_id":" -5x","sn_period":[1],"guess_id":{"a":1},"img_mode":"1"})",
         [](const auto& e) {
             EXPECT_EQ(e.infoLive_SID, 1024);
             EXPECT_EQ(e.infoLive_ID, 77);
             EXPECT_EQ(e.infoRoom_id, 0);
             // Leading space is skipped and reading stops at the first character that is no digit,
             // so " -5x" gives -5.
             EXPECT_EQ(e.infoUser_id, -5);
             EXPECT_EQ(e.infoSn_period, 0);
             EXPECT_EQ(e.infoGuess_id, 0);
             EXPECT_EQ(e.img_mode, 1);
         }},
        {R"({"live_sid":null,"img_mode":null,"live_pid":"99999999999"})", [](const auto& e) {
             EXPECT_EQ(e.infoLive_SID, 0);
             EXPECT_EQ(e.img_mode, 0);
             // Too large for 32 bits, so it is held at the largest signed value instead of
             // wrapping round.
             EXPECT_EQ(e.infoLive_pid, 2147483647);
         }},
        // Rule T: always a text.
        {R"({"home_score":98,"visit_score":null})", [](const auto& e) {
             // A number becomes its text, while null and a missing key both become an empty text,
             // so a score can be read without a presence check.
             EXPECT_EQ(e.infoHome_socre, "98");
             EXPECT_EQ(e.infoVisit_score, "");
         }},
        {R"({"visit_score":"101"})", [](const auto& e) {
             EXPECT_EQ(e.infoHome_socre, "");
             EXPECT_EQ(e.infoVisit_score, "101");
         }},
        {R"({"live_ptime":5,"pid_text":"第一节"})", [](const auto& e) {
             EXPECT_FALSE(e.live_ptime);
             EXPECT_EQ(e.pid_text, "第一节");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(*entryFrom(c.json));
    }
}

TEST(LiveTextElementTest, ShortTime) {
    // The part after the last space is split at its colons and the first two pieces are kept: "a b
    // c 1:2:3" gives "1:2". Without a space, as in "20:35", or without a colon after it, there is
    // no short time.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2016-06-12 20:35:10", "20:35"}, {"2026-12-13 09:05", "09:05"}, {"20:35", std::nullopt},
        {"2016-06-12 20", std::nullopt}, {"a b c 1:2:3", "1:2"},
    };
    for (const auto& [time, shortTime] : cases) {
        const auto entry = entryFrom(fnd::dumpJson(fnd::Json{{"live_time", time}}));
        EXPECT_EQ(entry->infoLive_time(), time);
        EXPECT_EQ(entry->infoLive_timeShort(), shortTime) << time;
    }
    LiveTextElement entry;
    entry.setInfoLive_time("2026-12-13 21:10:00");
    EXPECT_EQ(entry.infoLive_timeShort(), "21:10");
    // The setter derives the short time afresh, so a text that yields none also clears the 21:10
    // left by the call before.
    entry.setInfoLive_time("21:10");
    EXPECT_FALSE(entry.infoLive_timeShort());
}

TEST(LiveTextElementTest, EmbeddedGuess) {
    // The guess is JSON inside a JSON string and has to be parsed a second time. Odds may be
    // numbers or texts; the number 1.8 is read back as "1.8".
    const auto guess = entryFrom(R"({"live_text":"竞猜","guess_data":"{\"id\":\"3\",\"title\":\"谁先进球？\",\"description\":\"猜中得金币\",\"status\":\"normal\",\"terminaltime\":\"2026-12-13 12:00:00\",\"answer_id\":\"\",\"items\":[{\"id\":\"31\",\"optName\":\"青岚流星\",\"odds\":1.8},{\"id\":\"32\",\"optName\":\"赤城猎鹰\",\"odds\":\"2.1\"}]}"})");
    ASSERT_TRUE(guess->infoGuessItem);
    EXPECT_EQ(guess->infoGuessItem->elementTitle, "谁先进球？");
    EXPECT_FALSE(guess->infoGuessItem->elementIsCutOff);  // the test clock stands at 10:00
    ASSERT_EQ(guess->infoGuessItem->elementItems.size(), 2u);
    EXPECT_EQ(guess->infoGuessItem->elementItems[0]->itemOdds, "1.8");
    EXPECT_TRUE(guess->infoGuessItem->elementItems[1]->itemEnable);
    EXPECT_EQ(guess->infoShowType, LiveTextElement::kShowGuessQuestion);

    // Each value brings its own JSON quoting because it is spliced in raw: an empty text, a text
    // that is no JSON, a list and a bare number. None is an object, so the entry falls back to
    // plain text.
    for (const char* data : {R"("")", R"("not json")", R"("[1,2]")", R"(5)"}) {
        const auto entry = entryFrom(std::string(R"({"live_text":"x","guess_data":)") + data + "}");
        EXPECT_FALSE(entry->infoGuessItem) << data;
        EXPECT_EQ(entry->infoShowType, LiveTextElement::kShowPlainText) << data;
    }
    const auto settled = entryFrom(R"({"guess_data":"{\"status\":\"opened\",\"terminaltime\":\"2026-12-13 09:00:00\",\"answer_id\":\"32\",\"items\":[{\"id\":\"31\"},{\"id\":\"32\"}]}"})");
    ASSERT_TRUE(settled->infoGuessItem);
    EXPECT_TRUE(settled->infoGuessItem->elementIsCutOff);
    EXPECT_FALSE(settled->infoGuessItem->elementItems[0]->itemEnable);
    EXPECT_TRUE(settled->infoGuessItem->elementItems[1]->itemIsAnswer);
}

TEST(LiveTextElementTest, ShowTypes) {
    const std::string guessData = R"("guess_data":"{\"title\":\"t\"}")";
    // Ordered by precedence: a blank text (5) beats guess data (4), then guess text (3), a link
    // (2) and an image (1). Only an empty text or plain spaces count as blank; a line break, a
    // full-width space, or a missing or non-string text gives 0. Empty addresses are ignored.
    const std::pair<std::string, int> cases[] = {
        {R"({"live_text":"   ",)" + guessData + R"(,"text_url":"u","img_url":"i"})", 5},
        {R"({"live_text":""})", 5},
        {R"({"live_text":"\n"})", 0},
        {R"({"live_text":"　"})", 0},
        {R"({})", 0},
        {R"({"live_text":7})", 0},
        {R"({"live_text":"a",)" + guessData + R"(,"guess_text":"g"})", 4},
        {R"({"live_text":"a","guess_text":"g","text_url":"u"})", 3},
        {R"({"live_text":"a","text_url":"u","img_url":"i"})", 2},
        {R"({"live_text":"a","img_url":"i"})", 1},
        {R"({"live_text":"a","text_url":"","img_url":""})", 0},
    };
    for (const auto& [json, type] : cases) EXPECT_EQ(entryFrom(json)->infoShowType, type) << json;
}

TEST(LiveTextElementTest, FreshEntryAndHeightCache) {
    LiveTextElement entry;
    EXPECT_EQ(entry.infoLive_pid, 0);
    EXPECT_EQ(entry.infoShowType, 0);
    EXPECT_EQ(entry.infoCellHeight, 0.0f);
    EXPECT_FALSE(entry.infoLive_text);
    entry.infoCellHeight = 52.5f;
    EXPECT_EQ(entry.infoCellHeight, 52.5f);
}

// An entry's texts keep within 8 KiB together: each is cut to what is left at a character
// boundary; an address or guess data that does not fit whole is left out.
TEST(LiveTextElementTest, AnEntrysTextsKeepWithinTheLimit) {
    constexpr std::size_t kLimit = LiveTextElement::kTextBytesLimit;
    // The sizes expected below, such as kLimit - 2, hold only for this value.
    static_assert(kLimit == 8 * 1024);
    const std::string han = "进";  // three bytes
    // Room is used up in a fixed order, not that of the keys. A pid_text of kLimit - 10 bytes
    // leaves 10 for live_text, which is cut from 20, and nothing for user_chn. In the last case 5
    // bytes remain: the 15-byte address is dropped whole and uses none of them, so the one-byte
    // user_chn still fits.
    struct Case {
        const char* name;
        fnd::Json entry;
        std::size_t liveTextBytes;
        bool userKept;
        bool urlKept;
    } cases[] = {
        {"at the limit", {{"live_text", std::string(kLimit, 'a')}}, kLimit, false, false},
        {"past the limit", {{"live_text", std::string(kLimit + 1, 'a')}, {"user_chn", "x"}}, kLimit, false, false},
        {"cut inside a character", {{"live_text", [&] {
              // 8192 is 3 * 2730 + 2, so the last whole character ends at 8190 bytes and the two
              // left over stay unused.
              std::string text;
              while (text.size() <= kLimit) text += han;
              return text;
          }()}}, kLimit - 2, false, false},
        {"shared by the texts", {{"pid_text", std::string(kLimit - 10, 'p')}, {"live_text", std::string(20, 'a')},
                                 {"user_chn", "u"}}, 10, false, false},
        {"an address that fits whole", {{"live_text", std::string(100, 'a')}, {"text_url", "http://a.test/x"},
                                        {"user_chn", "u"}}, 100, true, true},
        {"an address that does not", {{"live_text", std::string(kLimit - 5, 'a')}, {"text_url", "http://a.test/x"},
                                      {"user_chn", "u"}}, kLimit - 5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = BaseObject::create<LiveTextElement>(c.entry);
        ASSERT_TRUE(entry->infoLive_text);
        EXPECT_EQ(entry->infoLive_text->size(), c.liveTextBytes);
        EXPECT_TRUE(fnd::isValidUtf8(*entry->infoLive_text));
        // A text cut down to nothing may be present but empty, so both forms count as not kept.
        EXPECT_EQ(entry->infoUser_chn.has_value() && !entry->infoUser_chn->empty(), c.userKept);
        EXPECT_EQ(entry->infoText_url.has_value(), c.urlKept);
    }
}

}  // namespace
