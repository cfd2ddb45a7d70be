#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class AlertView;
class AlertViewDelegate;
}  // namespace ui

// The one system alert of the process for warnings that many screens raise (a poor network):
// the first request creates it from exactly its own arguments, every later request gets that
// same alert unchanged, so the warnings never stack. Callers show it themselves. The delegate
// is held weakly, as every alert holds its delegate.
class SingleShowAlert {
public:
    static std::shared_ptr<ui::AlertView> sharedWithTitle(const std::string& title, const std::string& message,
                                                          std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                          const std::optional<std::string>& cancelButtonTitle,
                                                          const std::optional<std::string>& otherButtonTitle);
    // Forgets the shared alert.
    static void resetForTesting();

private:
    static std::shared_ptr<ui::AlertView>& instance();
};
