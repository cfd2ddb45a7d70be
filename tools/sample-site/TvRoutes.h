#pragma once

#include "DynamicRoutes.h"

#include <vector>

namespace site {

// The TV channel server on the main content host: "/pindao/api/list.php" answers the site's
// three channels, "/pindao/api/" looks one up by "channel_name". Answers are Base64 text, with
// line breaks, of the AES-128-ECB (PKCS#7) ciphertext of JSON under the client's answer key.
std::vector<DynamicRoute> tvRoutes();

// The encoded answer for a JSON text (exposed for the site's tests).
std::string tvEncodedAnswer(const std::string& json);

}  // namespace site
