#include "match/KRTMelangeMaster.h"

#include "platform/foundation/RunLoop.h"

void KRTMelangeMaster::initWithFrame(const gfx::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setScrollEnabled(false);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setBackgroundColor(gfx::Color::clear());
}

void KRTMelangeMaster::reset() {
    stopActivity();
    dataStorage.clear();
    ++resetCount_;
    const std::weak_ptr<KRTMelangeMaster> weakSelf = sharedAs<KRTMelangeMaster>();
    fnd::RunLoop::main().postAfter(1.0, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->runActivity();
    });
}
