// The copies of forum pictures: what is stored for a picture, and the folder's budget.

#include "forum/ForumPictureCopies.h"
#include "forum/ForumPictureCopyStore.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/graphics/Image.h"
#include "tests/forum/ForumTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using forum_pictures::copyPath;
using forumtest::replyPost;

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ForumPictureCopiesTest : public forumtest::ForumTest {
protected:
    void serveBytes(const std::string& path, std::string body) {
        plain.route("GET", path, [body](const auto&) {
            qvtest::Reply answer;
            answer.body = body;
            answer.contentType = "image/jpeg";
            return answer;
        });
    }
};

// A copy is the picture as its server sent it (not a re-encoding), and only bytes that decode
// as a picture are stored.
TEST_F(ForumPictureCopiesTest, ACopyHoldsTheBytesTheServerSent) {
    const auto jpeg = gfx::Image::filled(gfx::Color::red(), {6, 4}).jpegData(0.8);
    struct Case {
        std::string path;
        std::string body;
        bool stored;
    };
    const Case cases[] = {
        {"/forum/photo.jpg", std::string(jpeg.begin(), jpeg.end()), true},
        {"/forum/fake.jpg", "not a picture at all", false},
    };
    for (const auto& c : cases) serveBytes(c.path, c.body);
    for (const auto& c : cases) {
        const std::string url = "http://img.qvcdn.quorvex.test" + c.path;
        postCellFor(replyPost("看 <img src=\"" + url + "\" /> 好"));
        ASSERT_TRUE(waitForRequests(c.path, 1)) << c.path;
        settleLoads();
        EXPECT_EQ(std::filesystem::exists(copyPath(url)), c.stored) << c.path;
        if (c.stored) EXPECT_EQ(contentsOf(copyPath(url)), c.body) << c.path;
    }
}

// Copies are kept under a byte budget: the oldest go first to make room for a new one, and
// files of the folder that are not copies are neither counted nor removed.
TEST_F(ForumPictureCopiesTest, TheFolderKeepsUnderItsBudgetOldestFirst) {
    const auto folder = forum_pictures::copyFolder();
    const auto other = folder / "settings.plist";
    std::ofstream(other) << std::string(100, 'x');
    const auto copyNamed = [&](const std::string& name) { return folder / fnd::md5Hex(name); };
    const std::string tenBytes(10, 'p');
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(forum_pictures::storeCopy(copyNamed(name), tenBytes, 30));
        qvtest::advance(1);
    }
    struct Step {
        const char* name;
        std::size_t bytes;
        std::uintmax_t budget;
        bool stored;
        std::vector<const char*> kept;
    };
    const Step steps[] = {
        {"d", 10, 40, true, {"a", "b", "c", "d"}},  // exactly at the budget: nothing goes
        {"e", 10, 40, true, {"b", "c", "d", "e"}},  // the oldest goes
        {"f", 25, 40, true, {"e", "f"}},            // as many as the new copy needs
        {"g", 41, 40, false, {"e", "f"}},           // larger than the whole budget
    };
    for (const auto& step : steps) {
        EXPECT_EQ(forum_pictures::storeCopy(copyNamed(step.name), std::string(step.bytes, 'p'), step.budget),
                  step.stored)
            << step.name;
        qvtest::advance(1);
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
            const bool kept = std::find_if(step.kept.begin(), step.kept.end(),
                                           [&](const char* k) { return std::string(k) == name; }) != step.kept.end();
            EXPECT_EQ(std::filesystem::exists(copyNamed(name)), kept) << "after " << step.name << ": " << name;
        }
    }
    EXPECT_EQ(std::filesystem::file_size(other), 100u);
    EXPECT_EQ(forum_pictures::kCopyFolderBudget, 200u << 20);
}

}  // namespace
