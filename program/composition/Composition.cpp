/*
 * Joins the two sides in a fixed order: the screens by name, then the pages' services, then the
 * shared services.
 */
#include "program/composition/Composition.h"

void composeApplication() {
    registerScreens();
    installPageServices();
    installSharedServices();
}
