#pragma once

// What the forum tests share: the shell's window and root stack with the fixed text measurer,
// the forum host on a loopback server (AppConfig's forum domain reaches it), forum answers to
// serve, and readings of what the screens show.

#include "core/AppConfig.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/Image.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/ScreenReadings.h"

#include <memory>
#include <string>
#include <vector>

namespace forumtest {

using Json = fnd::Json;

// A topic row as the forum answers it.
inline Json topic(long tid, const std::string& subject, const std::string& lastpost = "", Json images = Json::array()) {
    return {{"tid", tid},      {"fid", 12},          {"author", "蓝湾老球迷"}, {"authorid", "20001"},
            {"subject", subject}, {"dateline", "1765000000"}, {"lastpost", lastpost}, {"replies", "3"},
            {"support", 12},   {"img_list", std::move(images)}};
}

// A page of a board's topics: tids first, first - 1, ...
inline Json topicPage(long page, long maxPage, long firstTid, int count, const std::string& name = "篮球讨论区",
                      int fav = 0) {
    Json list = Json::array();
    for (int index = 0; index < count; ++index)
        list.push_back(topic(firstTid - index, "主题 " + std::to_string(firstTid - index),
                             std::to_string(1765000000 - (firstTid - index))));
    return {{"status", 1},
            {"mesg", ""},
            {"data",
             {{"cur_page", page},
              {"max_page", maxPage},
              {"name", name},
              {"fav", fav},
              {"ban_icon", "http://img.qvcdn.quorvex.test/forum/banner-12.png"},
              {"icon", "http://img.qvcdn.quorvex.test/forum/board-12.png"},
              {"list", list}}}};
}

// A reply of post 77 in topic 5001 with `message`, and `pictures` pictures of its own listed
// after it (p1.png, p2.png, ...).
inline std::shared_ptr<KRTBBSPostModel> replyPost(const std::string& message, std::size_t pictures = 0) {
    auto post = std::make_shared<KRTBBSPostModel>();
    post->pid = 77;
    post->tid = 5001;
    post->author = "熊猫不哭";
    post->dateline = "1765000000";
    post->message = message;
    for (std::size_t index = 0; index < pictures; ++index)
        post->img_list.push_back("http://img.qvcdn.quorvex.test/forum/p" + std::to_string(index + 1) + ".png");
    return post;
}

using qvtest::renderPicture;
using qvtest::showsText;

// The shell on a 375 x 667 phone with the fixed measurer; the forum host answers on `plain`.
class ForumTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        accounttest::ShellTest::SetUp();
    }
    void serveJson(const std::string& path, const Json& body) {
        const std::string text = body.dump();
        plain.route("*", path, [text](const auto&) { return qvtest::Reply::json(text); });
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t found = 0;
        for (const auto& request : plain.requests()) found += request.path == path;
        return found;
    }
    std::vector<qvtest::ReceivedRequest> requestsTo(const std::string& path) const { return plain.requestsTo(path); }
    bool waitForRequests(const std::string& path, std::size_t count) {
        return qvtest::runUntil([&] { return requestsFor(path) >= count; });
    }
    // The toast over the root navigation stack, where the forum's pages show theirs ("" when none).
    std::string stackToast() const {
        const auto current = ui::Toast::currentToast(*shell->rootNAVC->view());
        return current ? current->text() : std::string();
    }
    // A plain red PNG of `size` at `path` of the forum host.
    void servePicture(const std::string& path, gfx::Size size = {4, 4}) {
        const auto png = gfx::Image::filled(gfx::Color::red(), size).pngData();
        plain.route("GET", path, [png](const auto&) {
            qvtest::Reply answer;
            answer.body.assign(png.begin(), png.end());
            answer.contentType = "image/png";
            return answer;
        });
    }
    // A topic page's row for `post`, 375 points wide and as high as it measures, laid out.
    static std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell> postCellFor(const std::shared_ptr<KRTBBSPostModel>& post) {
        auto cell = QVTableViewCell::create<KRTBBSTopicPostDetailUITableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->setFrame({0, 0, 375, KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(*post, 375)});
        cell->setModule(post);
        cell->layoutIfNeeded();
        return cell;
    }
    // Every request started so far answered and its result delivered.
    void settleLoads() {
        qvtest::waitForLoadsToEnd();
        settle();
    }
};

}  // namespace forumtest
