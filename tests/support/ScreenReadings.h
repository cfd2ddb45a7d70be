#pragma once

// Readings of what a screen shows, for the screen tests: the texts of its visible labels, and a
// picture of it for the closing notes.

#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// Every label below `view` that is not hidden itself, in tree order.
inline void collectTexts(const ui::View& view, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !view.isHidden()) texts.push_back(label->text());
    for (const auto& child : view.subviews()) collectTexts(*child, texts);
}

inline std::vector<std::string> textsIn(const ui::View& view) {
    std::vector<std::string> texts;
    collectTexts(view, texts);
    return texts;
}

inline bool showsText(const ui::View& view, const std::string& text) {
    for (const auto& each : textsIn(view))
        if (each == text) return true;
    return false;
}

// A picture in the case's app folder, and in $QV_TEST_PNG_DIR when set.
inline void renderPicture(const std::shared_ptr<ui::View>& view, const std::string& name) {
    EXPECT_TRUE(ui::renderToPNG(view, appHome() / name, 2)) << name;
    if (const char* keep = std::getenv("QV_TEST_PNG_DIR"); keep && *keep) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(appHome() / name, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace qvtest
