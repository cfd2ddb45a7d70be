// The inside page's comment rooms and comment list.
#include "match/QVDetailViewController.h"

void QVDetailViewController::getCommentEventWithRefreshState(int /*state*/) {
    // Loads the comments of the page showing; built with the comment list.
}
