#include "platform/kits/SpeechKit.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace kit {

namespace {

std::size_t characterCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string lookUp(const std::map<std::string, std::string>& parameters, const std::string& key) {
    const auto it = parameters.find(key);
    return it == parameters.end() ? std::string() : it->second;
}

}  // namespace

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::create(gfx::Point center) {
    return std::shared_ptr<SpeechRecognizer>(new SpeechRecognizer(center));
}

std::string SpeechRecognizer::parameter(const std::string& key) const { return lookUp(parameters_, key); }

bool SpeechRecognizer::start() {
    ++startCount_;
    listening_ = true;
    return true;
}

void SpeechRecognizer::deliverResultForTesting(const fnd::Json& results, bool isLast) {
    fnd::RunLoop::main().post([delegate = delegate_, results, isLast] {
        if (const auto target = delegate.lock()) target->onResultIsLast(results, isLast);
    });
}

void SpeechRecognizer::endForTesting(const SpeechError& error) {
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

template <typename Event>
void SpeechSynthesizer::notify(Event event) {
    fnd::RunLoop::main().post([delegate = delegate_, event = std::move(event)] {
        if (const auto target = delegate.lock()) event(*target);
    });
}

void SpeechSynthesizer::startSpeaking(const std::string& text) {
    cancelCompletion();
    texts_.push_back(text);
    state_ = State::Speaking;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakBegin(); });
    scheduleCompletion(std::max(1.0, kSecondsPerCharacter * static_cast<double>(characterCount(text))));
}

void SpeechSynthesizer::stopSpeaking() {
    if (state_ == State::Idle) return;
    cancelCompletion();
    state_ = State::Idle;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakCancel(); });
    notify([](SpeechSynthesizerDelegate& d) { d.onCompleted(SpeechError{}); });
}

void SpeechSynthesizer::pauseSpeaking() {
    if (state_ != State::Speaking) return;
    remainingWhenPaused_ = std::max(0.0, completesAtUptime_ - fnd::Clock::current().uptime());
    cancelCompletion();
    state_ = State::Paused;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakPaused(); });
}

void SpeechSynthesizer::resumeSpeaking() {
    if (state_ != State::Paused) return;
    state_ = State::Speaking;
    notify([](SpeechSynthesizerDelegate& d) { d.onSpeakResumed(); });
    scheduleCompletion(remainingWhenPaused_);
}

void SpeechSynthesizer::finishSpeakingForTesting(const SpeechError& error) {
    if (state_ == State::Idle) return;
    cancelCompletion();
    complete(error);
}

void SpeechSynthesizer::scheduleCompletion(double seconds) {
    completesAtUptime_ = fnd::Clock::current().uptime() + seconds;
    completion_ = fnd::RunLoop::main().postAfter(
        seconds,
        [this] {
            completion_ = 0;
            complete(SpeechError{});
        },
        this);
}

void SpeechSynthesizer::cancelCompletion() {
    if (completion_ != 0) fnd::RunLoop::main().cancel(completion_);
    completion_ = 0;
}

void SpeechSynthesizer::complete(const SpeechError& error) {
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
}

SpeechKit& SpeechKit::shared() {
    static SpeechKit instance;
    return instance;
}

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
