#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/files/Bytes.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string>
#include <variant>

// The picture of a share: none, an image, the encoded bytes of an image, the text address of an
// image, or any other value (which a share does not use).
using QVShareImage = std::variant<std::monostate, gfx::Image, fnd::Bytes, std::string, double>;

// One share: a web page (title, description, thumbnail, address) or, with an empty address, a
// picture.
class QVUMengShareModel {
public:
    // Missing texts become empty texts; a picture that is neither bytes, an image nor an
    // address becomes the image resource "shareLogo".
    QVUMengShareModel(const fnd::Json& title, const fnd::Json& content, const QVShareImage& image,
                      const fnd::Json& shareURL);

    std::string title;
    std::string content;
    std::string shareURL;
    QVShareImage thumbImage;
};
