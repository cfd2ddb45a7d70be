/*
 * Builds and copies transitions with plain new, because make_shared cannot reach the protected
 * constructors.
 */
#include "platform/ui/animation/Transition.h"

namespace ui {

std::shared_ptr<Transition> Transition::animation() { return std::shared_ptr<Transition>(new Transition()); }

std::shared_ptr<Animation> Transition::copy() const { return std::shared_ptr<Transition>(new Transition(*this)); }

}  // namespace ui
