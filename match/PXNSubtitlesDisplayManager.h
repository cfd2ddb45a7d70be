#pragma once

#include <memory>

namespace ui {
class DisplayLink;
}  // namespace ui

// Told about the display manager's link; every operation is optional.
class PXNSubtitlesDisplayDelegate {
public:
    enum class Op { DidStartDisplayLink, DidStopDisplayLink, DidActionDisplayLink };
    virtual ~PXNSubtitlesDisplayDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual void didStartDisplayLink(ui::DisplayLink* /*link*/) {}
    // The link is none: it has already gone.
    virtual void didStopDisplayLink(ui::DisplayLink* /*link*/) {}
    virtual void didActionDisplayLink(ui::DisplayLink& /*link*/) {}
};

// Owns the display link of the rolling subtitles layer and forwards each frame to its delegate.
class PXNSubtitlesDisplayManager : public std::enable_shared_from_this<PXNSubtitlesDisplayManager> {
public:
    static std::shared_ptr<PXNSubtitlesDisplayManager> subtitlesDisplayManager();
    ~PXNSubtitlesDisplayManager();

    // Starts the frames (nothing when they already run) and stops them (nothing when none run).
    void start();
    void stop();
    void displayLinkAction(ui::DisplayLink& link);

    std::shared_ptr<ui::DisplayLink> displayLink;
    // Not owned: the layer that owns this manager.
    std::weak_ptr<PXNSubtitlesDisplayDelegate> delegate;
};
