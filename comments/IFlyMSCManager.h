#pragma once

#include "platform/kits/SpeechKit.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}  // namespace ui

// The one speech object of the app: voice input through the speech kit's recogniser (each
// recognised piece goes to the result handler) and reading comments aloud through its shared
// synthesiser. Pages label their read-aloud item by currentSpeedState() and call cleanIFly()
// when they go. Main thread only; the kit's events arrive on the main loop.
class IFlyMSCManager : public kit::SpeechRecognizerDelegate,
                       public kit::SpeechSynthesizerDelegate,
                       public std::enable_shared_from_this<IFlyMSCManager> {
public:
    // Created once; creation sets up the speech service.
    static std::shared_ptr<IFlyMSCManager> sharedManager();

    // Sets up the speech service with the app id setting and a 20-second time-out.
    void setiFlyConfige();

    // ---- Voice input ----
    // A recogniser centred on the view, made once; later calls change nothing.
    void setupRecognizerInMainView(const std::shared_ptr<ui::View>& view);
    void startListenning();
    // Shuts the speech service down.
    void stopListenning();
    void cleanLeanse() { stopListenning(); }
    using ResultWord = std::function<void(const std::string& text)>;
    void setResultWord(ResultWord block) { resultWord_ = std::move(block); }
    const ResultWord& resultWord() const { return resultWord_; }
    const std::shared_ptr<kit::SpeechRecognizer>& recognizer() const { return recognizer_; }

    // ---- Reading aloud ----
    // Takes the shared synthesiser (voice "xiaoyan") on the first call.
    void setupSpeech();
    // Starts reading the text, or stops the reading under way.
    void onStartWithSpeedText(const std::string& text);
    void onCancel();
    // The synthesiser is reading aloud.
    bool currentSpeedState() const { return isSpeeching_; }
    // Drops the result handler and stops reading 0.3 seconds later.
    void cleanIFly();
    // How many times a page released the speech object (kept for the pages' checks).
    int cleanCount() const { return cleanCount_; }

    // Recogniser events.
    void onResultIsLast(const fnd::Json& results, bool isLast) override;
    void onError(const kit::SpeechError& error) override;
    // Synthesiser events.
    void onSpeakBegin() override;
    void onBufferProgress(int progress, const std::string& message) override;
    void onSpeakProgress(int progress) override;
    void onSpeakPaused() override { isSpeeching_ = false; }
    void onSpeakResumed() override { isSpeeching_ = true; }
    void onSpeakCancel() override;
    void onCompleted(const kit::SpeechError& error) override;

    void resetForTesting();

private:
    bool isSpeeching_ = false;
    bool isCancel_ = false;
    bool synthesizerSetUp_ = false;
    int cleanCount_ = 0;
    ResultWord resultWord_;
    std::shared_ptr<kit::SpeechRecognizer> recognizer_;
};
