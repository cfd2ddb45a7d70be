#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The bridge to the second shopping kit: registered at launch, takes that platform's return
// trips, and opens its pages from a screen (the authorisation owner becomes 5 first). Class
// operations only; main thread only.
class QVJDKeplerHelper {
public:
    QVJDKeplerHelper() = delete;
    // Starts the kit's initialisation with its key and secret (settings); not awaited.
    static void registerJDKepler();
    // A URL returning from the kit's app; true when the kit took it. The authorisation owner
    // goes back to the share service first.
    static bool handleOpenURL(const std::string& url);
    static void openJDKeplerWithViewController(const std::shared_ptr<ui::ViewController>& viewController);
    static void openJDkeplerGoodsPageWithSku(const std::string& sku,
                                             const std::shared_ptr<ui::ViewController>& viewController);
    static void openJDkeplerPageWithURL(const std::string& url,
                                        const std::shared_ptr<ui::ViewController>& viewController);
};
