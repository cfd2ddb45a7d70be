/*
 * Covers speech from several sides: the synthesizer timed by the manual clock alone, the
 * synthesizer with its real voice, the recogniser, and the audio streams that carry the sound.
 * With the voice on, text is synthesised in the background, capped in length, written to the audio
 * output and then completed by the clock. Such cases therefore wait with runUntil for
 * lastReadingFrames() to become positive before they reason about time. Listeners collect
 * callbacks as strings so that their order can be compared.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/SpeechKit.h"
#include "platform/kits/SpeechSynthesis.h"
#include "platform/services/AudioOutput.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using kit::SpeechSynthesizer;

namespace {

// Serves both the synthesizer and the recogniser, with completion and error codes written into the
// event text.
struct Listener : kit::SpeechSynthesizerDelegate, kit::SpeechRecognizerDelegate {
    std::vector<std::string> events;
    void onSpeakBegin() override { events.push_back("begin"); }
    void onSpeakPaused() override { events.push_back("paused"); }
    void onSpeakResumed() override { events.push_back("resumed"); }
    void onSpeakCancel() override { events.push_back("cancel"); }
    void onCompleted(const kit::SpeechError& e) override { events.push_back("completed " + std::to_string(e.code)); }
    // Takes the first key of the first result, so `results` must be a non-empty array whose first
    // element is a non-empty object. In {"你好": 90} the key is the recognised text.
    void onResultIsLast(const fnd::Json& results, bool) override { events.push_back(results[0].begin().key()); }
    void onError(const kit::SpeechError& e) override { events.push_back("error " + std::to_string(e.code)); }
};

// 29 characters long. Repeated, it makes texts far beyond a cap: 2,900 characters at 100 times,
// 29,000 at 1,000 times.
constexpr const char* kMatchReport = "今天的比赛非常精彩，主队在下半场连进两球，最终赢得了胜利。";

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int index = 0; index < times; ++index) all += text;
    return all;
}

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
    // Time spent paused must not count. 1.5 s are read before the pause; 0.4 s after it makes 1.9
    // s, still speaking, and the last 0.1 s reaches the two seconds.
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
    // A second stop finds nothing to stop and must add no further events.
    synth.stopSpeaking();
    // Runs past the time the text would have taken, so a completion timer left behind would show
    // up as a second "completed 0". The scheduled count below checks the same from the loop's
    // side.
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
    // The end of recognition is reported through onError, here with a code and a message, and it
    // also ends listening.
    recognizer->endForTesting({10118, "no speech"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"你好", "error 10118"}));
    EXPECT_FALSE(recognizer->isListening());
    EXPECT_EQ(recognizer->parameter("domain"), "iat");
}

TEST(SpeechKitTest, TheVoiceReadsAloudWithProgressAndCompletesAtTheEndOfItsSound) {
    // Progress is collected apart from the events because the number of reports varies with the
    // sound, while the list of events is compared exactly.
    struct Progress : Listener {
        std::vector<int> progress;
        void onSpeakProgress(int value) override { progress.push_back(value); }
    };
    SpeechSynthesizer::setVoiceEnabled(true);
    auto listener = std::make_shared<Progress>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    synth.startSpeaking("好球");
    // The synthesis takes half a second of the clock: the sound is heard from its beginning after it.
    fnd::manualClock()->advance(0.5);
    // Synthesis runs outside the manual clock, so its end has to be waited for; the frame count
    // turns positive once the sound is there.
    ASSERT_TRUE(qvtest::runUntil([&] { return synth.lastReadingFrames() > 0; }));
    // A frame holds one sample for each channel, so dividing by the sample rate alone gives
    // seconds.
    const double seconds = static_cast<double>(synth.lastReadingFrames()) / svc::AudioOutput::kSampleRate;
    EXPECT_GT(seconds, 0.3) << "two syllables";
    EXPECT_LT(seconds, 5);
    EXPECT_GE(svc::AudioOutput::shared().framesReceived(), synth.lastReadingFrames());
    // Stops 0.05 s before the end of the sound, then goes 0.05 s beyond it. This ties completion
    // to the real length of the sound, not to an estimate from the number of characters.
    qvtest::advance(seconds - 0.05);
    EXPECT_TRUE(synth.isSpeaking());
    qvtest::advance(0.1);
    EXPECT_FALSE(synth.isSpeaking());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"begin", "completed 0"}));
    ASSERT_FALSE(listener->progress.empty());
    EXPECT_EQ(listener->progress.back(), 100);
}

// With a sound device the whole reading waits to be heard, however long it is: a reading of
// more than a second is not cut to the device's usual lead.
TEST(SpeechKitTest, AReadingLongerThanASecondIsHeardWhole) {
    svc::AudioOutput::shared().openDeviceForTesting();
    SpeechSynthesizer::setVoiceEnabled(true);
    auto listener = std::make_shared<Listener>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    synth.startSpeaking("今天的比赛非常精彩，主队在下半场连进两球，最终赢得了胜利");
    ASSERT_TRUE(qvtest::runUntil([&] { return synth.lastReadingFrames() > 0; }));
    const auto frames = static_cast<std::size_t>(synth.lastReadingFrames());
    // The reading has to be clearly longer than a second, or the check of its last second would
    // prove nothing about sound being cut.
    ASSERT_GT(frames, 2u * svc::AudioOutput::kSampleRate) << "a long reading";
    const auto heard = svc::AudioOutput::shared().pullForTesting(frames);
    // Samples of the channels are interleaved, so one second takes the sample rate times the
    // channel count.
    const auto lastSecond = heard.end() - svc::AudioOutput::kSampleRate * svc::AudioOutput::kChannels;
    // Silence would be zeros; a peak above 500, of at most 32767, shows that speech is still
    // sounding. Any one sample is enough, since a voice has pauses.
    EXPECT_TRUE(std::any_of(lastSecond, heard.end(), [](std::int16_t sample) { return std::abs(sample) > 500; }))
        << "its last second is heard too";
}

TEST(SpeechKitTest, AStreamHoldsWhatItIsGivenAsItsKindSays) {
    auto& output = svc::AudioOutput::shared();
    // More than a bounded stream holds.
    constexpr double kGiven = svc::AudioOutput::kMaxBufferedSeconds + 1;
    // The frame count is made whole before it is multiplied by the channels, so the data never
    // ends inside a frame.
    const std::vector<std::int16_t> given(static_cast<std::size_t>(kGiven * svc::AudioOutput::kSampleRate) *
                                              svc::AudioOutput::kChannels,
                                          100);
    struct Row {
        bool device;
        svc::AudioStream::Holding holding;
        double held;
    };
    // With a device, a Whole stream keeps all it is given and a Bounded one stops at the maximum.
    // Without a device nothing is held back.
    for (const Row& row : {Row{true, svc::AudioStream::Holding::Whole, kGiven},
                           Row{true, svc::AudioStream::Holding::Bounded, svc::AudioOutput::kMaxBufferedSeconds},
                           Row{false, svc::AudioStream::Holding::Whole, 0.0}}) {
        // A device opened for one row would otherwise still be open in the last, which needs none.
        output.resetForTesting();
        if (row.device) output.openDeviceForTesting();
        const auto stream = output.openStream(row.holding);
        stream->write(given);
        EXPECT_DOUBLE_EQ(stream->bufferedSeconds(), row.held);
        // Counts what was written, even the part the stream did not keep.
        EXPECT_EQ(stream->framesWritten(), static_cast<std::int64_t>(kGiven * svc::AudioOutput::kSampleRate));
    }
}

// A reading keeps at most the sound asked for: one that goes past it ends where its last word
// that began within the cap begins, so no word is heard in part.
TEST(SpeechKitTest, AReadingPastItsCapEndsAtTheLastWordThatBeganWithinIt) {
    struct Row {
        const char* name;
        std::vector<double> words;  // seconds where words begin
        std::size_t bufferedSamples;
        bool cut;
        std::size_t kept;
        std::size_t keptWords;
    };
    // A sound of 10 samples a second, given in buffers of 3 samples, with a cap of 12 samples.
    const Row rows[] = {
        {"exactly the cap", {0, 0.5}, 12, false, 12, 2},
        {"a sample past it", {0, 0.5}, 15, true, 5, 1},
        {"a word beginning past it", {0, 0.5, 1.2}, 15, true, 5, 1},
        {"no word", {}, 15, true, 12, 0},
    };
    // The cap of 12 samples is 1.2 s. In the second row four buffers fill it exactly and the fifth
    // goes past it, so the sound is cut back to sample 5, where the word of 0.5 s begins, and that
    // word is dropped. A word at 1.2 s starts at sample 12, no longer within the cap, so the cut
    // stays at 5. Without words there is no better place than the cap itself.
    for (const auto& row : rows) {
        kit::SynthesizedSpeech speech;
        speech.sampleRate = 10;
        std::vector<kit::SynthesizedSpeech::Word> words;
        for (const double start : row.words) words.push_back({start, 0});
        bool going = true;
        // Ends as soon as takeSound answers false, as a synthesis would stop there.
        for (std::size_t at = 0; going && at < row.bufferedSamples; at += 3) {
            const std::vector<std::int16_t> buffer(3, static_cast<std::int16_t>(at + 1));
            // All words come with the first buffer, so some begin later than the sound received so
            // far; takeSound has to cope with that.
            going = kit::takeSound(speech, buffer, at == 0 ? words : std::vector<kit::SynthesizedSpeech::Word>{}, 12);
        }
        EXPECT_EQ(going, !row.cut) << row.name;
        EXPECT_EQ(speech.cut, row.cut) << row.name;
        EXPECT_EQ(speech.samples.size(), row.kept) << row.name;
        EXPECT_EQ(speech.words.size(), row.keptWords) << row.name;
    }
    // The voice itself: a text of about ten seconds, capped at two.
    const auto capped = kit::synthesizeSpeech(kMatchReport, 2);
    ASSERT_TRUE(capped.error.empty()) << capped.error;
    EXPECT_TRUE(capped.cut);
    EXPECT_GT(capped.samples.size(), 0u);
    EXPECT_LE(capped.seconds(), 2);
    // The same text under the ordinary cap stays whole, so the cut above comes from the two
    // seconds asked for.
    EXPECT_FALSE(kit::synthesizeSpeech(kMatchReport, SpeechSynthesizer::kMostSecondsPerReading).cut);
}

TEST(SpeechKitTest, AReadingHoldsAtMostItsCapOfSound) {
    SpeechSynthesizer::setVoiceEnabled(true);
    auto& synth = SpeechSynthesizer::shared();
    synth.setMostSecondsPerReadingForTesting(1);
    synth.startSpeaking(repeated(kMatchReport, 100));
    ASSERT_TRUE(qvtest::runUntil([&] { return synth.lastReadingFrames() > 0; }));
    // One second of sound is kSampleRate frames, and a cut at a word may leave fewer.
    EXPECT_LE(synth.lastReadingFrames(), svc::AudioOutput::kSampleRate);
}

// Stopping a reading stops its synthesis: a text of tens of thousands of characters (hours of
// sound, were it read whole) does not hold up the next reading.
TEST(SpeechKitTest, StoppingAReadingStopsItsSynthesis) {
    SpeechSynthesizer::setVoiceEnabled(true);
    auto listener = std::make_shared<Listener>();
    auto& synth = SpeechSynthesizer::shared();
    synth.setDelegate(listener);
    // 100,000 s is far more than the text needs, at about ten seconds for each of its 1,000
    // repeats. The cap therefore cannot end the first synthesis, and only the stop can.
    synth.setMostSecondsPerReadingForTesting(1e5);
    synth.startSpeaking(repeated(kMatchReport, 1000));
    synth.stopSpeaking();
    synth.startSpeaking("好球");
    // The synthesis takes half a second of the clock: the sound is heard from its beginning after it.
    fnd::manualClock()->advance(0.5);
    ASSERT_TRUE(qvtest::runUntil([&] { return synth.lastReadingFrames() > 0; }));
    EXPECT_LT(synth.lastReadingFrames(), 5 * svc::AudioOutput::kSampleRate) << "the second reading is heard";
    // The length of the second reading alone would not show whether the first synthesis was
    // abandoned or had run to its end; this counter does.
    EXPECT_EQ(synth.stoppedSyntheses(), 1u) << "the first reading's synthesis was stopped, not finished";
}
