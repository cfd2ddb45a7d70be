#include "video/VideolistViewController.h"

#include "platform/ui/controller/NavigationController.h"

void VideolistViewController::openAppointViewAtIndex(long index) {
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
    appointedIndex_ = index;
}
