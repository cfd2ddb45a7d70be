// The script world that every page's engine starts with: the text the program embeds is the
// DomPrelude.js of the source tree, and it passes the engine's syntax check; the check itself
// finds what does not compile and runs nothing.

#include "platform/ui/web/script/DomPrelude.h"
#include "platform/ui/web/script/ScriptSyntax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string preludeFileText() {
    const auto file = std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "platform/ui/web/script/DomPrelude.js";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DomPreludeTest, TheEmbeddedTextIsTheScriptFile) {
    const std::string file = preludeFileText();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::string(ui::script::domPrelude()), file);
}

TEST(DomPreludeTest, PassesTheEngineSyntaxCheck) {
    const auto error = ui::script::scriptSyntaxError(ui::script::domPrelude());
    EXPECT_FALSE(error) << *error;
}

TEST(ScriptSyntaxTest, FindsWhatDoesNotCompileAndRunsNothing) {
    struct Case {
        const char* source;
        bool compiles;
    };
    const Case cases[] = {
        {"var a = 1;", true},
        {"(function (global, qv) { 'use strict'; return function () {}; })", true},
        // Compiled only: neither the endless loop nor the throw runs.
        {"while (true) {}", true},
        {"throw new Error('ran');", true},
        {"", true},
        {"function (", false},
        {"var x = {;", false},
        {"(function () { 'use strict'; with (x) {} })", false},
        {"})", false},
    };
    for (const auto& c : cases) {
        const auto error = ui::script::scriptSyntaxError(c.source);
        EXPECT_EQ(!error, c.compiles) << c.source << ": " << error.value_or("");
        if (error) EXPECT_NE(error->find("SyntaxError"), std::string::npos) << *error;
    }
}

}  // namespace
