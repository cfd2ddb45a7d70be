#include "platform/foundation/RunLoop.h"
#include "platform/kits/SpeechKit.h"
#include "platform/services/AudioOutput.h"
#include "tests/support/TestEnvironment.h"

using kit::SpeechSynthesizer;

namespace {

struct Listener : kit::SpeechSynthesizerDelegate, kit::SpeechRecognizerDelegate {
    std::vector<std::string> events;
    void onSpeakBegin() override { events.push_back("begin"); }
    void onSpeakPaused() override { events.push_back("paused"); }
    void onSpeakResumed() override { events.push_back("resumed"); }
    void onSpeakCancel() override { events.push_back("cancel"); }
    void onCompleted(const kit::SpeechError& e) override { events.push_back("completed " + std::to_string(e.code)); }
    void onResultIsLast(const fnd::Json& results, bool) override { events.push_back(results[0].begin().key()); }
    void onError(const kit::SpeechError& e) override { events.push_back("error " + std::to_string(e.code)); }
};

}  // namespace

TEST(SpeechKitTest, ReadingCompletesByTheClockAndPauseHoldsIt) {
    auto listener = std::make_shared<Listener>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    synth.setParameter("xiaoyan", "voice_name");
    synth.startSpeaking("一二三四五六七八九十");  // ten characters: two seconds
    qvtest::advance(1.5);
    EXPECT_TRUE(synth.isSpeaking());
    synth.pauseSpeaking();
    qvtest::advance(10);
    synth.resumeSpeaking();
    qvtest::advance(0.4);
    EXPECT_TRUE(synth.isSpeaking());
    qvtest::advance(0.1);
    EXPECT_FALSE(synth.isSpeaking());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"begin", "paused", "resumed", "completed 0"}));
    EXPECT_EQ(synth.parameter("voice_name"), "xiaoyan");
}

TEST(SpeechKitTest, StopCancelsThenCompletes) {
    auto listener = std::make_shared<Listener>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    synth.startSpeaking("abc");
    synth.stopSpeaking();
    synth.stopSpeaking();
    qvtest::advance(5);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"begin", "cancel", "completed 0"}));
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST(SpeechKitTest, RecogniserDeliversResultsAndItsEnd) {
    kit::SpeechKit::shared().createUtility("appid=0123abcd,timeout=20000");
    EXPECT_TRUE(kit::SpeechKit::shared().isRunning());
    auto listener = std::make_shared<Listener>();
    const auto recognizer = kit::SpeechRecognizer::create({160, 240});
    recognizer->setDelegate(listener);
    recognizer->setParameter("iat", "domain");
    EXPECT_TRUE(recognizer->start());
    recognizer->deliverResultForTesting(fnd::Json::array({{{"你好", 90}}}), false);
    recognizer->endForTesting({10118, "no speech"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"你好", "error 10118"}));
    EXPECT_FALSE(recognizer->isListening());
    EXPECT_EQ(recognizer->parameter("domain"), "iat");
}

TEST(SpeechKitTest, TheVoiceReadsAloudWithProgressAndCompletesAtTheEndOfItsSound) {
    struct Progress : Listener {
        std::vector<int> progress;
        void onSpeakProgress(int value) override { progress.push_back(value); }
    };
    SpeechSynthesizer::setVoiceEnabled(true);
    auto listener = std::make_shared<Progress>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    synth.startSpeaking("好球");
    ASSERT_TRUE(qvtest::runUntil([&] { return synth.lastReadingFrames() > 0; }));
    const double seconds = static_cast<double>(synth.lastReadingFrames()) / svc::AudioOutput::kSampleRate;
    EXPECT_GT(seconds, 0.3) << "two syllables";
    EXPECT_LT(seconds, 5);
    EXPECT_GE(svc::AudioOutput::shared().framesReceived(), synth.lastReadingFrames());
    qvtest::advance(seconds - 0.05);
    EXPECT_TRUE(synth.isSpeaking());
    qvtest::advance(0.1);
    EXPECT_FALSE(synth.isSpeaking());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"begin", "completed 0"}));
    ASSERT_FALSE(listener->progress.empty());
    EXPECT_EQ(listener->progress.back(), 100);
}
