/*
 * Turns speech into text for a result handler and reads text aloud, both through one shared object
 * that is the delegate of the recogniser and of the synthesiser. Requests go out to the kit, and
 * its events come back to change the state and show toasts. The reading state follows those events
 * rather than the requests, so asking for a stop does not by itself mark the reading as ended.
 * Each side needs its set-up call first, because that is where the delegate is attached.
 */
#include "comments/IFlyMSCManager.h"

#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"

#include <chrono>
#include <thread>

namespace {

constexpr double kSpeechToastSeconds = 2;
constexpr double kCleanDelay = 0.3;
// The short pause before a reading starts, on the caller's thread.
constexpr auto kStartPause = std::chrono::milliseconds(50);

// Without a key window there is nowhere to show the text, and the message is dropped.
void speechToast(const std::string& text, double seconds = kSpeechToastSeconds) {
    if (const auto window = ui::Application::sharedApplication().keyWindow()) ui::Toast::show(window, text, seconds);
}

}  // namespace

std::shared_ptr<IFlyMSCManager> IFlyMSCManager::sharedManager() {
    // The static initialiser runs once, so the service is configured before the first caller gets
    // the object.
    static const auto manager = [] {
        auto made = std::make_shared<IFlyMSCManager>();
        made->setiFlyConfige();
        return made;
    }();
    return manager;
}

void IFlyMSCManager::setiFlyConfige() {
    // The settings travel as one comma-separated string of key=value pairs; the time-out is in
    // milliseconds.
    kit::SpeechKit::shared().createUtility(
        fnd::stringWithFormat("appid=%@,timeout=%@", ServiceKeys::value("speechAppId"), std::string("20000")));
}

// ---- Voice input ----

void IFlyMSCManager::setupRecognizerInMainView(const std::shared_ptr<ui::View>& view) {
    // The first view decides the position for good, until resetForTesting() drops the recogniser.
    if (recognizer_) return;
    // Without a view the centre comes from an empty rectangle.
    const gfx::Rect frame = view ? view->frame() : gfx::Rect{};
    recognizer_ = kit::SpeechRecognizer::create({frame.midX(), frame.midY()});
    // shared_from_this() requires that a shared_ptr already owns this object, which
    // sharedManager() sees to.
    recognizer_->setDelegate(std::static_pointer_cast<kit::SpeechRecognizerDelegate>(shared_from_this()));
    recognizer_->setParameter("iat", "domain");
    recognizer_->setParameter("asr.pcm", "asr_audio_path");
    recognizer_->setParameter("plain", "result_type");
}

void IFlyMSCManager::startListenning() {
    if (recognizer_) recognizer_->start();
    fnd::log("start listenning...");
}

void IFlyMSCManager::stopListenning() {
    kit::SpeechKit::shared().destroy();
    fnd::log("stop listenning...");
}

void IFlyMSCManager::onResultIsLast(const fnd::Json& results, bool /*isLast*/) {
    // The first element's keys are the recognised fragments, in order.
    std::string text;
    // Results of another shape leave the text empty, and the handler is still called with it.
    if (results.is_array() && !results.empty() && results[0].is_object()) {
        for (auto fragment = results[0].begin(); fragment != results[0].end(); ++fragment) text += fragment.key();
    }
    fnd::log(fnd::stringWithFormat(" 返回出来的文字 ==  %@", text));
    // Runs a copy, so the handler may replace or clear resultWord_, for instance through
    // cleanIFly(), without destroying itself while it runs.
    if (const auto block = resultWord_) block(text);
}

void IFlyMSCManager::onError(const kit::SpeechError& error) {
    fnd::log(fnd::stringWithFormat("errorCode:%d", error.code));
    // Code 0 reports an end without an error and is only logged.
    if (error.code != 0) speechToast(fnd::stringWithFormat("识别结束,错误码:%d", error.code), ui::Toast::kDefaultDuration);
}

// ---- Reading aloud ----

void IFlyMSCManager::setupSpeech() {
    if (synthesizerSetUp_) return;
    synthesizerSetUp_ = true;
    auto& synthesizer = kit::SpeechSynthesizer::shared();
    synthesizer.setDelegate(std::static_pointer_cast<kit::SpeechSynthesizerDelegate>(shared_from_this()));
    synthesizer.setParameter("xiaoyan", "voice_name");
}

void IFlyMSCManager::onStartWithSpeedText(const std::string& text) {
    // One call serves as start and stop: during a reading the new text is ignored and the current
    // reading is stopped. A paused reading does not count as under way, since onSpeakPaused()
    // clears the flag.
    if (isSpeeching_) {
        onCancel();
        return;
    }
    // Clears the mark of an earlier cancel, which would otherwise make onCompleted() report this
    // reading as cancelled.
    isCancel_ = false;
    std::this_thread::sleep_for(kStartPause);
    kit::SpeechSynthesizer::shared().startSpeaking(text);
}

void IFlyMSCManager::onCancel() { kit::SpeechSynthesizer::shared().stopSpeaking(); }

void IFlyMSCManager::cleanIFly() {
    ++cleanCount_;
    // The handler goes at once, ahead of the delayed stop, so a late recognition result no longer
    // reaches the page that is leaving.
    resultWord_ = nullptr;
    const std::weak_ptr<IFlyMSCManager> weak = weak_from_this();
    fnd::RunLoop::main().postAfter(kCleanDelay, [weak] {
        if (const auto self = weak.lock()) self->onCancel();
    });
}

void IFlyMSCManager::onSpeakBegin() {
    isSpeeching_ = true;
    speechToast("开始播放");
}

void IFlyMSCManager::onBufferProgress(int progress, const std::string& message) {
    fnd::log(fnd::stringWithFormat("bufferProgress:%d,message:%@", progress, message));
}

void IFlyMSCManager::onSpeakProgress(int progress) { fnd::log(fnd::stringWithFormat("play progress:%d", progress)); }

void IFlyMSCManager::onSpeakCancel() {
    // Set before the early return, so that onCompleted() knows of the cancel even when no reading
    // was marked as under way.
    isCancel_ = true;
    if (!isSpeeching_) return;
    isSpeeching_ = false;
    speechToast("正在取消...");
}

// A completion ends the reading whatever its outcome, so that the menus offer reading again.
void IFlyMSCManager::onCompleted(const kit::SpeechError& error) {
    // The cancel is tested first, so a cancelled reading shows the cancel message even if it also
    // carries an error code. A normal end shows nothing.
    if (isCancel_) {
        speechToast("合成已取消");
    } else if (error.code != 0) {
        speechToast(fnd::stringWithFormat("发生错误：%d %@", error.code, error.description));
    }
    isSpeeching_ = false;
}

// Clearing synthesizerSetUp_ lets the next setupSpeech() attach the delegate and the voice again.
// The speech service itself is left as it is.
void IFlyMSCManager::resetForTesting() {
    recognizer_.reset();
    isSpeeching_ = false;
    isCancel_ = false;
    synthesizerSetUp_ = false;
    cleanCount_ = 0;
    resultWord_ = nullptr;
}
