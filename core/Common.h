#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/files/Bytes.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {
class Image;
struct Color;
}  // namespace gfx
namespace ui {
class TableView;
class Transition;
class View;
class ViewController;
}  // namespace ui

// The app-wide utility class: local dates and time keys, the property-list store in the
// Documents folder, relative-time texts, bounds-safe list access, small text and archive
// helpers, the scheme rewrite for the service's own sites, the client marker of the web user
// agent, path kinds and regular-expression helpers. Class-level operations only; no state.
class Common {
public:
    Common() = delete;

    // ---- Dates and time keys ----
    // Local now: the current instant shifted by the device zone's offset from GMT, so that
    // its UTC description shows the local wall-clock time.
    static fnd::Date getNowDate();
    // The date shifted by the device zone's offset at that date.
    static fnd::Date getChangeDateWith(fnd::Date date);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string getDateStringFromDate(fnd::Date date);
    // Parsed with "yyyy-MM-dd HH:mm:ss" when the text holds a blank, else "yyyy-MM-dd".
    static std::optional<fnd::Date> getDateFromString(std::string_view text);
    // The 14-digit key "yyyyMMddHHmmss" of local now.
    static std::string getTimeIdentify();
    // Whole seconds of local now since 1970 (ahead of Unix time by the zone offset).
    static std::string getTimeTamp();
    // The value as text with " +0000", ":", "-" and " " removed ("" for a non-text).
    static std::string getTimeCombain(const fnd::Json& value);
    static std::string getTimeCombainWithoutDate(const fnd::Json& value);
    // "刚刚", "1分钟内", "%ld分钟前", "%ld小时前", or the text itself after a day.
    static std::string currentDateDifferWithDatestr(std::string_view datestr);
    // The forum's form ("yyyy-MM-dd HH:mm"): after a day "MM-dd HH:mm" from 2016 on.
    static std::string currentBbsDateDifferWithDatestr(std::string_view datestr);

    // ---- The Documents store (property lists directly in the Documents folder) ----
    // A dictionary / list read from the file; none when missing, damaged or of the other kind.
    static std::optional<fnd::Json> plistReadDicFormFile(const std::string& fileName);
    static std::optional<fnd::Json> plistReadArrFormFile(const std::string& fileName);
    // Writes the whole dictionary / list atomically. Null (or a value of the other kind)
    // writes nothing; a value that is not a property list leaves the old file untouched.
    // True when the file was written.
    static bool plistWriteDicToFile(const fnd::Json& dic, const std::string& fileName);
    static bool plistWriteArrToFile(const fnd::Json& arr, const std::string& fileName);
    static void plistDeletaFileDataWithFileName(const std::string& fileName);
    static bool plistFileExitAtPath(const std::string& fileName);

    // ---- Small helpers ----
    // The element at the index; none for a negative index, one past the end or a non-list.
    static std::optional<fnd::Json> getObjInArray(const fnd::Json& array, long long index);
    // True when the value's description holds "404 Not Found".
    static bool error404TypeWithData(const fnd::Json& data);
    // True when the bundle holds "sources/imgCache/<name>"; names holding "/" or ".." are refused.
    static bool isFileExist(std::string_view name);
    // A new random UUID, upper-case canonical text.
    static std::string uuid();
    // Display length: a UTF-16 unit up to 0xFF counts 1, any other 2.
    static std::size_t lengthCharNumber(std::string_view text);
    // The value as text (see stripNullWithString).
    static std::string isEmptyStr(const fnd::Json& value);
    // True when the text is one integer (leading blanks and a sign allowed) and nothing else.
    static bool isPureInt(std::string_view text);
    // A keyed archive holding the value under the key; none when it is not a property list.
    static std::optional<fnd::Bytes> archiverWitnObj(const fnd::Json& obj, const std::string& key);
    static std::optional<fnd::Json> unArchiverWithData(const fnd::Bytes& data, const std::string& key);

    // ---- Device ----
    // The IPv4 address of the Wi-Fi interface "en0", or "error".
    static std::string getIPAddress();

    // ---- Links, user agent, path kinds and texts ----
    // An http or https URL whose host is one of the service's site domains (or lies below
    // one) gets the scheme of AppConfig's `protocol`; every other text comes back unchanged.
    static std::string replacingCharForDomainWithURL(std::string_view url);
    // Adds (false) or removes (true) the client marker in the web views' user agent.
    static void updateUserAgentWithIsShutDown(bool isShutDown);
    // "hlv", "mp4", "flv" or "" by the markers in a download path.
    static std::string getVideoTypeByDownPath(std::string_view path);
    // 0 live-match page, 1 sport folder, 2 dated page, 3 other.
    static long long getNeiyeFilenameType(std::string_view path);
    // True when the whole text matches the pattern (an invalid pattern matches nothing).
    static bool regexString(std::string_view text, std::string_view regex);
    // Replaces every match in `text` by the template ("$1" for a group) and answers the text.
    static std::string& replaceRegexPatternStr(std::string_view pattern, std::string& text,
                                               std::string_view placeStr);
    // The text with the special colour (or font) on one range, then the default on another.
    static gfx::AttributedString getAttributedStringWithStr(std::string_view str, gfx::TextRange defaultRange,
                                                            const gfx::Color& defaultColor,
                                                            gfx::TextRange specialRange,
                                                            const gfx::Color& specialColor);
    static gfx::AttributedString getAttributedStringWithStr(std::string_view str, gfx::TextRange defaultRange,
                                                            const gfx::Font& defaultFont,
                                                            gfx::TextRange specialRange,
                                                            const gfx::Font& specialFont);
    // ---- Loading and empty-state overlays (found again by their tags) ----
    // The operation a tap on an empty/error overlay runs; it runs only while its target lives.
    using TapEvent = std::function<void()>;
    // The loading overlay over the controller's navigation view, with a touch blocker below
    // the navigation bar; nothing when one is already there.
    static void showWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller);
    // The loading overlay on a plain view (no blocker).
    static void showWaitingOnView(const std::shared_ptr<ui::View>& view);
    // Fades the overlay out (0.3 s) and removes the blocker.
    static void hideWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller);
    static void hideWaitingOnView(const std::shared_ptr<ui::View>& view);
    // True while a loading overlay (a fading one included) is present.
    static bool isWaitingAnimating(const std::shared_ptr<ui::ViewController>& controller);
    static bool isWaitingAnimating(const std::shared_ptr<ui::View>& view);
    // Hides the controller's loading overlay, then covers the view with a touch blocker.
    static void showNoThingView(const std::shared_ptr<ui::View>& view,
                                const std::shared_ptr<ui::ViewController>& controller);
    // Restarts the spin of the loading overlay under the controller's parent's view.
    static void beginRotateOnLoadingVOnViewcontrol(const std::shared_ptr<ui::ViewController>& controller);
    // The empty/error overlay over the view's bounds (or the rectangle), replacing an earlier one.
    static void showAlertTextOnViewFrame(const std::shared_ptr<ui::View>& view, double bgAlpha,
                                         const std::optional<std::string>& showAlertText,
                                         const std::optional<std::string>& subText, TapEvent tapEvent,
                                         std::weak_ptr<const void> tapTarget);
    static void showAlertTextOnViewFrame(const std::shared_ptr<ui::View>& view, double bgAlpha,
                                         const std::optional<std::string>& showAlertText,
                                         const std::optional<std::string>& subText, TapEvent tapEvent,
                                         std::weak_ptr<const void> tapTarget, const gfx::Rect& frame);
    // An empty/error overlay (untagged) for the caller to place.
    static std::shared_ptr<ui::View> showAlertTextUsingBackgroundOnViewFrame(
        const std::shared_ptr<ui::View>& view, double bgAlpha, const std::optional<std::string>& showAlertText,
        const std::optional<std::string>& subText, bool sunTextBgClean, TapEvent tapEvent,
        std::weak_ptr<const void> tapTarget);
    static void hideAlertTextOnView(const std::shared_ptr<ui::View>& view);
    // A footer the size of the table with the text in grey, `footHeight` above its bottom.
    static std::shared_ptr<ui::View> showFootViewOnTableV(const ui::TableView& tableView,
                                                          const std::string& showAlertText, double footHeight);

    // ---- Screen transitions and plain images ----
    // "reveal" transitions of 0.3 s whose direction follows the status bar's orientation.
    static std::shared_ptr<ui::Transition> pushWithCATransitionAnimation();
    static std::shared_ptr<ui::Transition> popWithCATransitionAnimation();
    // Slides `vc` in over `mainVC` (0.25 s), then presents it (present) or dismisses what
    // `mainVC` presents, without animation.
    static void pushAnimationWithVC(const std::shared_ptr<ui::ViewController>& vc,
                                    const std::shared_ptr<ui::ViewController>& mainVC, bool directionLeftIn,
                                    bool isPresent);
    // A 10 x 10 point picture of the colour at the screen's scale.
    static gfx::Image drawImageWithColor(const gfx::Color& color);
    // The picture redrawn at the width, keeping its aspect ratio, at scale 1.
    static gfx::Image cutImageWithImageSimple(const gfx::Image& image, double scaledToSize);
};

