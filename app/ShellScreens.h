#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The screens the settings page, the drawer and the discovery tab open by class name. The
// shell's own and the neighbouring screens are registered on first use; a name that is not
// registered opens nothing (the registry logs it).
std::shared_ptr<ui::ViewController> shellScreenNamed(const std::string& className);
