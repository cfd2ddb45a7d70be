/*
 * Picks the microblog handle for a shared item from its file name and also offers both handles
 * directly.
 */
#include "web/ShareAuthor.h"

#include "platform/foundation/text/StringFunctions.h"

namespace {

constexpr const char* kShareAuthorBasketball = "@Quorvex篮球";
constexpr const char* kShareAuthorMain = "@Quorvex体育";

}  // namespace

std::string shareAuthorForFileName(std::string_view filename) {
    // Both slashes count, so "/nba/1.html" gets the basketball handle and "/nbatv/1.html" the main
    // one.
    return fnd::contains(filename, "/nba/") ? kShareAuthorBasketball : kShareAuthorMain;
}

std::string shareAuthorMain() { return kShareAuthorMain; }

std::string shareAuthorBasketball() { return kShareAuthorBasketball; }
