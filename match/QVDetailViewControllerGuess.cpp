// Guessing and tipping on the inside page.
#include "match/QVDetailViewController.h"

void QVDetailViewController::actionRewardAction() {
    // Opens the tipping panel; built with guessing and tipping.
}
