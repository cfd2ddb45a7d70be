#pragma once

#include "platform/ui/animation/Animation.h"

namespace ui {

// Transition types and subtypes, the platform's texts.
inline constexpr const char* kTransitionFade = "fade";
inline constexpr const char* kTransitionMoveIn = "moveIn";
inline constexpr const char* kTransitionPush = "push";
inline constexpr const char* kTransitionReveal = "reveal";
inline constexpr const char* kTransitionFromRight = "fromRight";
inline constexpr const char* kTransitionFromLeft = "fromLeft";
inline constexpr const char* kTransitionFromTop = "fromTop";
inline constexpr const char* kTransitionFromBottom = "fromBottom";
// The key a transition is stored under when added without one.
inline constexpr const char* kTransitionKey = "transition";

// A transition of a layer's whole content (recorded and timed; the renderer draws the new
// content at once).
class Transition : public Animation {
public:
    static std::shared_ptr<Transition> animation();

    std::string type = kTransitionFade;
    std::string subtype;
    double startProgress = 0;
    double endProgress = 1;

    std::shared_ptr<Animation> copy() const override;
    const char* className() const override { return "CATransition"; }
    void applyTo(Layer&, double) const override {}

protected:
    Transition() = default;
    Transition(const Transition&) = default;
};

}  // namespace ui
