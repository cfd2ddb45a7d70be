// Share, favourite and download of the item shown on the inside page.
#include "match/QVDetailViewController.h"

void QVDetailViewController::collectEvent() {
    // Adds or removes the item from the favourites; built with sharing and favourites.
}

void QVDetailViewController::shareEvent() {
    // Shares the item; built with sharing and favourites.
}

void QVDetailViewController::downEvent(const std::shared_ptr<ui::Button>& /*sender*/) {
    // Downloads the item's video; built with sharing and favourites.
}

bool QVDetailViewController::haveCollectThisMessage() {
    // Whether the item is a favourite; built with sharing and favourites.
    return false;
}
