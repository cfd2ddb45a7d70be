#pragma once

#include <string>

// The text that goes with a shared picture: the product's basketball and main account
// mentions, "来自Quorvex的图片分享." and, on the next line, the app's store link.
std::string pictureShareContent();
