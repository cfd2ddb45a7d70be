#pragma once

#include <functional>
#include <memory>
#include <string>

// Reads comments aloud. So far the reading state only: starting while reading stops instead,
// and the last text given is kept. The voice engine comes with comment writing.
class IFlyMSCManager {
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

    void resetForTesting();

private:
    bool reading_ = false;
    std::string spokenText_;
    int setupCount_ = 0;
    int cleanCount_ = 0;
    ResultWord resultWord_;
};
