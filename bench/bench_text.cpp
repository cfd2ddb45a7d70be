// The per-call cost of the date, text, regex and crypto helpers that list screens call once
// per row: formatting and parsing dates (through the shared formatter cache), calendar
// differences, pinyin, folded search, regex matching, MD5 and an AES round trip.
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/BlockCipher.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/Pinyin.h"
#include "platform/foundation/text/TextComparison.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Each benchmark repeats a helper, or for AES a chain of them, on fixed input and hands the result
// to DoNotOptimize so that the work is not dropped. The time zone, the compiled pattern and the
// longer input strings are prepared before the loop and stay out of the time. The date benchmarks
// each set the zone themselves, so any of them can run alone.
constexpr fnd::Date kDate{1797127200};

void setZone() { setenv("TZ", "Asia/Shanghai", 1); }

void BM_FormatDate(benchmark::State& state) {
    setZone();
    for (auto _ : state) benchmark::DoNotOptimize(fnd::formatDate(kDate, "yyyy-MM-dd HH:mm:ss"));
}
BENCHMARK(BM_FormatDate);

void BM_ParseDate(benchmark::State& state) {
    setZone();
    // The same moment as kDate: 1797127200 in Unix seconds is 02:00 UTC, and Shanghai is eight
    // hours ahead.
    for (auto _ : state) benchmark::DoNotOptimize(fnd::parseDate("2026-12-13 10:00:00", "yyyy-MM-dd HH:mm:ss"));
}
BENCHMARK(BM_ParseDate);

void BM_CalendarDifference(benchmark::State& state) {
    setZone();
    const auto units = fnd::CalendarUnit::month | fnd::CalendarUnit::day | fnd::CalendarUnit::hour |
                       fnd::CalendarUnit::minute | fnd::CalendarUnit::second;
    // 100000 seconds come to 1 day, 3 hours, 46 minutes and 40 seconds, so only the month is 0.
    for (auto _ : state) benchmark::DoNotOptimize(fnd::calendarDifference(kDate.adding(-100000), kDate, units));
}
BENCHMARK(BM_CalendarDifference);

void BM_Pinyin(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fnd::pinyin("乌鲁木齐"));
}
BENCHMARK(BM_Pinyin);

void BM_ContainsFolded(benchmark::State& state) {
    for (auto _ : state) {
        // A hit needs both case and accent folded, as "Müller" has to match "muller".
        benchmark::DoNotOptimize(fnd::containsFolded("Café Müller 北京国安 2026赛季", "muller"));
    }
}
BENCHMARK(BM_ContainsFolded);

void BM_RegexMatchesWhole(benchmark::State& state) {
    const auto regex = fnd::Regex::compile("^.{4,12}$");
    // Seven characters but 15 bytes in UTF-8, so the text fits {4,12} only when characters are
    // counted.
    for (auto _ : state) benchmark::DoNotOptimize(regex->matchesWhole("中文名字abc"));
}
BENCHMARK(BM_RegexMatchesWhole);

void BM_Md5Hex(benchmark::State& state) {
    const std::string text(256, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(fnd::md5Hex(text));
}
BENCHMARK(BM_Md5Hex);

void BM_AesBase64RoundTrip(benchmark::State& state) {
    const std::string plain(4096, 'j');
    for (auto _ : state) {
        // The key is 16 bytes long, as AES-128 requires. Each step feeds the next, so keeping the
        // last result keeps them all.
        const auto sealed = fnd::encryptBlocks(fnd::BlockCipher::aes128Ecb, "qv-test-key-0001", plain);
        const auto text = fnd::base64Encode(*sealed);
        benchmark::DoNotOptimize(fnd::decryptBlocks(fnd::BlockCipher::aes128Ecb, "qv-test-key-0001",
                                                    *fnd::base64Decode(text)));
    }
}
BENCHMARK(BM_AesBase64RoundTrip);

}  // namespace
