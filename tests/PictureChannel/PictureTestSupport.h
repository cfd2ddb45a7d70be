#pragma once

// What the picture tests share: every host's port 80 sent to one loopback server, which
// answers the mobile picture host's paths and serves small pictures of the picture file host.

#include "platform/foundation/Json.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace picturetest {

// The sample site's content folder: its pages and pictures serve as fixtures.
inline std::filesystem::path sampleSiteContent() {
    return std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools" / "sample-site" / "content";
}

// Copies a drawn screen to the folder QV_E2E_PICTURES names, when it is set, to be looked at
// after the run.
inline void keepPicture(const std::filesystem::path& picture) {
    const char* folder = std::getenv("QV_E2E_PICTURES");
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::copy_file(picture, std::filesystem::path(folder) / picture.filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

class PictureServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    }
    void TearDown() override {
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        unsetenv("QUORVEX_CONNECT_TO");
    }

    void serveJson(const std::string& path, const fnd::Json& answer, int status = 200) {
        server.route("GET", path, [body = answer.dump(), status](const qvtest::ReceivedRequest&) {
            return qvtest::Reply::json(body, status);
        });
    }
    void serveBytes(const std::string& path, const std::string& bytes, const std::string& type = "image/png",
                    double delaySeconds = 0) {
        server.route("GET", path, [bytes, type, delaySeconds](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply;
            reply.body = bytes;
            reply.contentType = type;
            reply.delaySeconds = delaySeconds;
            return reply;
        });
    }
    // A picture of 40,000 bytes of which a quarter comes, then the transfer stalls and fails.
    void serveStalledPicture(const std::string& path, double stallSeconds) {
        server.route("GET", path, [stallSeconds](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply;
            reply.body = std::string(40000, 'x');
            reply.contentType = "image/png";
            reply.truncateAfter = 10000;
            reply.stallSeconds = stallSeconds;
            return reply;
        });
    }
    // The paths the server was asked for, sorted.
    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) paths.push_back(request.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // A small picture of one colour, as PNG bytes.
    static std::string pngBytes(const gfx::Color& color, int width = 8, int height = 6) {
        const auto data = gfx::Image::filled(color, gfx::Size{static_cast<double>(width), static_cast<double>(height)}).pngData();
        return std::string(data.begin(), data.end());
    }

    qvtest::LoopbackServer server;
};

}  // namespace picturetest
