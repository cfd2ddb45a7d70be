#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// Steps the login pages share.
namespace LoginFlow {

// After an accepted login: the forced message-centre sign-in, the favourite-sport report and
// the message summary.
void startSignedInServices();
// A toast over the key window for `seconds`.
void toast(const std::string& text, double seconds);
// Pushes the screen, animated, on the window's root navigation stack.
void pushOnRootNavigation(const std::shared_ptr<ui::ViewController>& screen);
// The follow-up the user centre asks for: "bind_phone" opens phone binding, "change_name"
// the profile editor for a new user; anything else nothing.
void followAct(const std::string& act);
// Reloads the drawer's menu.
void reloadSideMenu();
// The user centre's address for a dynamic page ("/mobile/binding" -> "<host>/mobile/binding.php").
std::string userCenterURL(const std::string& stem);

}  // namespace LoginFlow
