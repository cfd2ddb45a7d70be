/*
 * Normalises the parts of a share on construction, so that code building a message from it can
 * test for an empty address instead of handling nulls.
 */
#include "web/QVUMengShareModel.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/ImageLibrary.h"

QVUMengShareModel::QVUMengShareModel(const fnd::Json& title, const fnd::Json& content, const QVShareImage& image,
                                     const fnd::Json& shareURL)
    : title(stripNullWithString(title)), content(stripNullWithString(content)), shareURL(stripNullWithString(shareURL)) {
    // The test looks at the kind of value held, not at its content: an empty address text still
    // counts as usable, while a number gets the logo.
    const bool usable = std::holds_alternative<fnd::Bytes>(image) || std::holds_alternative<gfx::Image>(image) ||
                        std::holds_alternative<std::string>(image);
    thumbImage = usable ? image : QVShareImage(gfx::ImageLibrary::shared().imageNamed("shareLogo"));
}
