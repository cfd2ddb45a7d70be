/*
 * Builds the share text afresh on each call from the two author mentions and the store link.
 */
#include "PictureChannel/PictureShareContent.h"

#include "core/StoreProductPage.h"
#include "web/ShareAuthor.h"

std::string pictureShareContent() {
    return shareAuthorBasketball() + " " + shareAuthorMain() + " 来自Quorvex的图片分享.\n" +
           ownAppStorePageURL();
}
