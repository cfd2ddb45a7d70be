// Parsing and model-mapping a schedule-like JSON file of about 1 MB: a list of
// matches with both teams, scores, kick-off times, Chinese league and status texts,
// numbers that arrive as texts and texts that arrive as numbers.
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/json/ModelMap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Generates one pseudo-random match list and times its trips between text, Json values and
// structs, with string formatting timed separately. scheduleText() builds the text once and
// scheduleJson() parses it once; the list benchmarks read these shared constants and fetch their
// input before the timing loop, so generation stays out of the figures. makeMatch() and makeTeam()
// write the keys which the map() functions read, so a key changed on one side must be changed on
// the other.
struct BenchTeam {
    long id = 0;
    std::string name;
    std::string logo;
    int rank = 0;
    static const fnd::ModelMap<BenchTeam>& map();
};

// The map is a function-local static: built on the first call and shared afterwards, with no
// dependence on the initialization order of globals. The id has two accepted keys because
// makeTeam() writes one or the other, never both.
const fnd::ModelMap<BenchTeam>& BenchTeam::map() {
    static const fnd::ModelMap<BenchTeam> map{
        fnd::field({"team_id", "id"}, &BenchTeam::id),
        fnd::field("name", &BenchTeam::name),
        fnd::field("logo", &BenchTeam::logo),
        fnd::field("rank", &BenchTeam::rank),
    };
    return map;
}

struct BenchEvent {
    std::string minute;
    std::string text;
    int kind = 0;
    static const fnd::ModelMap<BenchEvent>& map();
};

const fnd::ModelMap<BenchEvent>& BenchEvent::map() {
    static const fnd::ModelMap<BenchEvent> map{
        fnd::field("minute", &BenchEvent::minute),
        fnd::field("text", &BenchEvent::text),
        fnd::field("kind", &BenchEvent::kind),
    };
    return map;
}

// The member types decide which conversions the mapping has to do. For example, leagueId is a
// string filled from a number, while status and visitScore are ints filled from texts, and
// important is a bool filled from "1" or "0".
struct BenchMatch {
    long long matchId = 0;
    std::string leagueName;
    std::string leagueId;
    std::string startTime;
    int status = 0;
    std::string statusText;
    BenchTeam home;
    BenchTeam away;
    int homeScore = 0;
    int visitScore = 0;
    bool important = false;
    double odds = 0;
    std::vector<std::string> tags;
    std::vector<BenchEvent> events;
    std::string label;
    static const fnd::ModelMap<BenchMatch>& map();
};

const fnd::ModelMap<BenchMatch>& BenchMatch::map() {
    static const fnd::ModelMap<BenchMatch> map{
        fnd::field("id", &BenchMatch::matchId),
        fnd::field("league_name", &BenchMatch::leagueName),
        fnd::field("league_id", &BenchMatch::leagueId),
        fnd::field("start_time", &BenchMatch::startTime),
        fnd::field("status", &BenchMatch::status),
        fnd::field("status_cn", &BenchMatch::statusText),
        fnd::field("home", &BenchMatch::home),
        fnd::field("away", &BenchMatch::away),
        fnd::field("home_score", &BenchMatch::homeScore),
        fnd::field("visit_score", &BenchMatch::visitScore),
        fnd::field("important", &BenchMatch::important),
        fnd::field("odds", &BenchMatch::odds),
        fnd::field("tags", &BenchMatch::tags),
        fnd::field("events", &BenchMatch::events),
        fnd::field({"label", "lable"}, &BenchMatch::label),
    };
    return map;
}

// A small deterministic generator, so that every run maps the same file.
class Sequence {
public:
    // Unsigned arithmetic wraps at 2^32, which the recurrence relies on. The lowest bits of such a
    // generator repeat after very few steps (the last one just alternates), so the shift drops
    // eight of them; callers that take % 2 or % 4 depend on this. Results are below 2^24.
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // N comes from the array's type, so the index stays in range when a list changes length. With
    // the eight leagues, a draw of 10 gives 10 % 8 = 2, the third entry.
    template <std::size_t N>
    const char* pick(const std::array<const char*, N>& choices) {
        return choices[next() % N];
    }

private:
    std::uint32_t state_ = 20261213;
};

// The sizes are written out, so keep them equal to the number of entries: a size too large would
// compile and leave null pointers for pick() to return.
constexpr std::array<const char*, 8> kLeagues{"英超", "西甲", "意甲", "德甲", "法甲", "中超", "欧冠", "NBA"};
constexpr std::array<const char*, 10> kTeams{"曼城", "利物浦", "阿森纳", "皇家马德里", "巴塞罗那",
                                              "拜仁慕尼黑", "尤文图斯", "上海海港", "北京国安", "湖人"};
// Indexed directly by the status number in makeMatch(), so the order matters and the length must
// match the % 4 there.
constexpr std::array<const char*, 4> kStatus{"未开始", "进行中", "已结束", "推迟"};
constexpr std::array<const char*, 5> kTags{"焦点", "直播", "视频", "集锦", "图文"};
constexpr std::array<const char*, 4> kEvents{"进球！禁区内推射破门", "黄牌警告", "换人调整", "角球开出"};

// Each draw advances the shared sequence, so adding, removing or moving one changes this team and
// everything generated after it.
fnd::Json makeTeam(Sequence& random) {
    const auto id = random.next() % 5000;
    fnd::Json team = fnd::Json::object();
    // Ids arrive as texts or numbers, under one of two keys.
    if (random.next() % 2) team["team_id"] = std::to_string(id);
    else team["id"] = id;
    team["name"] = random.pick(kTeams);
    team["logo"] = fnd::stringWithFormat("http://img.quorvex.test/team/%u.png", id);
    team["rank"] = random.next() % 20;
    return team;
}

// The index makes the match ids unique, from 3300000 upwards; everything else is drawn from the
// sequence and may repeat between matches.
fnd::Json makeMatch(Sequence& random, int index) {
    fnd::Json match = fnd::Json::object();
    match["id"] = 3300000 + index;
    match["league_name"] = random.pick(kLeagues);
    match["league_id"] = random.next() % 400;
    // Days stay within 1 to 28 and minutes are 0, 15, 30 or 45, so every text is a valid time.
    match["start_time"] = fnd::stringWithFormat("2026-12-%02u %02u:%02u:00", 1 + random.next() % 28,
                                                random.next() % 24, (random.next() % 4) * 15);
    // Drawn once and used twice, so that the number and the status text agree: 2 gives "2" and the
    // third text.
    const auto status = random.next() % 4;
    match["status"] = std::to_string(status);
    match["status_cn"] = kStatus[status];
    match["home"] = makeTeam(random);
    match["away"] = makeTeam(random);
    match["home_score"] = random.next() % 5;
    match["visit_score"] = std::to_string(random.next() % 5);
    match["important"] = random.next() % 3 == 0 ? "1" : "0";
    // The division by 100.0 keeps the fraction: draws of 0 to 299 give odds from 1.00 to 3.99.
    match["odds"] = (100 + random.next() % 300) / 100.0;
    fnd::Json tags = fnd::Json::array();
    // The count is drawn once, in the loop's initializer, giving 0 to 2 tags; an empty list and
    // the same tag twice are both possible.
    for (std::uint32_t i = random.next() % 3; i > 0; --i) tags.push_back(random.pick(kTags));
    match["tags"] = tags;
    fnd::Json events = fnd::Json::array();
    for (std::uint32_t i = random.next() % 4; i > 0; --i) {
        events.push_back({{"minute", std::to_string(random.next() % 90)}, {"text", random.pick(kEvents)},
                          {"kind", random.next() % 6}});
    }
    match["events"] = events;
    // Either spelling of the key may appear, and BenchMatch::map() accepts both for the same
    // field.
    match[random.next() % 2 ? "label" : "lable"] = fnd::stringWithFormat("%s,%s", random.pick(kLeagues), "足球");
    // A null under a key that BenchMatch::map() doesn't list, so the parser reads it but no field
    // receives it.
    match["live_url"] = nullptr;
    return match;
}

const std::string& scheduleText() {
    static const std::string text = [] {
        constexpr std::size_t kTargetSize = 1 << 20;
        Sequence random;
        fnd::Json matches = fnd::Json::array();
        std::size_t size = 0;
        for (int index = 0; size < kTargetSize; ++index) {
            fnd::Json match = makeMatch(random, index);
            // Measured before the match is moved into the array; the extra 1 stands for the comma.
            // The loop ends once the sum reaches 1,048,576 bytes, so the list overshoots the
            // target by less than about one match.
            size += fnd::dumpJson(match).size() + 1;
            matches.push_back(std::move(match));
        }
        return fnd::dumpJson(matches);
    }();
    return text;
}

// The parse result is dereferenced unchecked, which relies on the text having come from
// dumpJson().
const fnd::Json& scheduleJson() {
    static const fnd::Json json = *fnd::parseJson(scheduleText());
    return json;
}

// The parsed value is destroyed inside the loop, so each iteration also pays for freeing it. The
// match count is fetched after the loop, where its extra parse isn't timed.
void BM_ParseSchedule(benchmark::State& state) {
    const std::string& text = scheduleText();
    for (auto _ : state) {
        auto parsed = fnd::parseJson(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["matches"] = static_cast<double>(scheduleJson().size());
}
BENCHMARK(BM_ParseSchedule)->Unit(benchmark::kMillisecond);

void BM_MapSchedule(benchmark::State& state) {
    const fnd::Json& json = scheduleJson();
    for (auto _ : state) {
        auto matches = fnd::modelsFromJson<BenchMatch>(json);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_MapSchedule)->Unit(benchmark::kMillisecond);

void BM_ParseAndMapSchedule(benchmark::State& state) {
    const std::string& text = scheduleText();
    for (auto _ : state) {
        // A failed parse would map a default Json instead of dereferencing an empty result.
        auto matches = fnd::modelsFromJson<BenchMatch>(fnd::parseJson(text).value_or(fnd::Json()));
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndMapSchedule)->Unit(benchmark::kMillisecond);

// The models are made once before the loop; an iteration covers building the Json array from them
// and dumping it.
void BM_ModelsBackToJsonText(benchmark::State& state) {
    const auto matches = fnd::modelsFromJson<BenchMatch>(scheduleJson());
    for (auto _ : state) {
        fnd::Json array = fnd::Json::array();
        for (const auto& match : matches) array.push_back(fnd::modelToJson(match));
        auto text = fnd::dumpJson(array);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * matches.size()));
}
BENCHMARK(BM_ModelsBackToJsonText)->Unit(benchmark::kMillisecond);

void BM_DumpCompact(benchmark::State& state) {
    const fnd::Json& json = scheduleJson();
    for (auto _ : state) {
        auto text = fnd::dumpJson(json);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scheduleText().size()));
}
BENCHMARK(BM_DumpCompact)->Unit(benchmark::kMillisecond);

void BM_DumpPretty(benchmark::State& state) {
    const fnd::Json& json = scheduleJson();
    for (auto _ : state) {
        auto text = fnd::dumpJsonPretty(json);
        benchmark::DoNotOptimize(text);
    }
    // Bytes are counted by the compact text, not the longer pretty one, so this rate compares
    // directly with BM_DumpCompact's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scheduleText().size()));
}
BENCHMARK(BM_DumpPretty)->Unit(benchmark::kMillisecond);

// Passes a literal, an integer and a std::string through %@, next to plain %ld and %.1f; the
// string is built outside the loop.
void BM_StringWithFormat(benchmark::State& state) {
    const std::string source = "http://m.quorvex.test/a";
    for (auto _ : state) {
        auto text = fnd::stringWithFormat("来自 %@ %@\n%@ %ld分钟前 %.1f", "球迷", 3301452LL, source, 25L, 2.25);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_StringWithFormat);

}  // namespace
