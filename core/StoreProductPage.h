#pragma once

#include <memory>
#include <string>

namespace svc {
class StoreProductViewController;
}  // namespace svc
namespace ui {
class ViewController;
}  // namespace ui

// This application's own page in the store (the settings page's rating row, the picture share
// text).
std::string ownAppStorePageURL();

// Opens another app's download address from the screen: a store app page (the store's
// address followed by "/cn/app/", with the item id as the digits after "/id" up to "?" or the
// end) in the in-app store sheet, any other address (a store address without such an id
// included) in the web page screen inside a new navigation controller, presented modally.
// An empty address only shows a one-second toast.
void downAppInnerOwnerAppWithAPPURL(const std::shared_ptr<ui::ViewController>& controller, const std::string& appURL);

// The store sheet's "finished" report: the sheet is dismissed with animation.
void productViewControllerDidFinish(svc::StoreProductViewController& storeSheet);
