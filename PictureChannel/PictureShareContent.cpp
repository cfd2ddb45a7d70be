#include "PictureChannel/PictureShareContent.h"

#include "app/SettingViewController.h"
#include "web/ShareAuthor.h"

std::string pictureShareContent() {
    return shareAuthorBasketball() + " " + shareAuthorMain() + " 来自Quorvex的图片分享.\n" +
           SettingViewController::appStorePageURL();
}
