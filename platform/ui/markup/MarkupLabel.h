#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/imageloader/ImageLoadTypes.h"
#include "platform/ui/markup/MarkupLayout.h"
#include "platform/ui/markup/MarkupText.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ui {

class ImageManager;
class MarkupLabel;

// Told about link taps in a markup label.
class MarkupLabelDelegate {
public:
    enum class Op { MarkupLabelDidSelectLinkWithURL };
    virtual ~MarkupLabelDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual void markupLabelDidSelectLinkWithURL(MarkupLabel& /*label*/, const std::string& /*url*/) {}
};

// A label that shows rich-text markup (see MarkupText for the tags): styled text, links and
// inline pictures, laid out by MarkupLayout in the view's width.
//
// Pictures: an absolute http(s) src, or one made absolute by the base URL, loads through the
// image manager (the shared one unless set; unless remote pictures are switched off); the text
// is laid out again when it arrives. A file path (or file URL) is read from disk only when it
// names a file directly inside the label's local picture folder (none by default, so no file is
// read); any other name is looked up among the bundled pictures. A picture takes the width and
// height of its tag, else its own size, else a square one line of its font high; pictures wider
// than the label are scaled down to fit. The label keeps the pictures its current text shows.
//
// A tap that begins and ends on the same link reports its href to the delegate and the
// onLinkTapped callback; other touches go on to the next responder.
class MarkupLabel : public View {
public:
    static std::shared_ptr<MarkupLabel> create(const gfx::Rect& frame = {}) { return make<MarkupLabel>(frame); }
    std::string className() const override { return "QVMarkupLabel"; }

    // The markup source; setting it parses it.
    const std::string& text() const { return source_; }
    void setText(const std::string& markup);
    // Parsed markup (the "components"), e.g. from MarkupText::parse.
    const MarkupText& markupText() const { return markup_; }
    void setMarkupText(MarkupText markup);
    std::string plainText() const { return markup_.plainText(); }

    const gfx::Font& font() const { return settings_.font; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return settings_.textColor; }
    void setTextColor(const gfx::Color& color);
    const gfx::Color& linkColor() const { return settings_.linkColor; }
    void setLinkColor(const gfx::Color& color);
    double lineSpacing() const { return settings_.lineSpacing; }
    void setLineSpacing(double spacing);
    gfx::TextAlignment textAlignment() const { return settings_.alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // WordWrap (default) or CharWrap.
    gfx::LineBreakMode lineBreakMode() const { return settings_.lineBreakMode; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    const std::string& baseUrl() const { return baseUrl_; }
    void setBaseUrl(std::string url);
    void setImageManager(std::shared_ptr<ImageManager> manager) { imageManager_ = std::move(manager); }
    // Whether http(s) pictures are loaded (on by default).
    void setLoadsRemotePictures(bool loads);
    // The options its picture loads go with (ImageLoadOption::OutsideContent for a stranger's text).
    void setPictureLoadOptions(ImageLoadOptions options) { pictureLoadOptions_ = options; }
    // The folder whose files a picture's path or file URL may name: the path, with its escapes
    // decoded and its dot segments removed, must lie directly inside it.
    void setLocalPictureFolder(const std::filesystem::path& folder);
    // For a label that only measures and is never drawn: it keeps the sizes of the pictures it
    // has read, not their pixels, and lays its pictures out without them.
    void setKeepsPictureSizesOnly(bool sizesOnly);

    std::shared_ptr<MarkupLabelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MarkupLabelDelegate> delegate) { delegate_ = std::move(delegate); }
    std::function<void(const std::string& url)> onLinkTapped;

    // The size the text needs in the frame's width: that width by the text's height.
    gfx::Size optimumSize();
    // The widest line by the text's height, laid out in `size.width`.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // The link at a point of the view, empty when none.
    std::string linkAtPoint(gfx::Point point);
    // The layout for the current width (what draw() shows).
    const MarkupLayout& currentLayout();

    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    friend class View;
    MarkupLabel() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    MarkupLayout layoutFor(double width) const;
    gfx::Size resolveImage(const MarkupImage& image, const gfx::Font& font, gfx::Image& picture) const;
    gfx::Size ownSizeOf(const std::string& src, gfx::Image& picture) const;
    gfx::Image findPicture(const std::string& src) const;
    std::optional<std::filesystem::path> localPicturePath(const std::string& src) const;
    void keepOnlyPicturesOfText();
    std::optional<std::string> remoteUrlFor(const std::string& src) const;
    void startRemoteLoad(const std::string& url) const;
    void invalidate();

    std::string source_;
    MarkupText markup_;
    MarkupLayoutSettings settings_;
    std::string baseUrl_;
    std::shared_ptr<ImageManager> imageManager_;
    std::weak_ptr<MarkupLabelDelegate> delegate_;
    bool loadsRemotePictures_ = true;
    ImageLoadOptions pictureLoadOptions_ = ImageLoadOption::None;
    std::filesystem::path localPictureFolder_;
    bool keepsPictureSizesOnly_ = false;
    mutable std::map<std::string, gfx::Image> pictures_;      // by src
    mutable std::map<std::string, gfx::Size> pictureSizes_;  // by src, when only sizes are kept
    mutable std::set<std::string> loading_;
    std::optional<MarkupLayout> layout_;
    double layoutWidth_ = -1;
    std::string touchedLink_;
};

}  // namespace ui
