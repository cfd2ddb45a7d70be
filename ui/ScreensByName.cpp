/*
 * Creates screens through the controller registry and hands parameters to those that accept them.
 * The two readers treat a value of the wrong type like a missing one.
 */
#include "ui/ScreensByName.h"

#include "platform/foundation/Json.h"
#include "platform/ui/controller/ControllerRegistry.h"

std::shared_ptr<ui::ViewController> screenNamed(const std::string& className) {
    return ui::ControllerRegistry::shared().create(className);
}

std::shared_ptr<ui::ViewController> screenNamed(const std::string& className, const fnd::Json& parameters) {
    auto screen = screenNamed(className);
    // A dynamic_cast of a null pointer gives null, so an unknown name passes through here
    // unharmed.
    if (auto* receiver = dynamic_cast<ScreenParameters*>(screen.get())) receiver->setScreenParameters(parameters);
    return screen;
}

std::string screenParameterText(const fnd::Json& parameters, const char* key) {
    if (!parameters.is_object()) return {};
    const auto found = parameters.find(key);
    return found != parameters.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

bool screenParameterFlag(const fnd::Json& parameters, const char* key) {
    if (!parameters.is_object()) return false;
    const auto found = parameters.find(key);
    // The number 1 or the text "true" gives false.
    return found != parameters.end() && found->is_boolean() && found->get<bool>();
}
