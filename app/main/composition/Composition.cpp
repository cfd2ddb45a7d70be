/*
 * Registers the screens first, then installs the page and shared services.
 */
#include "app/main/composition/Composition.h"

void composeApplication() {
    registerScreens();
    installPageServices();
    installSharedServices();
}
