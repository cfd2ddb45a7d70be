#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class ViewController;

// Creation of controllers by class name, and "is a kind of" tests by name through the
// registered ancestry. The platform's controller classes are registered from the start
// ("UIViewController", "UINavigationController", "UITabBarController",
// "UITableViewController"). A controller made by create(name) answers className() with that
// name unless its class overrides className(). Main thread only.
class ControllerRegistry {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static ControllerRegistry& shared();

    // Registers (or replaces) `name` with its factory and its direct superclass's name.
    void registerClass(const std::string& name, Factory factory, const std::string& superclass = "UIViewController");
    template <class T>
    void registerClass(const std::string& name, const std::string& superclass = "UIViewController");

    bool isRegistered(const std::string& name) const { return classes_.count(name) > 0; }
    // None (logged) for an unknown name or a factory that gives none.
    std::shared_ptr<ViewController> create(const std::string& name) const;
    std::optional<std::string> superclassOf(const std::string& name) const;
    // True when `name` is `ancestor` or descends from it through registered superclasses.
    bool isKindOf(const std::string& name, const std::string& ancestor) const;
    bool isKindOf(const ViewController& controller, const std::string& ancestor) const;

    // Forgets everything but the platform's classes.
    void resetForTesting();

private:
    struct Entry {
        Factory factory;
        std::string superclass;
    };
    ControllerRegistry();
    void registerPlatformClasses();

    std::map<std::string, Entry> classes_;
};

}  // namespace ui

#include "platform/ui/controller/ViewController.h"

template <class T>
void ui::ControllerRegistry::registerClass(const std::string& name, const std::string& superclass) {
    registerClass(name, [] { return std::static_pointer_cast<ViewController>(ViewController::create<T>()); }, superclass);
}
