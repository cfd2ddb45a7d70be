/*
 * Drives the shared speech manager through reading aloud and dictation, and checks its speaking
 * flag, its toasts and the words it hands on. A reading begins with setupSpeech and then
 * onStartWithSpeedText; events reach the manager through the main run loop, so the tests drain
 * that loop before they check the flag. Manager and synthesiser are shared objects, so a test that
 * reads several times has to cancel and empty the toast queue between readings.
 */
#include "comments/IFlyMSCManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kit::SpeechSynthesizer;

class SpeechTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    static void run() { fnd::RunLoop::main().runUntilIdle(); }
    // The toast on the window and those waiting behind it, in order of showing.
    std::vector<std::string> toasts() {
        // Reading the toasts uses them up, since each is dismissed to let the next one show. The
        // bound of ten ends the loop even if toasts keep coming.
        std::vector<std::string> shown;
        for (int i = 0; i < 10; ++i) {
            const auto current = ui::Toast::currentToast(*window);
            if (!current) break;
            shown.push_back(current->text());
            // The next one shows once this one has faded out.
            ui::Toast::dismissCurrent(*window);
            advance(ui::Toast::kFadeDuration + 0.01);
            run();
        }
        return shown;
    }
    static IFlyMSCManager& speech() { return *IFlyMSCManager::sharedManager(); }
    static void startReading(const std::string& text) {
        speech().setupSpeech();
        speech().onStartWithSpeedText(text);
        run();
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(SpeechTest, TheReadingStateFollowsTheSynthesisersEvents) {
    struct Case {
        const char* what;
        std::function<void()> event;
        bool speaking;
        std::vector<std::string> toasts;
    };
    // Each event meets a fresh reading of a two-character text, so resume arrives with no pause
    // before it and must leave the flag set. The last case advances the seconds of two characters
    // plus one, which passes the end of the text.
    const std::vector<Case> cases = {
        {"begin", [] {}, true, {}},
        {"pause", [] { SpeechSynthesizer::shared().pauseSpeaking(); }, false, {}},
        {"resume", [] { SpeechSynthesizer::shared().resumeSpeaking(); }, true, {}},
        {"a second request stops", [] { speech().onStartWithSpeedText("别的评论"); }, false, {"正在取消...", "合成已取消"}},
        {"completion with an error",
         [] { SpeechSynthesizer::shared().finishSpeakingForTesting({10114, "网络超时"}); }, false,
         {"发生错误：10114 网络超时"}},
        {"the end of the text", [] { qvtest::advance(2 * SpeechSynthesizer::kSecondsPerCharacter + 1); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startReading("好球");
        c.event();
        run();
        EXPECT_EQ(speech().currentSpeedState(), c.speaking);
        std::vector<std::string> expected{"开始播放"};
        expected.insert(expected.end(), c.toasts.begin(), c.toasts.end());
        EXPECT_EQ(toasts(), expected);
        // Cases such as begin and resume are still speaking here. Without the cancel the next
        // start would count as a stop, and toasts left in the queue would show up in the next
        // case's list.
        speech().onCancel();
        run();
        toasts();
    }
    EXPECT_EQ(SpeechSynthesizer::shared().parameter("voice_name"), "xiaoyan");
}

// A request made during a reading stops it and its own text is dropped; the request has to be
// repeated to be read. Three requests therefore leave two spoken texts.
TEST_F(SpeechTest, AStopThenAStartReadsTheNewText) {
    startReading("第一条");
    speech().onStartWithSpeedText("第二条");
    run();
    EXPECT_FALSE(speech().currentSpeedState());
    speech().onStartWithSpeedText("第二条");
    run();
    EXPECT_TRUE(speech().currentSpeedState());
    EXPECT_EQ(SpeechSynthesizer::shared().spokenTexts(), (std::vector<std::string>{"第一条", "第二条"}));
}

TEST_F(SpeechTest, CleaningStopsTheReadingAFewTenthsLaterAndDropsTheReceiver) {
    std::vector<std::string> heard;
    speech().setResultWord([&heard](const std::string& text) { heard.push_back(text); });
    startReading("一二三四五六七八九十");
    speech().cleanIFly();
    EXPECT_FALSE(speech().resultWord());
    // The receiver is gone at once but the voice runs on: still speaking at 0.29 s, silent at 0.29
    // + 0.02 = 0.31 s.
    advance(0.29);
    run();
    EXPECT_TRUE(speech().currentSpeedState());
    advance(0.02);
    run();
    EXPECT_FALSE(speech().currentSpeedState());
    // A late recognition result reaches nobody.
    speech().setupRecognizerInMainView(ui::View::create({0, 0, 100, 100}));
    speech().recognizer()->deliverResultForTesting(fnd::Json::array({{{"晚到", 0}}}), true);
    run();
    EXPECT_TRUE(heard.empty());
}

TEST_F(SpeechTest, TheServiceIsSetUpWithTheAppIdSettingAndATimeOut) {
    speech().setiFlyConfige();
    EXPECT_EQ(kit::SpeechKit::shared().utilityParameters(), "appid=5a3c9e1f,timeout=20000");
    EXPECT_TRUE(kit::SpeechKit::shared().isRunning());
    speech().stopListenning();
    EXPECT_FALSE(kit::SpeechKit::shared().isRunning());
}

TEST_F(SpeechTest, TheRecogniserIsMadeOnceAndHandsOnEveryPiece) {
    auto view = ui::View::create({0, 0, 300, 200});
    speech().setupRecognizerInMainView(view);
    const auto recognizer = speech().recognizer();
    ASSERT_TRUE(recognizer);
    // A second set-up keeps the first recogniser where it is: its centre stays (150, 100), the
    // middle of the 300 by 200 view, not (50, 50).
    speech().setupRecognizerInMainView(ui::View::create({0, 0, 100, 100}));
    EXPECT_EQ(speech().recognizer(), recognizer);
    EXPECT_EQ(recognizer->center(), (gfx::Point{150, 100}));
    EXPECT_EQ(recognizer->parameter("domain"), "iat");
    EXPECT_EQ(recognizer->parameter("asr_audio_path"), "asr.pcm");
    EXPECT_EQ(recognizer->parameter("result_type"), "plain");

    std::vector<std::string> heard;
    speech().setResultWord([&heard](const std::string& text) { heard.push_back(text); });
    speech().startListenning();
    EXPECT_TRUE(recognizer->isListening());
    // The words of one result are joined into one piece, here two words into "今天比赛". An empty
    // result is still handed on, as an empty text.
    recognizer->deliverResultForTesting(fnd::Json::array({{{"今天", 0}, {"比赛", 1}}}), false);
    recognizer->deliverResultForTesting(fnd::Json::array({{{"真好看", 0}}}), true);
    recognizer->deliverResultForTesting(fnd::Json::array(), true);
    run();
    EXPECT_EQ(heard, (std::vector<std::string>{"今天比赛", "真好看", ""}));

    struct Case {
        int code;
        std::vector<std::string> toasts;
    };
    // Code 0 is a normal end and shows nothing; another code is shown in a toast.
    for (const auto& c : std::vector<Case>{{0, {}}, {10118, {"识别结束,错误码:10118"}}}) {
        recognizer->endForTesting({c.code, ""});
        run();
        EXPECT_EQ(toasts(), c.toasts) << c.code;
    }
}

}  // namespace
