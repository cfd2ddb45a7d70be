#pragma once

#include <string>

namespace svc {

// The app's audio session: its category and whether it is active, kept for the program and for
// tests. Its sound is the shared AudioOutput's (movies, the voice, the alarm preview), which plays
// under every category: a desktop has no silent switch to honour. Main thread only.
class AudioSession {
public:
    enum class Category { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };

    static AudioSession& sharedInstance();

    bool setCategory(Category category);
    Category category() const { return category_; }
    bool setActive(bool active);
    bool isActive() const { return active_; }
    int categoryChanges() const { return categoryChanges_; }

    void resetForTesting();

private:
    AudioSession() = default;

    Category category_ = Category::SoloAmbient;
    bool active_ = false;
    int categoryChanges_ = 0;
};

}  // namespace svc
