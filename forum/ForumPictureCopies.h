#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Inline pictures of forum posts: their addresses are found in the post's HTML, replaced there by
// the paths of local copies, and fetched once into those copies, so that the markup label shows
// a file and a second showing of the post fetches nothing.
namespace forum_pictures {

// The addresses of a reply's pictures: the message split at single spaces, each piece holding
// "src=" without "src=" and quotation marks, kept when it is an absolute http(s) address.
std::vector<std::string> replyPictureUrls(const std::string& message);
// The addresses of a quoted post's pictures: the piece after each piece holding "<img", cleaned
// alike. Only http(s) addresses are fetched, so only they are taken.
std::vector<std::string> quotePictureUrls(const std::string& message);
// Documents/ + the MD5 (lower-case hex) of the address: outside text never chooses the path.
std::filesystem::path copyPath(const std::string& url);
// The message with every address replaced by its copy's path.
std::string rewriteToCopies(std::string message, const std::vector<std::string>& urls);
// Asks the shared image manager for each address; a picture that arrives is written (PNG,
// atomically) to its copy, then `refill` runs on the main loop while `owner` lives.
void fetchCopies(const std::vector<std::string>& urls, std::weak_ptr<const void> owner, std::function<void()> refill);

}  // namespace forum_pictures
