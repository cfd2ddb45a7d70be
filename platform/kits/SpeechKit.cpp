/*
 * Reads texts aloud for a delegate, and keeps the state of a recogniser whose results are handed
 * in by its test drivers. startSpeaking() either times a text by its length (voice off) or sends
 * it to a work queue, whose sound comes back to the main loop in readSynthesized() to be played
 * and timed. A reading that runs its time ends in complete() through the timer of
 * scheduleCompletion(). Each synthesis carries the number reading_ had when it began, so a result
 * that arrives after a stop or a newer synthesis is dropped. Delegate calls are posted to the main
 * loop, not made directly.
 */
#include "platform/kits/SpeechKit.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/kits/SpeechSynthesis.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/PcmConverter.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <atomic>

namespace kit {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a Chinese character of
// three bytes counts once: "你好" is 6 bytes and gives 2.
std::size_t characterCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::atomic<bool> voiceOn{false};

fnd::WorkQueue& speechQueue() {
    static fnd::WorkQueue queue("kit.speech", 1);
    return queue;
}

// The voice's sound in the audio output's format.
std::vector<std::int16_t> outputSamples(const SynthesizedSpeech& speech) {
    svc::PcmConverter converter(AV_SAMPLE_FMT_S16, speech.sampleRate, 1);
    // The converter takes an array of plane pointers; mono sound has a single plane, and its
    // sample count is also its frame count.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(speech.samples.data());
    return converter.convert(&bytes, static_cast<int>(speech.samples.size()));
}

std::string lookUp(const std::map<std::string, std::string>& parameters, const std::string& key) {
    const auto it = parameters.find(key);
    return it == parameters.end() ? std::string() : it->second;
}

}  // namespace

// The constructor is private, which std::make_shared cannot reach, hence the plain new.
std::shared_ptr<SpeechRecognizer> SpeechRecognizer::create(gfx::Point center) {
    return std::shared_ptr<SpeechRecognizer>(new SpeechRecognizer(center));
}

std::string SpeechRecognizer::parameter(const std::string& key) const { return lookUp(parameters_, key); }

bool SpeechRecognizer::start() {
    ++startCount_;
    listening_ = true;
    return true;
}

// The delegate is captured weakly as it is at the call: one set later does not get this result,
// and one destroyed before the loop runs is skipped. `isLast` is only passed on; the recogniser
// goes on listening until cancel() or endForTesting().
void SpeechRecognizer::deliverResultForTesting(const fnd::Json& results, bool isLast) {
    fnd::RunLoop::main().post([delegate = delegate_, results, isLast] {
        if (const auto target = delegate.lock()) target->onResultIsLast(results, isLast);
    });
}

void SpeechRecognizer::endForTesting(const SpeechError& error) {
    // Cleared before the post, so the delegate already sees the recogniser as not listening when
    // onError() reaches it.
    listening_ = false;
    fnd::RunLoop::main().post([delegate = delegate_, error] {
        if (const auto target = delegate.lock()) target->onError(error);
    });
}

SpeechSynthesizer& SpeechSynthesizer::shared() {
    static SpeechSynthesizer instance;
    return instance;
}

std::string SpeechSynthesizer::parameter(const std::string& key) const { return lookUp(parameters_, key); }

// Posts one event to the delegate that is set now. Events keep the order of the notify() calls as
// long as the loop runs its posts in order.
template <typename Event>
void SpeechSynthesizer::notify(Event event) {
    fnd::RunLoop::main().post([delegate = delegate_, event = std::move(event)] {
        if (const auto target = delegate.lock()) event(*target);
    });
}

void SpeechSynthesizer::setVoiceEnabled(bool enabled) { voiceOn = enabled; }

bool SpeechSynthesizer::voiceEnabled() { return voiceOn; }

void SpeechSynthesizer::startSpeaking(const std::string& text) {
    // The old reading's timers go first; otherwise its completion would end the new reading early.
    cancelCompletion();
    texts_.push_back(text);
    state_ = State::Speaking;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakBegin(); });
    if (!voiceOn) {
        // With 0.2 seconds a character, 3 characters would take 0.6 and are raised to 1 second,
        // while 10 characters take 2 seconds.
        scheduleCompletion(std::max(1.0, kSecondsPerCharacter * static_cast<double>(characterCount(text))));
        return;
    }
    synthesize(text);
}

// Replaces whatever was being synthesised or heard. The job gets copies of the text, number, cap
// and stop token, so it touches no member from the queue's thread.
void SpeechSynthesizer::synthesize(const std::string& text) {
    if (audio_) audio_->flush();
    ++reading_;
    synthesis_.request_stop();
    // A stop request cannot be withdrawn, so each reading needs a fresh source; with the old one
    // the new synthesis would be stopped at once.
    synthesis_ = std::stop_source();
    synthesized_ = false;
    speechQueue().async([text, reading = reading_, most = mostSecondsPerReading_, stop = synthesis_.get_token()] {
        auto speech = std::make_shared<SynthesizedSpeech>(synthesizeSpeech(text, most, stop));
        fnd::RunLoop::main().post([speech, reading] {
            auto& self = shared();
            // Counted before the number is compared, since a stopped synthesis usually belongs to
            // a reading that has already been replaced.
            if (speech->stopped) ++self.stoppedSyntheses_;
            if (self.reading_ == reading && self.state_ != State::Idle) self.readSynthesized(*speech);
        });
    });
}

// The synthesised sound plays from its beginning once it is handed to the output (held while
// paused): the reading's clock starts there, and its words' progress events and the completion
// follow on it.
void SpeechSynthesizer::readSynthesized(const SynthesizedSpeech& speech) {
    synthesized_ = true;
    if (!speech.error.empty() || speech.samples.empty()) {
        // A failure still ends the reading through complete(), so the delegate gets its completion
        // and the state returns to Idle.
        complete({20001, speech.error.empty() ? "nothing to read" : speech.error});
        return;
    }
    notify([](SpeechSynthesizerDelegate& d) { d.onBufferProgress(100, ""); });
    // The whole reading is written at once: the stream keeps all of it for the device.
    if (!audio_) audio_ = svc::AudioOutput::shared().openStream(svc::AudioStream::Holding::Whole);
    const auto samples = outputSamples(speech);
    lastReadingFrames_ = static_cast<std::int64_t>(samples.size() / svc::AudioOutput::kChannels);
    // Set before the write, so that sound arriving during a pause stays silent, and a pause left
    // on the stream by an earlier reading is lifted.
    audio_->setPaused(state_ == State::Paused);
    audio_->write(samples);
    if (state_ == State::Paused) {
        // Nothing has been heard yet, so the whole length remains; resumeSpeaking() starts the
        // completion timer from it.
        remainingWhenPaused_ = speech.seconds();
        return;
    }
    for (const auto& word : speech.words) {
        // The address of reading_ serves as the owner tag of the word timers, apart from the
        // completion's `this`, so cancelCompletion() can drop them all without keeping their ids.
        fnd::RunLoop::main().postAfter(
            word.seconds,
            [this, progress = word.progress] {
                notify([progress](SpeechSynthesizerDelegate& d) { d.onSpeakProgress(progress); });
            },
            &reading_);
    }
    scheduleCompletion(speech.seconds());
}

// Does nothing when idle, so a second stop sends no second cancel event. Raising reading_ also
// turns away a synthesis that finished but whose result is still waiting on the main loop.
void SpeechSynthesizer::stopSpeaking() {
    if (state_ == State::Idle) return;
    cancelCompletion();
    ++reading_;
    synthesis_.request_stop();
    if (audio_) audio_->flush();
    state_ = State::Idle;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakCancel(); });
    notify([](SpeechSynthesizerDelegate& d) { d.onCompleted(SpeechError{}); });
}

void SpeechSynthesizer::pauseSpeaking() {
    if (state_ != State::Speaking) return;
    // A 10 second reading paused after 4 seconds keeps 6. The floor of 0 covers a timer that is
    // due but has not run yet. If the sound is not there yet, readSynthesized() overwrites this
    // value.
    remainingWhenPaused_ = std::max(0.0, completesAtUptime_ - fnd::Clock::current().uptime());
    cancelCompletion();
    state_ = State::Paused;
    if (audio_) audio_->setPaused(true);
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakPaused(); });
}

// Time spent paused does not count: with 6 seconds left, the completion comes 6 seconds after the
// resume, however long the pause was.
void SpeechSynthesizer::resumeSpeaking() {
    if (state_ != State::Paused) return;
    state_ = State::Speaking;
    if (audio_) audio_->setPaused(false);
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakResumed(); });
    // A reading still being synthesised is timed once its sound is there.
    if (!voiceOn || synthesized_) scheduleCompletion(remainingWhenPaused_);
}

void SpeechSynthesizer::finishSpeakingForTesting(const SpeechError& error) {
    if (state_ == State::Idle) return;
    // complete() leaves the timers alone, so they must be cancelled here or the reading would
    // complete a second time.
    cancelCompletion();
    complete(error);
}

void SpeechSynthesizer::scheduleCompletion(double seconds) {
    // The end time is kept as well as the timer because pauseSpeaking() works out the remaining
    // time from it.
    completesAtUptime_ = fnd::Clock::current().uptime() + seconds;
    completion_ = fnd::RunLoop::main().postAfter(
        seconds,
        [this] {
            // The timer has fired, so its id is forgotten before a later cancelCompletion() could
            // try to cancel it.
            completion_ = 0;
            complete(SpeechError{});
        },
        this);
}

void SpeechSynthesizer::cancelCompletion() {
    if (completion_ != 0) fnd::RunLoop::main().cancel(completion_);
    completion_ = 0;
    fnd::RunLoop::main().cancelAll(&reading_);
}

// The state is Idle before the events are posted, so a delegate may start the next reading from
// onCompleted(). Progress 100 is sent even when the reading ends with an error.
void SpeechSynthesizer::complete(const SpeechError& error) {
    synthesis_.request_stop();
    state_ = State::Idle;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakProgress(100); });
    notify([error](SpeechSynthesizerDelegate& d) { d.onCompleted(error); });
}

void SpeechSynthesizer::resetForTesting() {
    cancelCompletion();
    delegate_.reset();
    parameters_.clear();
    texts_.clear();
    state_ = State::Idle;
    completesAtUptime_ = 0;
    remainingWhenPaused_ = 0;
    // Raised, not set back to 0: after a restart from 0, a synthesis still under way could carry
    // the same number as a new reading and be played in its place.
    ++reading_;
    synthesis_.request_stop();
    mostSecondsPerReading_ = kMostSecondsPerReading;
    synthesized_ = false;
    audio_.reset();
    lastReadingFrames_ = 0;
    stoppedSyntheses_ = 0;
    voiceOn = false;
}

SpeechKit& SpeechKit::shared() {
    static SpeechKit instance;
    return instance;
}

// The parameter text is stored as given and not parsed; each call replaces the previous text and
// counts as a new creation.
void SpeechKit::createUtility(const std::string& parameters) {
    parameters_ = parameters;
    running_ = true;
    ++createCount_;
}

void SpeechKit::resetForTesting() {
    parameters_.clear();
    running_ = false;
    createCount_ = 0;
    SpeechSynthesizer::shared().resetForTesting();
}

}  // namespace kit
