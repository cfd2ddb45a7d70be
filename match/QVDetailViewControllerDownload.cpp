// Download of one of the item's videos.
#include "match/QVDetailViewController.h"

void QVDetailViewController::downEvent(const std::shared_ptr<ui::Button>& /*sender*/) {}
