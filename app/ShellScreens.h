#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The screens that the settings page, the drawer, the discovery tab, the push router and the
// schedule open by class name. The application registers them at start-up, before its first
// screen, as the platform's runtime knows every class from the start; a name that is not
// registered opens nothing (the registry logs it).
void registerShellScreens();
// The registered screen of that name (registering first, for screens made without a start-up).
std::shared_ptr<ui::ViewController> shellScreenNamed(const std::string& className);
