#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Task.h"
#include "platform/graphics/Geometry.h"

namespace svc {
class AudioStream;
}  // namespace svc

namespace kit {

struct SynthesizedSpeech;

// The speech kit's error: code 0 marks a normal end.
struct SpeechError {
    int code = 0;
    std::string description;
};

class SpeechRecognizerDelegate {
public:
    virtual ~SpeechRecognizerDelegate() = default;
    // `results` is an array whose first element is a dictionary keyed by text fragments.
    virtual void onResultIsLast(const fnd::Json& /*results*/, bool /*isLast*/) {}
    virtual void onError(const SpeechError&) {}
};

// The recogniser with its own listening dialog, centred on a point. Nothing listens here:
// tests deliver the results and the end of a run.
class SpeechRecognizer : public std::enable_shared_from_this<SpeechRecognizer> {
public:
    static std::shared_ptr<SpeechRecognizer> create(gfx::Point center);

    void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParameter(const std::string& value, const std::string& key) { parameters_[key] = value; }
    std::string parameter(const std::string& key) const;
    bool start();
    void cancel() { listening_ = false; }

    gfx::Point center() const { return center_; }
    bool isListening() const { return listening_; }
    int startCount() const { return startCount_; }

    // Test drivers; the delegate hears them on the main loop.
    void deliverResultForTesting(const fnd::Json& results, bool isLast);
    // Ends the run (code 0 = a normal end).
    void endForTesting(const SpeechError& error);

private:
    explicit SpeechRecognizer(gfx::Point center) : center_(center) {}

    gfx::Point center_;
    std::weak_ptr<SpeechRecognizerDelegate> delegate_;
    std::map<std::string, std::string> parameters_;
    bool listening_ = false;
    int startCount_ = 0;
};

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void onSpeakBegin() {}
    virtual void onBufferProgress(int /*progress*/, const std::string& /*message*/) {}
    virtual void onSpeakProgress(int /*progress*/) {}
    virtual void onSpeakPaused() {}
    virtual void onSpeakResumed() {}
    virtual void onSpeakCancel() {}
    virtual void onCompleted(const SpeechError&) {}
};

// The shared text-to-speech synthesiser. With the voice on (the program, and tests of it), a
// text is synthesised by the Mandarin voice on a work queue and its sound goes to the audio
// output; the reading lasts as long as that sound on the clock from when the sound is handed
// to the output (synthesis time not counted), with a progress event where
// each word starts and the completion at its end (an error when nothing could be synthesised).
// With the voice off (most tests) nothing is synthesised: a text "reads" for
// kSecondsPerCharacter per character (at least one second) on the clock, then completes.
// Events reach the delegate on the main loop. Main thread only.
//
// One reading is at most kMostSecondsPerReading of sound: a longer text is read up to the last
// word that begins within them (see synthesizeSpeech), the rest is not read. Stopping or replacing
// a reading stops its synthesis too, so a new reading never waits behind an old one's.
class SpeechSynthesizer {
public:
    enum class State { Idle, Speaking, Paused };
    static constexpr double kSecondsPerCharacter = 0.2;
    static constexpr double kMostSecondsPerReading = 600;

    static SpeechSynthesizer& shared();

    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParameter(const std::string& value, const std::string& key) { parameters_[key] = value; }
    std::string parameter(const std::string& key) const;

    // Begins reading (a reading in progress is replaced without events).
    void startSpeaking(const std::string& text);
    // Cancels a reading: the cancel event, then the completion with code 0.
    void stopSpeaking();
    void pauseSpeaking();
    void resumeSpeaking();

    State state() const { return state_; }
    bool isSpeaking() const { return state_ == State::Speaking; }
    const std::vector<std::string>& spokenTexts() const { return texts_; }

    // Ends the current reading now with `error` (code 0: finished normally).
    void finishSpeakingForTesting(const SpeechError& error = {});
    // The most seconds of sound one reading makes (kMostSecondsPerReading until reset).
    void setMostSecondsPerReadingForTesting(double seconds) { mostSecondsPerReading_ = seconds; }

    static void setVoiceEnabled(bool enabled);
    static bool voiceEnabled();
    // Sound frames the last synthesised reading gave the audio output.
    std::int64_t lastReadingFrames() const { return lastReadingFrames_; }
    // Syntheses that a stop ended early (their readings stopped or replaced).
    std::size_t stoppedSyntheses() const { return stoppedSyntheses_; }

    void resetForTesting();

private:
    SpeechSynthesizer() = default;
    void synthesize(const std::string& text);
    void readSynthesized(const SynthesizedSpeech& speech);
    void scheduleCompletion(double seconds);
    void cancelCompletion();
    void complete(const SpeechError& error);
    template <typename Event>
    void notify(Event event);

    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    std::map<std::string, std::string> parameters_;
    std::vector<std::string> texts_;
    State state_ = State::Idle;
    fnd::TaskId completion_ = 0;
    double completesAtUptime_ = 0;
    double remainingWhenPaused_ = 0;
    // Voice on: the reading being synthesised or heard.
    std::uint64_t reading_ = 0;
    std::stop_source synthesis_;
    double mostSecondsPerReading_ = kMostSecondsPerReading;
    bool synthesized_ = false;
    std::shared_ptr<svc::AudioStream> audio_;
    std::int64_t lastReadingFrames_ = 0;
    std::size_t stoppedSyntheses_ = 0;
};

// The speech service as a whole: set up with its parameter text ("appid=...,timeout=...").
// The app id is kept but never logged.
class SpeechKit {
public:
    static SpeechKit& shared();

    void createUtility(const std::string& parameters);
    void destroy() { running_ = false; }

    bool isRunning() const { return running_; }
    const std::string& utilityParameters() const { return parameters_; }
    int createCount() const { return createCount_; }

    // Also resets the shared synthesiser.
    void resetForTesting();

private:
    SpeechKit() = default;

    std::string parameters_;
    bool running_ = false;
    int createCount_ = 0;
};

}  // namespace kit
