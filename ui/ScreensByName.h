#pragma once

#include "platform/foundation/JsonFwd.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// Screens opened by class name. The program's composition (program/composition) registers every
// screen that the shell, the drawer, the discovery tab, the settings page, the routes and the
// pages open by name in ui::ControllerRegistry before the first screen; whoever opens one needs
// only its name and, for a screen that shows something given, a dictionary of parameters.

// A screen that takes what it should show as named parameters (a match link, an address, a
// page number, a message...). Each screen's override names the keys it reads.
class ScreenParameters {
public:
    virtual ~ScreenParameters() = default;
    virtual void setScreenParameters(const fnd::Json& parameters) = 0;
};

// The text under `key` of a screen's parameters (empty when missing or not text).
std::string screenParameterText(const fnd::Json& parameters, const char* key);
// True when `key` of a screen's parameters holds true.
bool screenParameterFlag(const fnd::Json& parameters, const char* key);

// The registered screen of that name, handed `parameters` when it takes them; none (logged by
// the registry) for a name that is not registered.
std::shared_ptr<ui::ViewController> screenNamed(const std::string& className);
std::shared_ptr<ui::ViewController> screenNamed(const std::string& className, const fnd::Json& parameters);
