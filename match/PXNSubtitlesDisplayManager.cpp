/*
 * Runs one display link at a time and passes its ticks to a weakly held delegate. start() creates
 * the link, displayLinkAction() relays each tick, and stop() or the destructor invalidates it; a
 * non-null displayLink marks the manager as running. Delegate calls first lock the pointer and ask
 * responds(), so a dead or uninterested delegate is skipped.
 */
#include "match/PXNSubtitlesDisplayManager.h"

#include "platform/ui/animation/DisplayLink.h"

using Op = PXNSubtitlesDisplayDelegate::Op;

std::shared_ptr<PXNSubtitlesDisplayManager> PXNSubtitlesDisplayManager::subtitlesDisplayManager() {
    return std::make_shared<PXNSubtitlesDisplayManager>();
}

PXNSubtitlesDisplayManager::~PXNSubtitlesDisplayManager() {
    if (displayLink) displayLink->invalidate();
}

void PXNSubtitlesDisplayManager::start() {
    if (displayLink) return;
    // weak_from_this() is usable only while a shared_ptr owns the object, hence the factory. A
    // strong capture would form a cycle through displayLink.
    const std::weak_ptr<PXNSubtitlesDisplayManager> weakSelf = weak_from_this();
    displayLink = ui::DisplayLink::displayLinkWithTarget(weakSelf, [weakSelf](ui::DisplayLink& link) {
        if (const auto self = weakSelf.lock()) self->displayLinkAction(link);
    });
    displayLink->addToRunLoop();
    if (const auto told = delegate.lock(); told && told->responds(Op::DidStartDisplayLink)) {
        told->didStartDisplayLink(displayLink.get());
    }
}

void PXNSubtitlesDisplayManager::stop() {
    if (!displayLink) return;
    displayLink->removeFromRunLoop();
    displayLink->invalidate();
    displayLink.reset();
    // displayLink is already null here, so a delegate that calls start() from this callback gets a
    // new link.
    if (const auto told = delegate.lock(); told && told->responds(Op::DidStopDisplayLink)) told->didStopDisplayLink(nullptr);
}

void PXNSubtitlesDisplayManager::displayLinkAction(ui::DisplayLink& link) {
    if (const auto told = delegate.lock(); told && told->responds(Op::DidActionDisplayLink)) {
        told->didActionDisplayLink(link);
    }
}
