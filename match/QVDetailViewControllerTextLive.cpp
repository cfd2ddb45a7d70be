// The inside page's text live over the socket.
#include "match/QVDetailViewController.h"

void QVDetailViewController::liveTextFeedbackConfig() {
    // Hands the comment engine's socket the page's feedback blocks; built with the socket text live.
}
