/*
 * Emits the PagesControllerOn<ViewController> code that the header declares extern.
 */
#include "platform/ui/controller/PagesControllerImpl.h"

namespace ui {

template class PagesControllerOn<ViewController>;

}  // namespace ui
