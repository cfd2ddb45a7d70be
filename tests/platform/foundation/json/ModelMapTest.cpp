/*
 * Exercises the tables that bind JSON keys to C++ members. Each model offers a static map() whose
 * entries serve both directions: modelFromJson walks them to fill a default-constructed model, and
 * modelToJson walks them to write one. Values are converted between kinds where possible, and a
 * member keeps its default when its value is null, absent or not convertible. Nested models, lists
 * and optionals go through the same path, so the models below are built to make each outcome
 * visible.
 */
#include "platform/foundation/json/ModelMap.h"

#include "platform/foundation/json/JsonText.h"
#include "tests/support/TestEnvironment.h"

#include <climits>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using fnd::Json;

namespace {

// The comparison covers all four members, so one EXPECT_EQ checks a whole side and Match can build
// its own comparison on it.
struct TeamSide {
    std::string teamId;
    std::string name;
    // A default that is not empty, so a test can tell an untouched member from one filled with an
    // empty text.
    std::string logo = "default.png";
    int score = -1;
    static const fnd::ModelMap<TeamSide>& map();
    bool operator==(const TeamSide&) const = default;
};

// The table is a local static: it is built on the first call, and later calls return the same
// object, so the reference stays valid. teamId has two keys; reading uses the first one present,
// and writing uses "team_id".
const fnd::ModelMap<TeamSide>& TeamSide::map() {
    static const fnd::ModelMap<TeamSide> map{
        fnd::field({"team_id", "id"}, &TeamSide::teamId),
        fnd::field("name", &TeamSide::name),
        fnd::field("logo", &TeamSide::logo),
        fnd::field("score", &TeamSide::score),
    };
    return map;
}

struct Match {
    long long matchId = 0;
    std::string league;
    std::string startTime;
    int status = 0;
    // A plain nested model always exists, with its defaults if the key gave nothing. The optional
    // away below also records whether an object came at all.
    TeamSide home;
    std::optional<TeamSide> away;
    bool important = false;
    std::optional<std::string> liveUrl;
    std::vector<std::string> tags;
    double odds = 0;
    static const fnd::ModelMap<Match>& map();
    bool operator==(const Match&) const = default;
};

// The order of the entries is the order of the keys in the written JSON, which the write-back test
// compares as text. Entries for home and away lead on to the table of TeamSide.
const fnd::ModelMap<Match>& Match::map() {
    static const fnd::ModelMap<Match> map{
        fnd::field("id", &Match::matchId),
        fnd::field("league_name", &Match::league),
        fnd::field("start_time", &Match::startTime),
        fnd::field("status", &Match::status),
        fnd::field("home", &Match::home),
        fnd::field("away", &Match::away),
        fnd::field("important", &Match::important),
        fnd::field("live_url", &Match::liveUrl),
        fnd::field("tags", &Match::tags),
        fnd::field("odds", &Match::odds),
    };
    return map;
}

// Has no comparison of its own, so the tests compare its matches and code separately.
struct ScheduleDay {
    std::string date;
    long code = 0;
    std::vector<Match> matches;
    static const fnd::ModelMap<ScheduleDay>& map();
};

const fnd::ModelMap<ScheduleDay>& ScheduleDay::map() {
    static const fnd::ModelMap<ScheduleDay> map{
        fnd::field("date", &ScheduleDay::date),
        fnd::field("code", &ScheduleDay::code),
        fnd::field("matches", &ScheduleDay::matches),
    };
    return map;
}

// Every supported member type, each with a default that shows when it was left alone.
struct Everything {
    std::string text = "default";
    bool flag = false;
    int small = -1;
    long id = -1;
    long long big = -1;
    // An unsigned member cannot default to -1, and 0 is what a negative input is clamped to, so 99
    // marks the untouched state.
    unsigned count = 99;
    double ratio = -1;
    float single = -1;
    // Starts as null, which is also the state in which it is left out when written.
    Json raw;
    // Starts with one element, so a list that was wrongly cleared differs from one that was left
    // alone.
    std::vector<std::string> tags{"default"};
    std::vector<long> numbers;
    std::map<std::string, int> counts;
    std::optional<int> maybe;
    static const fnd::ModelMap<Everything>& map();
};

// A member takes part in reading and writing only through its entry here; a new member without one
// would silently keep its default.
const fnd::ModelMap<Everything>& Everything::map() {
    static const fnd::ModelMap<Everything> map{
        fnd::field("text", &Everything::text),       fnd::field("flag", &Everything::flag),
        fnd::field("small", &Everything::small),     fnd::field("id", &Everything::id),
        fnd::field("big", &Everything::big),         fnd::field("count", &Everything::count),
        fnd::field("ratio", &Everything::ratio),     fnd::field("single", &Everything::single),
        fnd::field("raw", &Everything::raw),         fnd::field("tags", &Everything::tags),
        fnd::field("numbers", &Everything::numbers), fnd::field("counts", &Everything::counts),
        fnd::field("maybe", &Everything::maybe),
    };
    return map;
}

// Parsed with the key order kept.
Json parsed(const char* text) { return fnd::parseJson(text).value_or(Json()); }

// EXPECT_TRUE records a failure but lets the test go on, so a default model stands in for a
// missing one and the later checks never touch an empty optional.
Everything mapped(const Json& object) {
    auto model = fnd::modelFromJson<Everything>(object);
    EXPECT_TRUE(model);
    return model.value_or(Everything{});
}

// An unreadable or invalid file ends up as a null value, which gives no model, so the ASSERT in
// the calling test stops there.
Json fixture(const std::string& name) {
    std::ifstream file(qvtest::fixturePath("json/" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return fnd::parseJson(text.str()).value_or(Json());
}

}  // namespace

// Follows one fixture through every level of nesting. The size is asserted before indexing, since
// elements that are not objects are dropped from the list and would otherwise shift or shorten it
// unnoticed.
TEST(ModelMapTest, ReadsAScheduleWithNestedModelsAndLists) {
    const auto day = fnd::modelFromJson<ScheduleDay>(fixture("schedule-day.json"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date, "2026-12-13");
    EXPECT_EQ(day->code, 1765591200);
    ASSERT_EQ(day->matches.size(), 2u);  // the text and the null element give no match

    const Match& first = day->matches[0];
    EXPECT_EQ(first.matchId, 3301452);
    EXPECT_EQ(first.league, "英超");
    EXPECT_EQ(first.status, 2);
    EXPECT_EQ(first.home, (TeamSide{"18", "曼城", "http://img.quorvex.test/team/18.png", 2}));
    ASSERT_TRUE(first.away);
    EXPECT_EQ(first.away->teamId, "25");  // "id" when "team_id" is absent, a number as text
    EXPECT_EQ(first.away->score, 1);      // a numeric text for an integer
    EXPECT_TRUE(first.important);
    EXPECT_FALSE(first.liveUrl);          // null leaves the default
    EXPECT_EQ(first.tags, (std::vector<std::string>{"焦点", "直播", "3"}));
    EXPECT_DOUBLE_EQ(first.odds, 1.85);

    const Match& second = day->matches[1];
    EXPECT_EQ(second.matchId, 3301453);     // a numeric text for a 64-bit id
    EXPECT_EQ(second.home.teamId, "7");
    EXPECT_EQ(second.home.logo, "default.png");
    EXPECT_EQ(second.home.score, -1);       // null
    EXPECT_FALSE(second.away);              // a text where a model is expected
    EXPECT_TRUE(second.important);          // "YES"
    EXPECT_TRUE(second.tags.empty());       // a text where a list is expected
    EXPECT_DOUBLE_EQ(second.odds, 2.10);
}

// The key is chosen by presence alone, before its value is looked at. So {"team_id": "", "id": 5}
// gives "", and 5 is used only when "team_id" is missing altogether.
TEST(ModelMapTest, FirstPresentKeyWins) {
    const auto read = [](const char* text) { return fnd::modelFromJson<TeamSide>(*fnd::parseJson(text))->teamId; };
    EXPECT_EQ(read(R"({"id": 5})"), "5");
    EXPECT_EQ(read(R"({"id": 5, "team_id": "9"})"), "9");
    EXPECT_EQ(read(R"({"team_id": "", "id": 5})"), "");
    // A key holding null is present: it leaves the default rather than falling through.
    EXPECT_EQ(read(R"({"team_id": null, "id": 5})"), "");
    // A value of the wrong kind under the first key does not fall through either.
    EXPECT_EQ(read(R"({"team_id": {}, "id": 5})"), "");
    EXPECT_EQ(read(R"({})"), "");
}

TEST(ModelMapTest, ConversionsBetweenNumbersTextsAndBooleans) {
    // Covers the limits of each target type: 1e12 exceeds an int and stops at INT_MAX, -5 becomes
    // 0 in an unsigned, and 1e300 exceeds a float and becomes infinity.
    const Everything fromNumbers = mapped(parsed(R"({"text": 1.5, "flag": 2, "small": 1e12, "id": -3.9, "big": 1234567890123,
        "count": -5, "ratio": 7, "single": 1e300, "tags": [1, 2.5, true, null, {}], "numbers": ["12", 3.7, "x", false],
        "counts": {"a": "4", "b": {}, "c": 2}, "maybe": "8"})"));
    EXPECT_EQ(fromNumbers.text, "1.5");
    EXPECT_TRUE(fromNumbers.flag);
    EXPECT_EQ(fromNumbers.small, INT_MAX);
    EXPECT_EQ(fromNumbers.id, -3);
    EXPECT_EQ(fromNumbers.big, 1234567890123);
    EXPECT_EQ(fromNumbers.count, 0u);
    EXPECT_EQ(fromNumbers.ratio, 7.0);
    EXPECT_EQ(fromNumbers.single, INFINITY);
    // Elements are converted one by one, and those that give no text are dropped: null and {}
    // vanish, so five elements become three.
    EXPECT_EQ(fromNumbers.tags, (std::vector<std::string>{"1", "2.5", "1"}));
    // "x" holds no number and is dropped, while false is a number here and stays as 0.
    EXPECT_EQ(fromNumbers.numbers, (std::vector<long>{12, 3, 0}));
    // The same rule holds for maps: "b" holds an object, so the whole entry is left out and no 0
    // is stored.
    EXPECT_EQ(fromNumbers.counts, (std::map<std::string, int>{{"a", 4}, {"c", 2}}));
    EXPECT_EQ(fromNumbers.maybe, 8);

    // Numeric texts are read as far as they go: " 42分钟" skips the blank and stops after 42. A
    // negative text beyond 64 bits stops at LLONG_MIN.
    const Everything fromTexts = mapped(parsed(R"({"text": true, "flag": "true", "small": " 42分钟", "id": "12abc",
        "big": "-9999999999999999999999", "ratio": "3.5kg", "single": "0.25"})"));
    EXPECT_EQ(fromTexts.text, "1");
    EXPECT_TRUE(fromTexts.flag);
    EXPECT_EQ(fromTexts.small, 42);
    EXPECT_EQ(fromTexts.id, 12);
    EXPECT_EQ(fromTexts.big, LLONG_MIN);
    EXPECT_EQ(fromTexts.ratio, 3.5);
    EXPECT_EQ(fromTexts.single, 0.25f);

    EXPECT_FALSE(mapped(parsed(R"({"flag": "NO"})")).flag);
    EXPECT_FALSE(mapped(parsed(R"({"flag": 0})")).flag);
}

TEST(ModelMapTest, NullAbsentAndWrongKindsKeepTheDefaults) {
    // Three ways of giving nothing: absent keys, nulls and values of the wrong kind. The last case
    // leaves out "raw", because that member accepts a value of any kind. A lone text for "tags"
    // does not become a list of one.
    const Json cases[] = {
        Json::object(),
        parsed(R"({"text": null, "flag": null, "small": null, "id": null, "big": null, "count": null, "ratio": null,
            "single": null, "raw": null, "tags": null, "numbers": null, "counts": null, "maybe": null})"),
        parsed(R"({"text": {"a": 1}, "flag": [], "small": "abc", "id": {}, "big": [1], "count": "", "ratio": "kg",
            "single": {}, "tags": "a", "numbers": {}, "counts": [1], "maybe": "none"})"),
    };
    // All cases must end in the same state, so the checks are shared and the dumped object tells
    // which case failed.
    for (const auto& object : cases) {
        const Everything model = mapped(object);
        EXPECT_EQ(model.text, "default") << object.dump();
        EXPECT_FALSE(model.flag) << object.dump();
        EXPECT_EQ(model.small, -1) << object.dump();
        EXPECT_EQ(model.id, -1) << object.dump();
        EXPECT_EQ(model.big, -1) << object.dump();
        EXPECT_EQ(model.count, 99u) << object.dump();
        EXPECT_EQ(model.ratio, -1) << object.dump();
        EXPECT_EQ(model.single, -1) << object.dump();
        EXPECT_TRUE(model.raw.is_null()) << object.dump();
        EXPECT_EQ(model.tags, std::vector<std::string>{"default"}) << object.dump();
        EXPECT_TRUE(model.numbers.empty()) << object.dump();
        EXPECT_TRUE(model.counts.empty()) << object.dump();
        EXPECT_FALSE(model.maybe) << object.dump();
    }
}

// No conversion is applied: the inner null and the order of b before a survive, whereas a list
// member would drop the null.
TEST(ModelMapTest, RawJsonIsKeptAsItCame) {
    const Everything model = mapped(parsed(R"({"raw": {"b": [1, null], "a": "x"}})"));
    EXPECT_EQ(fnd::dumpJson(model.raw), R"({"b":[1,null],"a":"x"})");
    EXPECT_EQ(mapped(parsed(R"({"raw": 5})")).raw, Json(5));
}

TEST(ModelMapTest, OnlyObjectsGiveModels) {
    // "[{}]" shows that a list holding a single object is not unwrapped. All of these texts are
    // valid JSON, so the dereference below always has a value.
    for (const char* text : {"[]", "\"text\"", "12", "null", "true", "[{}]"}) {
        EXPECT_FALSE(fnd::modelFromJson<TeamSide>(*fnd::parseJson(text))) << text;
    }
    // The reverse holds too: a single object is not taken as a list of one.
    EXPECT_TRUE(fnd::modelsFromJson<TeamSide>(parsed(R"({"name": "x"})")).empty());
    // Elements that are not objects are skipped and the rest keep their order, so six elements
    // give two models.
    const auto sides = fnd::modelsFromJson<TeamSide>(parsed(R"([{"name": "a"}, 1, null, "b", [], {"name": "c"}])"));
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].name, "a");
    EXPECT_EQ(sides[1].name, "c");
}

TEST(ModelMapTest, WritesBackWithTheFirstKeyOfEachEntry) {
    const Json source = fixture("schedule-day.json");
    const auto day = fnd::modelFromJson<ScheduleDay>(source);
    ASSERT_TRUE(day);
    // Values are written in the type of the member, not as they came: the away side arrived with a
    // numeric "id" and a text score, and leaves with "team_id" as text and score as a number. The
    // empty liveUrl is not written at all.
    const Json written = fnd::modelToJson(day->matches[0]);
    EXPECT_EQ(fnd::dumpJson(written),
              R"({"id":3301452,"league_name":"英超","start_time":"2026-12-13 20:30:00","status":2,)"
              R"("home":{"team_id":"18","name":"曼城","logo":"http://img.quorvex.test/team/18.png","score":2},)"
              R"("away":{"team_id":"25","name":"利物浦","logo":"http://img.quorvex.test/team/25.png","score":1},)"
              R"("important":true,"tags":["焦点","直播","3"],"odds":1.85})");
    // Read back, the written form gives the same models.
    const auto again = fnd::modelFromJson<ScheduleDay>(fnd::modelToJson(*day));
    ASSERT_TRUE(again);
    // Uses the member-wise comparison of Match, which covers the second match with its defaults as
    // well.
    EXPECT_EQ(again->matches, day->matches);
    EXPECT_EQ(again->code, day->code);

    Everything full = mapped(parsed(R"({"maybe": 3, "counts": {"z": 1}, "raw": [true]})"));
    const Json everything = fnd::modelToJson(full);
    EXPECT_EQ(everything["maybe"], 3);
    EXPECT_EQ(everything["counts"], parsed(R"({"z": 1})"));
    EXPECT_EQ(everything["raw"], parsed(R"([true])"));
    // An empty optional and a null raw value are left out, not written as null. Reading such
    // output finds the keys absent and arrives at the same defaults.
    full.maybe.reset();
    full.raw = nullptr;
    EXPECT_FALSE(fnd::modelToJson(full).contains("maybe"));
    EXPECT_FALSE(fnd::modelToJson(full).contains("raw"));
}

namespace {

// A member behind accessors whose setter has a rule, and a step after mapping.
class Project {
public:
    const std::string& domain() const { return domain_; }
    void setDomain(const std::string& domain) {
        domain_ = domain.starts_with("http://") || domain.starts_with("https://") ? domain : "http://" + domain;
    }
    std::string enable;
    Json origin;
    // Receives the whole source object, including keys without an entry. Returning false discards
    // the model, so an object containing "refused" gives none, whatever the value of that key.
    bool keepOrigin(const Json& object) {
        origin = object;
        return !object.contains("refused");
    }
    static const fnd::ModelMap<Project>& map();

private:
    std::string domain_;
};

// The accessors stand in for the private member, so mapped values pass through the rule in
// setDomain. Plain auto makes the static hold the finished table itself and not a reference to the
// temporary it is chained from.
const fnd::ModelMap<Project>& Project::map() {
    static const auto map = fnd::ModelMap<Project>{
        fnd::property("domain", &Project::domain, &Project::setDomain),
        fnd::field("enable", &Project::enable),
    }.afterMapping(&Project::keepOrigin);
    return map;
}

}  // namespace

TEST(ModelMapTest, AccessorsAndTheStepAfterMapping) {
    const auto project = fnd::modelFromJson<Project>(parsed(R"({"domain": "bbs.quorvex.test", "enable": "enable", "x": 1})"));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->domain(), "http://bbs.quorvex.test");
    // The kept object still has the unmapped "x" and the domain as it came, before the setter
    // changed it.
    EXPECT_EQ(project->origin, parsed(R"({"domain": "bbs.quorvex.test", "enable": "enable", "x": 1})"));
    // Writing goes through the getter, so the prefixed domain appears. Neither "x" nor origin
    // does, because no entry names them.
    EXPECT_EQ(fnd::modelToJson(*project), parsed(R"({"domain": "http://bbs.quorvex.test", "enable": "enable"})"));
    EXPECT_EQ(fnd::modelFromJson<Project>(parsed(R"({"domain": "https://a.quorvex.test"})"))->domain(),
              "https://a.quorvex.test");
    EXPECT_FALSE(fnd::modelFromJson<Project>(parsed(R"({"domain": "a", "refused": true})")));
}

namespace {

// Has no table of its own; its members are mapped by the table of the derived type.
struct Message {
    long long messageId = 0;
    std::string title;
};

// A derived record lists its base's members in its own table; replies nest records of its own type.
struct Discussion : Message {
    std::string content;
    // A vector may be declared with the type still being defined, which is what lets a reply hold
    // further replies.
    std::vector<Discussion> children;
    static const fnd::ModelMap<Discussion>& map();
};

// The entry for children needs this same table for its elements. It has to be looked up during
// reading or writing, not while the table is being built, because re-entering the initialization
// of a local static is undefined.
const fnd::ModelMap<Discussion>& Discussion::map() {
    static const fnd::ModelMap<Discussion> map{
        fnd::field("id", &Message::messageId),
        fnd::field("title", &Message::title),
        fnd::field("content", &Discussion::content),
        fnd::field("children", &Discussion::children),
    };
    return map;
}

}  // namespace

// Goes three levels deep: 501 holds 502, which holds 503. The text "bad" is dropped from the list,
// and "none" in place of a list leaves the innermost children empty, which ends the recursion.
TEST(ModelMapTest, DerivedAndSelfNestedModels) {
    const Json source = parsed(R"({"id": "501", "title": "赛后", "content": "好球",
        "children": [{"id": 502, "content": "同意", "children": [{"id": 503, "children": "none"}]}, "bad"]})");
    const auto discussion = fnd::modelFromJson<Discussion>(source);
    ASSERT_TRUE(discussion);
    EXPECT_EQ(discussion->messageId, 501);
    EXPECT_EQ(discussion->title, "赛后");
    ASSERT_EQ(discussion->children.size(), 1u);
    EXPECT_EQ(discussion->children[0].messageId, 502);
    ASSERT_EQ(discussion->children[0].children.size(), 1u);
    EXPECT_EQ(discussion->children[0].children[0].messageId, 503);
    EXPECT_TRUE(discussion->children[0].children[0].children.empty());
    EXPECT_EQ(fnd::modelToJson(*discussion)["children"][0]["children"][0]["id"], 503);
}
