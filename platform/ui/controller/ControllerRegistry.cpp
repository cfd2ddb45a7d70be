/*
 * Maps class names to a factory and a superclass name. One map serves creation and ancestry:
 * create() runs the factory, and isKindOf() follows the superclass names from entry to entry
 * through superclassOf(). C++ inheritance is not looked at, so the answers rest on the names given
 * at registration.
 */
#include "platform/ui/controller/ControllerRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TableViewController.h"

namespace ui {

ControllerRegistry& ControllerRegistry::shared() {
    static ControllerRegistry registry;
    return registry;
}

ControllerRegistry::ControllerRegistry() { registerPlatformClasses(); }

void ControllerRegistry::registerPlatformClasses() {
    // The empty superclass marks the root, where the walk in isKindOf() ends.
    classes_["UIViewController"] = {[] { return ViewController::create(); }, ""};
    classes_["UINavigationController"] = {[] { return std::static_pointer_cast<ViewController>(NavigationController::create()); },
                                          "UIViewController"};
    classes_["UITabBarController"] = {[] { return std::static_pointer_cast<ViewController>(TabBarController::create()); },
                                      "UIViewController"};
    classes_["UITableViewController"] = {
        [] { return std::static_pointer_cast<ViewController>(TableViewController::create()); }, "UIViewController"};
}

// The superclass isn't looked up here, so it may be registered later. An empty name or factory is
// ignored, leaving an earlier entry in place.
void ControllerRegistry::registerClass(const std::string& name, Factory factory, const std::string& superclass) {
    if (name.empty() || !factory) return;
    classes_[name] = {std::move(factory), superclass};
}

std::shared_ptr<ViewController> ControllerRegistry::create(const std::string& name) const {
    auto it = classes_.find(name);
    if (it == classes_.end()) {
        fnd::log("ControllerRegistry: no controller class named \"" + name + "\"");
        return nullptr;
    }
    auto controller = it->second.factory();
    if (!controller) {
        fnd::log("ControllerRegistry: the factory of \"" + name + "\" made no controller");
        return nullptr;
    }
    controller->setRegisteredClassName(name);
    return controller;
}

std::optional<std::string> ControllerRegistry::superclassOf(const std::string& name) const {
    auto it = classes_.find(name);
    if (it == classes_.end() || it->second.superclass.empty()) return std::nullopt;
    return it->second.superclass;
}

// The name is compared before it is looked up, so an unregistered name is still a kind of itself.
// With 6 entries the loop compares at most 7 names: 6 registered ones and a last one that may not
// be. A longer walk must have repeated a name.
bool ControllerRegistry::isKindOf(const std::string& name, const std::string& ancestor) const {
    std::string current = name;
    for (std::size_t guard = 0; guard <= classes_.size(); ++guard) {
        if (current == ancestor) return true;
        auto super = superclassOf(current);
        if (!super) return false;
        current = *super;
    }
    return false;  // a cycle in the registered ancestry
}

bool ControllerRegistry::isKindOf(const ViewController& controller, const std::string& ancestor) const {
    return isKindOf(controller.className(), ancestor);
}

// Registering again after the clear also restores platform classes that registerClass() had
// replaced.
void ControllerRegistry::resetForTesting() {
    classes_.clear();
    registerPlatformClasses();
}

}  // namespace ui
