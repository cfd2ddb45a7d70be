// The inside page's text live over the socket and its HTTP polling.
#include "match/QVDetailViewController.h"

void QVDetailViewController::liveTextFeedbackConfig() {
    // Hands the comment engine's socket the page's feedback blocks; built with the socket text live.
}

void QVDetailViewController::liveTextTimerWithState(int /*state*/) {
    // Polls the text live over HTTP; built with the page's timers.
}
