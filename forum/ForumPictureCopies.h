#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Inline pictures of forum posts: their addresses are found in the post's HTML, replaced there by
// the paths of local copies, and fetched once into those copies, so that the markup label shows
// a file and a second showing of the post fetches nothing.
namespace forum_pictures {

// The most addresses taken from one message; a post naming more shows the rest as empty places.
inline constexpr std::size_t kMostPicturesPerMessage = 20;

// The addresses of a reply's pictures: the message split at single spaces, each piece holding
// "src=" without "src=" and quotation marks, cut where its tag or its quoted value ends, kept
// when it is an absolute http(s) address. Each address once, in the message's order, taken from
// the message's first kMostPicturesPerMessage pictures whatever their addresses: a picture already
// replaced by its copy counts too, so a message shown again asks for no further pictures.
std::vector<std::string> replyPictureUrls(const std::string& message);
// The addresses of a quoted post's pictures: the piece after each piece holding "<img", cleaned
// and limited alike. Only http(s) addresses are fetched, so only they are taken.
std::vector<std::string> quotePictureUrls(const std::string& message);
// The folder of the copies: Documents/.
std::filesystem::path copyFolder();
// Documents/ + the MD5 (lower-case hex) of the address: outside text never chooses the path.
std::filesystem::path copyPath(const std::string& url);
// The message with every address replaced by its copy's path.
std::string rewriteToCopies(std::string message, const std::vector<std::string>& urls);
// Asks the shared image manager for each address that has no copy yet and whose host is not this
// machine or a private network; the bytes of a picture that arrives and decodes are stored as
// its copy (the folder kept under its budget, oldest copies out), the row heights measured with
// the copy missing are dropped, then `refill` runs on the main loop while `owner` lives.
void fetchCopies(const std::vector<std::string>& urls, std::weak_ptr<const void> owner, std::function<void()> refill);

}  // namespace forum_pictures
