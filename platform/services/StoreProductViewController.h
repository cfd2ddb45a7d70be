#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/controller/ViewController.h"

namespace svc {

class StoreProductViewController;

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    // The user closed the page; the presenter dismisses it.
    virtual void productViewControllerDidFinish(StoreProductViewController&) = 0;
};

// The store's product page for an item id, shown over the app. It loads nothing from outside:
// Store::productPageAnswer decides whether an item loads. Create with
// ui::ViewController::create<StoreProductViewController>(). Main thread only.
class StoreProductViewController : public ui::ViewController {
public:
    using LoadCompletion = std::function<void(bool loaded, const std::optional<fnd::Error>& error)>;

    std::string className() const override { return "SKStoreProductViewController"; }

    void setDelegate(std::weak_ptr<StoreProductViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<StoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }

    // Loads the page of the item; the completion runs on the main loop.
    void loadProduct(const std::string& itemIdentifier, LoadCompletion completion);
    const std::string& itemIdentifier() const { return itemIdentifier_; }
    bool isProductLoaded() const { return loaded_; }

    // The user taps the page's close button: the delegate is told.
    void finishForTesting();

private:
    std::weak_ptr<StoreProductViewControllerDelegate> delegate_;
    std::string itemIdentifier_;
    bool loaded_ = false;
};

}  // namespace svc
