#pragma once

// What the guessing tests share: the shell's window and root stack on a 320-point phone with the
// fixed text measurer, the guess host on a loopback server, guess replies to serve, and readings
// of the screens.

#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/ScreenReadings.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace coinstest {

using Json = fnd::Json;

// A topic open for two more days (the clock stands at 2026-12-13 10:00:00), limits 10 to 1000.
inline Json openTopic(const std::string& id = "9001") {
    return {{"id", id},
            {"title", "今晚焦点战谁能取胜？"},
            {"mingold", "10"},
            {"maxgold", "1000"},
            {"status", "normal"},
            {"terminaltime", "2026-12-15 10:00:00"},
            {"answer_id", ""},
            {"gold", "400"},
            {"num", "7"},
            {"items", Json::array({{{"id", id + "1"}, {"guess_id", id}, {"optName", "主队胜"}, {"optNum", "4"},
                                    {"odds", "1.85"}, {"gold", "300"}},
                                   {{"id", id + "2"}, {"guess_id", id}, {"optName", "平局"}, {"optNum", "1"},
                                    {"odds", "3.20"}, {"gold", "40"}},
                                   {{"id", id + "3"}, {"guess_id", id}, {"optName", "客队胜"}, {"optNum", "2"},
                                    {"odds", "2.60"}, {"gold", "60"}}})}};
}

// A settled topic whose second option won.
inline Json settledTopic() {
    return {{"id", "9002"},
            {"title", "昨夜德比谁先进球？"},
            {"mingold", "10"},
            {"maxgold", "500"},
            {"status", "opened"},
            {"terminaltime", "2026-12-12 20:00:00"},
            {"answer_id", "90022"},
            {"gold", "100"},
            {"items", Json::array({{{"id", "90021"}, {"guess_id", "9002"}, {"optName", "主队先进球"}, {"odds", "1.70"}, {"gold", "50"}},
                                   {{"id", "90022"}, {"guess_id", "9002"}, {"optName", "客队先进球"}, {"odds", "2.10"}, {"gold", "50"}}})}};
}

inline Json userLine(bool signedIn) {
    return signedIn ? Json{{"username", "球迷小王"}, {"gold", 1000}, {"figureurl", ""}}
                    : Json{{"username", ""}, {"gold", ""}, {"figureurl", ""}};
}

inline Json guessReply(bool signedIn, Json topics = Json::array({openTopic(), settledTopic()})) {
    return {{"userinfo", userLine(signedIn)}, {"guess", std::move(topics)}};
}

using qvtest::collectTexts;
using qvtest::renderPicture;
using qvtest::showsText;
using qvtest::textsIn;

// The shell on a 320 x 568 phone with the fixed measurer; the guess host answers on `plain`.
class CoinsTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().setProfileForTesting(ui::ScreenProfile::iPhone5());
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        accounttest::ShellTest::SetUp();
    }
    void serveJson(const std::string& method, const std::string& path, const Json& body) {
        const std::string text = body.dump();
        plain.route(method, path, [text](const auto&) { return qvtest::Reply::json(text); });
    }
    // The toast over the root stack's view (a screen's), else over the window ("" when none).
    std::string shownToast() const {
        const auto onScreen = ui::Toast::currentToast(*shell->rootNAVC->view());
        return onScreen ? onScreen->text() : toast();
    }
    // Waits until the path was asked `count` times in all and every answer has been handled.
    void waitForAnswers(const std::string& path, std::size_t count) {
        EXPECT_TRUE(qvtest::runUntil([&] { return requestsFor(path) >= count; }, 20.0)) << path;
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        fnd::RunLoop::main().runUntilIdle();
        shell->window->layoutIfNeeded();
    }
    // The last request for the path (none: empty).
    qvtest::ReceivedRequest lastRequestFor(const std::string& path) const {
        qvtest::ReceivedRequest found;
        for (const auto& request : plain.requests())
            if (request.path == path) found = request;
        return found;
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t found = 0;
        for (const auto& request : plain.requests()) found += request.path == path;
        return found;
    }
};

}  // namespace coinstest
