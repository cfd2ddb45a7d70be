/*
 * Creates font values and answers questions about them through Pango. The factories fill in a
 * name, size, weight and slant without checking whether such a font exists; named() reads weight
 * and slant from the name's text alone. The ascender, descender and line height all come from
 * metricsOf(), which measures once per style and size and remembers the result for the calling
 * thread. isInstalled() searches the list that installedFamilies() builds from the thread's font
 * map.
 */
#include "platform/graphics/Font.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/internal/FontMaps.h"
#include "platform/graphics/internal/PangoText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>
#include <utility>

namespace gfx {

// The size is stored as given, without a range check, so code that computes with it has to handle
// zero or negative values itself.
Font::Font(std::string name, double pointSize, Weight weight, bool italic)
    : name_(std::move(name)), pointSize_(pointSize), weight_(weight), italic_(italic) {}
Font Font::systemFont(double pointSize) { return Font(kSystemName, pointSize); }
Font Font::boldSystemFont(double pointSize) { return Font(kSystemName, pointSize, Weight::Bold); }
Font Font::italicSystemFont(double pointSize) { return Font(kSystemName, pointSize, Weight::Regular, true); }
namespace {

// Both values are in points and measured away from the baseline; descender() turns the sign.
struct Metrics {
    double ascent = 0;
    double descent = 0;
};

// Metrics per weight, slant and size, kept per thread (the Pango context is per thread too).
Metrics metricsOf(const Font& font) {
    thread_local std::map<std::tuple<int, bool, double>, Metrics> cache;
    // The name is left out of the key because all fonts draw with one family: "Helvetica-Bold" and
    // "PingFangSC-Bold" at 12 pt share an entry. If the family came to depend on the name, the
    // name would have to join the key.
    const auto key = std::make_tuple(static_cast<int>(font.weight()), font.isItalic(), font.pointSize());
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const auto description = text::describe(font);
    PangoFontMetrics* metrics = pango_context_get_metrics(text::threadContext(), description.get(), nullptr);
    // Pango reports whole numbers in units of 1/PANGO_SCALE point, with a scale of 1024.
    // Converting to double first keeps the fraction: 12800 becomes 12.5.
    const Metrics m{static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
                    static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE};
    // The metrics object is released here, so its values must have been copied out before.
    pango_font_metrics_unref(metrics);
    // The cache stops growing at 256 entries and evicts none. Later styles and sizes still work
    // but are measured on each call.
    if (cache.size() < 256) cache.emplace(key, m);
    return m;
}

}  // namespace

// The full name is kept, suffix included. "Helvetica-BoldOblique" gives the style "boldoblique",
// hence Bold and italic; a name without a dash is Regular and upright.
Font Font::named(std::string_view name, double pointSize) {
    // The style is the part after the last '-' of a PostScript-style name.
    const auto dash = name.rfind('-');
    const std::string style = dash == std::string_view::npos ? std::string() : fnd::asciiLowercased(name.substr(dash + 1));
    const bool italic = style.find("italic") != std::string::npos || style.find("oblique") != std::string::npos;
    static const std::array<std::pair<const char*, Weight>, 9> weights{{{"ultralight", Weight::Light},
                                                                        {"thin", Weight::Light},
                                                                        {"light", Weight::Light},
                                                                        {"regular", Weight::Regular},
                                                                        {"medium", Weight::Medium},
                                                                        {"semibold", Weight::Semibold},
                                                                        {"demibold", Weight::Semibold},
                                                                        {"bold", Weight::Bold},
                                                                        {"heavy", Weight::Bold}}};
    Weight weight = Weight::Regular;
    for (const auto& [word, w] : weights) {
        // Matching at the start lets a slant follow the weight, as in "bolditalic", and keeps
        // "bold" from matching inside "semibold". A style such as "italic" matches no word and
        // stays Regular.
        if (style.starts_with(word)) {
            weight = w;
            break;
        }
    }
    if (style == "black") weight = Weight::Bold;
    return Font(std::string(name), pointSize, weight, italic);
}
const std::string& Font::drawingFamily() {
    // Built on first use and kept until the program ends, so callers may hold on to the reference.
    static const std::string family = "Noto Sans CJK SC";
    return family;
}
// Copies the stored weight and slant instead of parsing the name again: a bold system font stays
// bold although its name has no suffix.
Font Font::withSize(double pointSize) const { return Font(name_, pointSize, weight_, italic_); }
double Font::ascender() const { return metricsOf(*this).ascent; }

double Font::descender() const { return -metricsOf(*this).descent; }

double Font::lineHeight() const {
    const Metrics m = metricsOf(*this);
    return m.ascent + m.descent;
}

namespace {

// Gives "Noto Sans-Bold" for the Bold face and plain "Noto Sans" for the Regular one. Both Pango
// strings are copied, since they belong to the family and the face.
std::string faceName(PangoFontFamily* family, PangoFontFace* face) {
    std::string name = pango_font_family_get_name(family);
    const std::string faceText = pango_font_face_get_face_name(face);
    return faceText == "Regular" ? name : name + "-" + faceText;
}

}  // namespace

std::vector<Font::InstalledFamily> Font::installedFamilies() {
    PangoFontFamily** families = nullptr;
    int familyCount = 0;
    // The caller owns just the returned array, to be freed with g_free; the families in it belong
    // to the font map and must not be released.
    pango_font_map_list_families(text::threadFontMap(), &families, &familyCount);
    std::vector<InstalledFamily> installed;
    for (int index = 0; index < familyCount; ++index) {
        InstalledFamily entry{pango_font_family_get_name(families[index]), {}};
        PangoFontFace** faces = nullptr;
        int faceCount = 0;
        pango_font_family_list_faces(families[index], &faces, &faceCount);
        for (int face = 0; face < faceCount; ++face) entry.faces.push_back(faceName(families[index], faces[face]));
        g_free(faces);
        installed.push_back(std::move(entry));
    }
    g_free(families);
    return installed;
}

// Names are compared exactly, including case. The whole list is rebuilt on each call, so keep the
// answer when asking repeatedly.
bool Font::isInstalled(std::string_view name) {
    for (const auto& family : installedFamilies()) {
        if (family.name == name) return true;
        for (const auto& face : family.faces) {
            if (face == name) return true;
        }
    }
    return false;
}

}  // namespace gfx
