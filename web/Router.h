#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}  // namespace ui

// Opens the page for a link the user follows, on the navigation stack of the screen it was
// followed from. Class operations only; keeps no state between calls. Main thread only.
//
// The service's own addresses get their native screens when those screens exist; until then
// every address opens the in-app web page.
class Router {
public:
    Router() = delete;

    // Pushes, animated and with the bottom bar hidden, an in-app web page loading `urlString` on
    // the navigation controller of `controller`. Nothing is pushed when the controller is none
    // or has no navigation controller; a text that is not a URL shows the toast "URL错误".
    static void displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                         const std::string& urlString);
};
