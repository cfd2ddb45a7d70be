#pragma once

#include <string>
#include <vector>
#include <string_view>

namespace gfx {

// A font: a family name, a size in points, a weight and a slant.
//
// Every font draws with the CJK family "Noto Sans CJK SC" (fontconfig falls back for glyphs
// it lacks); the requested name is kept for identity. A PostScript-style name such as
// "Helvetica-Bold" or "PingFangSC-Medium" gives its weight and slant from the suffix.
class Font {
public:
    enum class Weight { Light = 300, Regular = 400, Medium = 500, Semibold = 600, Bold = 700 };

    Font() = default;  // the system font of 17 pt
    Font(std::string name, double pointSize, Weight weight = Weight::Regular, bool italic = false);

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static Font italicSystemFont(double pointSize);
    // A named font: weight and slant from the name's suffix ("-Bold", "-Medium", "-Light",
    // "-Semibold", "-Italic", "-BoldItalic", ...).
    static Font named(std::string_view name, double pointSize);

    // An installed family and its faces' names, written "Family-Face" (a family's
    // regular face is the family name alone).
    struct InstalledFamily {
        std::string name;
        std::vector<std::string> faces;
    };
    static std::vector<InstalledFamily> installedFamilies();
    // True when `name` is an installed family or one of its faces.
    static bool isInstalled(std::string_view name);

    // The family every font draws with.
    static const std::string& drawingFamily();
    static constexpr const char* kSystemName = ".SystemFont";

    const std::string& name() const { return name_; }
    double pointSize() const { return pointSize_; }
    Weight weight() const { return weight_; }
    bool isBold() const { return static_cast<int>(weight_) >= static_cast<int>(Weight::Semibold); }
    bool isItalic() const { return italic_; }
    bool isSystem() const { return name_ == kSystemName; }
    Font withSize(double pointSize) const;

    // Metrics from Pango for the drawing family at this size, in points.
    double ascender() const;   // above the baseline, positive
    double descender() const;  // below the baseline, negative (the platform's sign)
    double lineHeight() const; // ascender - descender (+ the font's line gap)

    bool operator==(const Font&) const = default;

private:
    std::string name_ = kSystemName;
    double pointSize_ = 17;
    Weight weight_ = Weight::Regular;
    bool italic_ = false;
};

}  // namespace gfx
