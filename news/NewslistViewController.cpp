#include "news/NewslistViewController.h"

#include "platform/ui/controller/NavigationController.h"

void NewslistViewController::openAppointViewAtIndex(long index) {
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
    appointedIndex_ = index;
}
