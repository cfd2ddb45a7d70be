#pragma once

#include "match/KRTMelange.h"
#include "platform/ui/scroll/ScrollView.h"

#include <memory>
#include <vector>

// The barrage strip: a horizontal strip along the bottom of the inside page through which the
// comments of the chosen room roll. So far it keeps the items it is given and whether it runs;
// the rolling (display link, lines, speed) comes with the barrage itself.
class KRTMelangeMaster : public ui::ScrollView {
public:
    static std::shared_ptr<KRTMelangeMaster> create(const gfx::Rect& frame = {}) { return make<KRTMelangeMaster>(frame); }
    std::string className() const override { return "KRTMelangeMaster"; }

    void addKRTMelange(const KRTMelange& item) { dataStorage.push_back(item); }
    // Starts the strip (nothing when it already runs).
    void runActivity() { running_ = true; }
    void stopActivity() { running_ = false; }
    // Stops the strip, forgets the waiting items and starts again a second later.
    void reset();

    bool isRunning() const { return running_; }
    int resetCount() const { return resetCount_; }
    // Items waiting to enter, first in first out.
    std::vector<KRTMelange> dataStorage;

protected:
    KRTMelangeMaster() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    bool running_ = false;
    int resetCount_ = 0;
};
