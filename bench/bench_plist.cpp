// Property-list write and read of a 1,000-entry dictionary, the size of a large settings or
// download-queue file.
#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds the same dictionary on every call. Keys differ by their number, so the result holds
// exactly 1,000 entries, the count readPropertyList checks. The value kinds rotate with i % 4,
// giving 250 of each.
fnd::Json thousandEntries() {
    fnd::Json dictionary = fnd::Json::object();
    for (int i = 0; i < 1000; ++i) {
        const std::string number = std::to_string(i);
        const std::string key = std::string("com.quorvex.client.key").append(number);
        switch (i % 4) {
            case 0: dictionary[key] = std::string("value ").append(number).append(" 全部比赛"); break;
            // The largest integer comes at i = 997: 997 * 1000003 = 997002991.
            case 1: dictionary[key] = i * 1000003LL; break;
            // Multiples of an eighth are exact in binary floating point, such as 998 * 0.125 =
            // 124.75.
            case 2: dictionary[key] = i * 0.125; break;
            default: dictionary[key] = fnd::Json::object({{"downName", number}, {"downm3u8", true}});
        }
    }
    return dictionary;
}

// A scratch folder removed when the benchmark ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorvex-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real name only after success. On failure path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writePropertyList(benchmark::State& state, fnd::PropertyListFormat format) {
    const ScratchFolder folder;
    const fnd::Json dictionary = thousandEntries();
    const fs::path file = folder.path() / "bench.plist";
    for (auto _ : state) {
        if (!fnd::PropertyList::write(file, dictionary, format)) state.SkipWithError("write failed");
    }
    // Taken after the timed loop, while the folder still exists, from the file the last iteration
    // wrote.
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

void readPropertyList(benchmark::State& state, fnd::PropertyListFormat format) {
    const ScratchFolder folder;
    const fs::path file = folder.path() / "bench.plist";
    // The file is written once, outside the timing. An error set here makes the loop below run no
    // iterations.
    if (!fnd::PropertyList::write(file, thousandEntries(), format)) state.SkipWithError("write failed");
    for (auto _ : state) {
        auto dictionary = fnd::PropertyList::readDictionary(file);
        if (!dictionary || dictionary->size() != 1000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(dictionary);
    }
}

void BM_PlistWriteXml(benchmark::State& state) { writePropertyList(state, fnd::PropertyListFormat::xml); }
void BM_PlistReadXml(benchmark::State& state) { readPropertyList(state, fnd::PropertyListFormat::xml); }
void BM_PlistWriteBinary(benchmark::State& state) { writePropertyList(state, fnd::PropertyListFormat::binary); }
void BM_PlistReadBinary(benchmark::State& state) { readPropertyList(state, fnd::PropertyListFormat::binary); }

// Leaves out the scratch file, so comparing it with BM_PlistWriteXml shows what going through the
// file adds.
void BM_PlistSerializeXmlInMemory(benchmark::State& state) {
    const fnd::Json dictionary = thousandEntries();
    for (auto _ : state) benchmark::DoNotOptimize(fnd::PropertyList::serialize(dictionary, fnd::PropertyListFormat::xml));
}

}  // namespace

BENCHMARK(BM_PlistWriteXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlistReadXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlistWriteBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlistReadBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlistSerializeXmlInMemory)->Unit(benchmark::kMicrosecond);
