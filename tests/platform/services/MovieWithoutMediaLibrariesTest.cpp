// A movie asked to play where the media libraries cannot be loaded: the player ends with an
// error that says so, and the decoder is freed without calling into the missing libraries. The
// case runs again in a child of this binary whose library search path finds a broken file
// under each library's name, so that loading them fails as it would on a machine without them.

#include "platform/services/MovieDecoder.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "QV_TEST_WITHOUT_MEDIA_LIBRARIES";

class MovieWithoutMediaLibrariesTest : public movietest::MoviePlaybackTest {};

// A folder holding an empty file under the name of each media library: the system's loader
// finds it first on the search path and refuses it.
fs::path brokenLibraryFolder() {
    const fs::path folder = qvtest::appHome() / "broken-libraries";
    fs::create_directories(folder);
    const auto name = [](const std::string& library, int major) { return "lib" + library + ".so." + std::to_string(major); };
    for (const auto& file : {name("avutil", LIBAVUTIL_VERSION_MAJOR), name("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                             name("swscale", LIBSWSCALE_VERSION_MAJOR), name("avcodec", LIBAVCODEC_VERSION_MAJOR),
                             name("avformat", LIBAVFORMAT_VERSION_MAJOR)}) {
        movietest::writeFile(folder / file, "");
    }
    return folder;
}

TEST_F(MovieWithoutMediaLibrariesTest, AMovieEndsWithAnErrorThatSaysTheLibrariesCannotLoad) {
    if (std::getenv(kChildVariable) == nullptr) {
        const auto run = qvtest::runProgram(
            fs::read_symlink("/proc/self/exe"),
            {"--gtest_color=no", "--gtest_filter=MovieWithoutMediaLibrariesTest.*"},
            {{kChildVariable, "1"}, {"LD_LIBRARY_PATH", brokenLibraryFolder().string()},
             {"GTEST_TOTAL_SHARDS", "1"}, {"GTEST_SHARD_INDEX", "0"}},
            300);
        ASSERT_TRUE(run.status.has_value()) << "the child did not end\n" << run.output << run.errors;
        EXPECT_EQ(*run.status, 0) << run.output << run.errors;
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output << run.errors;
        EXPECT_NE(run.output.find("the media libraries cannot be loaded: "), std::string::npos) << run.output;
        return;
    }

    auto player = start(movietest::clipFile().string(), true);
    ASSERT_TRUE(qvtest::runUntil([&] {
        advance(0.5);
        return !seen.empty() && seen.back().rfind("finished", 0) == 0;
    }));
    std::cout << "error: " << error << std::endl;
    EXPECT_EQ(seen.back(), "finished 1");
    EXPECT_EQ(error.rfind("the media libraries cannot be loaded: ", 0), 0u) << error;
    EXPECT_EQ(player->stateName(), "error");
    // The decoder that could not open is freed on its queue without calling the libraries.
    player.reset();
    EXPECT_TRUE(qvtest::runUntil([] { return svc::MovieDecoder::openCount() == 0; }));
}

}  // namespace
