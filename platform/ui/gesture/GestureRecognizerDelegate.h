#pragma once

namespace ui {

class GestureRecognizer;
class Touch;

// A recogniser's delegate (held weakly). Every operation has a default body; responds() tells
// which ones an implementation answers.
class GestureRecognizerDelegate {
public:
    enum class Op {
        GestureRecognizerShouldBegin,
        GestureRecognizerShouldReceiveTouch,
        GestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer,
    };

    virtual ~GestureRecognizerDelegate() = default;
    virtual bool responds(Op) const { return false; }

    // Asked when the recogniser is about to leave the possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Asked at touch-down for every touch the recogniser would receive.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) { return true; }
    // Asked when one of two recognisers would stop the other; true lets both run.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                                     GestureRecognizer&) {
        return false;
    }
};

}  // namespace ui
