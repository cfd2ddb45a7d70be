#pragma once

// The document container of the web view's pages: litehtml asks it for fonts, text widths and
// pictures, and draws through it onto the platform's drawing context (Pango with the program's
// CJK font, as labels draw). Included by the web view's .cpp files only (it brings litehtml).
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PagePictures.h"
#include "platform/ui/web/PageSelectorMatching.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasurer.h"

#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

// What one draw pass paints into (the `hdc` litehtml passes around). Words drawn next to each
// other on one line in one font and colour are joined into one run and drawn at once (one
// Pango layout per run rather than per word).
class PagePaint {
public:
    PagePaint(gfx::DrawingContext* context, const gfx::Rect& clip) : context_(context), clip_(clip) {}
    ~PagePaint() { flush(); }
    PagePaint(const PagePaint&) = delete;
    PagePaint& operator=(const PagePaint&) = delete;

    gfx::DrawingContext* context() const { return context_; }
    const gfx::Rect& clip() const { return clip_; }
    // Adds a word; `gap` is the widest space that still joins it to the word before.
    void addWord(const std::string& word, const void* font, const gfx::Font& drawFont, const gfx::Color& color,
                 const gfx::Rect& frame, double gap);
    // Draws the run being joined; called before anything else is drawn over it.
    void flush();

private:
    struct Run {
        std::string text;
        const void* fontKey = nullptr;
        gfx::Font font;
        gfx::Color color;
        gfx::Rect frame;
    };
    gfx::DrawingContext* context_;
    gfx::Rect clip_;
    std::optional<Run> run_;
};

class PageContainer : public litehtml::document_container {
public:
    struct Hooks {
        std::function<void(const std::string&)> titleChanged;
        std::function<void(const std::string&)> baseChanged;
    };

    PageContainer(PagePictures& pictures, Hooks hooks);

    void setBaseURL(const fnd::Url& url) { base_ = url; }
    // A page without a document type line is read in quirks mode: a colour written as bare hex
    // digits ("ffffff") counts as "#ffffff".
    void setQuirksMode(bool on) { quirks_ = on; }
    litehtml::tstring resolve_color(const litehtml::tstring& color) const override;
    void setViewport(int width, int height) { viewportWidth_ = width; viewportHeight_ = height; }
    // Where the viewport's top left lies in the document (the scroll offset): elements of fixed
    // position are drawn and hit there.
    void setViewportOrigin(int x, int y) { viewportX_ = x; viewportY_ = y; }
    // The largest text a page draws, in points: every font litehtml asks for (text scale
    // included) is made at most this size. The drawing library keeps each glyph it draws below
    // a far larger size as a picture, and bounds those it keeps by their count, not their bytes:
    // a hundred characters at 6000 px would hold gigabytes.
    static constexpr double kLargestFontSize = 200;
    // Every text size of the page times `scale` (the body's text size adjustment): the fonts
    // made so far take the new size at once.
    void setTextScale(double scale);
    double textScale() const { return textScale_; }
    // The measures of a font this container made, at the current text scale.
    litehtml::font_metrics metricsOf(litehtml::uint_ptr hFont) const;
    // The pass being drawn (clips need it: litehtml sets them without a context).
    void setPaint(PagePaint* paint) { paint_ = paint; }
    // The bounded selector matching of the page's elements (every element the page makes).
    SelectorMatching& selectorMatching() { return *matching_; }
    // The children of lists walked to number their items, over the page's life: each walk
    // numbers all the items of one list.
    void countListChildrenWalked(std::size_t children) { listChildrenWalked_ += children; }
    std::size_t listChildrenWalked() const { return listChildrenWalked_; }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // Breaks between CJK characters as well as at spaces, so Chinese text wraps.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    struct PageFont {
        // As the page asked for it, before the text scale.
        std::string face;
        int size = 0;
        int weight = 400;
        bool italic = false;
        gfx::Font font;
        bool underline = false;
        bool lineThrough = false;
        double spaceWidth = 0;
        std::unordered_map<std::string, int> widths;
    };
    std::optional<fnd::Url> resolved(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    gfx::Image pictureFor(const std::string& src, const std::string& baseurl) const;
    // Makes the font's drawing font at the current text scale.
    void scaleFont(PageFont& font) const;

    PagePictures& pictures_;
    Hooks hooks_;
    fnd::Url base_;
    std::shared_ptr<const gfx::TextMeasurer> measurer_;
    std::vector<std::unique_ptr<PageFont>> fonts_;
    int viewportWidth_ = 320;
    int viewportHeight_ = 480;
    int viewportX_ = 0;
    int viewportY_ = 0;
    double textScale_ = 1.0;
    PagePaint* paint_ = nullptr;
    int clipDepth_ = 0;
    bool quirks_ = false;
    bool baseTaken_ = false;
    std::size_t listChildrenWalked_ = 0;
    // Shared with the elements, which a page's scripts may hold after the page is gone.
    std::shared_ptr<SelectorMatching> matching_ = std::make_shared<SelectorMatching>();
};

// The container of the page `document` belongs to; null for documents made without it.
PageContainer* pageContainerOf(litehtml::document& document);

// The styles every page starts from (display types, margins, headings, lists, tables, links).
const char* pageMasterStyleSheet();

}  // namespace ui
