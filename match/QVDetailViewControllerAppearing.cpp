// The inside page appearing, leaving and in the background.
#include "match/QVDetailViewController.h"

void QVDetailViewController::createNavBar() {
    // The navigation bar's buttons; built with the page's appearing and leaving.
}
