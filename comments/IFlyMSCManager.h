#pragma once

#include "platform/kits/SpeechKit.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}  // namespace ui

// Reads comments aloud and turns speech into text. Reading keeps its state only: starting while
// reading stops instead, and the last text given is kept. Listening runs the speech kit's
// recogniser over a view and hands every recognised text to the result handler.
class IFlyMSCManager : public kit::SpeechRecognizerDelegate, public std::enable_shared_from_this<IFlyMSCManager> {
public:
    static std::shared_ptr<IFlyMSCManager> sharedManager();

    void setupSpeech() { ++setupCount_; }
    // Starts reading the text, or stops when already reading.
    void onStartWithSpeedText(const std::string& text);
    bool currentSpeedState() const { return reading_; }
    const std::string& spokenText() const { return spokenText_; }
    int setupCount() const { return setupCount_; }
    // Releases the voice engines (recording the call so far).
    void cleanIFly() { ++cleanCount_; }
    int cleanCount() const { return cleanCount_; }
    // Called with each recognised text; settable to none.
    using ResultWord = std::function<void(const std::string& text)>;
    void setResultWord(ResultWord block) { resultWord_ = std::move(block); }
    const ResultWord& resultWord() const { return resultWord_; }

    // A recogniser centred on the view, replacing any earlier one.
    void setupRecognizerInMainView(const std::shared_ptr<ui::View>& view);
    void startListenning();
    // Stops reading aloud and listening.
    void onCancel();
    const std::shared_ptr<kit::SpeechRecognizer>& recognizer() const { return recognizer_; }

    void onResultIsLast(const fnd::Json& results, bool isLast) override;

    void resetForTesting();

private:
    bool reading_ = false;
    std::string spokenText_;
    int setupCount_ = 0;
    int cleanCount_ = 0;
    ResultWord resultWord_;
    std::shared_ptr<kit::SpeechRecognizer> recognizer_;
};
