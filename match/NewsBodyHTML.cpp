/*
 * Assembles the HTML of an article page by joining strings around the given body. With pictures
 * on, rewritten() puts styles and the page script before the body, swaps its picture tags for
 * placeholders, and adds the bridge connectors in front and the scripts that use them behind. With
 * pictures off it takes a short path that adds one style and no scripts.
 */
#include "match/NewsBodyHTML.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/FilePathUrl.h"
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/StringFunctions.h"

namespace news_body_html {

// Joining an empty name gives the path its trailing separator; without it, relative names such as
// jquery_news.js would resolve beside the folder instead of inside it.
std::string resourcesBase() { return fnd::filePathUrl(fnd::AppFolders::resources() / ""); }

namespace {

// "<img", anything up to "src", the quoted address (group 1), anything up to the tag's end.
constexpr const char* kPicturePattern = "<img[^>]+src\\s*=\\s*['\"]([^'\"]+)['\"][^>]*>";

constexpr const char* kViewportMeta =
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, maximum-scale=1, minimum-scale=1, "
    "user-scalable=no\" />";

// The generated function calls back at once if the bridge object is already on the window, and
// otherwise waits for its event, for example "QVBridgeReady". A caller therefore need not know
// which came first.
std::string connector(const std::string& function, const std::string& bridge) {
    return "<script type=\"text/javascript\">function " + function + "(callback){if(window." + bridge +
           "){callback(" + bridge + ");}else{document.addEventListener('" + bridge + "Ready',function(){callback(" +
           bridge + ");},false);}}</script>";
}

std::string pictureScript(bool wifi, bool showPictures) {
    // The choice is written into the page as numbers: pictures off on Wi-Fi gives if(0==1||1==1),
    // which loads them. Each address is loaded by a separate Image first, so the placeholder stays
    // until the picture has arrived.
    const std::string autoLoad = fnd::stringWithFormat("if(%d==1||%d==1)", showPictures ? 1 : 0, wifi ? 1 : 0);
    return "<script type=\"text/javascript\">"
           "$('img').click(function(){var src=$(this).attr('data-src');this.src='news_activity_waiting.gif';"
           "this.src=src;connectQVBridge(function(bridge){bridge.callHandler('imageClick',{'foo':src});});});" +
           autoLoad +
           "{$(function(){setTimeout(function(){$('img').each(function(){var img=this;"
           "var src=$(img).attr('data-src');if(!src){return;}var loader=new Image();loader.onload=function(){"
           "img.src=src;img.style.width='auto';connectQVBridge(function(bridge){"
           "bridge.callHandler('imageFinish',{'foo':src});});};loader.src=src;});},200);});}"
           "</script>";
}

}  // namespace

std::string deferPictures(const std::string& html, const std::string& placeholder, const std::string& style) {
    // The whole tag is replaced and just its address survives, so the original width, style or
    // class is dropped.
    return fnd::regexReplaceAll(html, kPicturePattern,
                                "<img src=\"" + placeholder + "\" data-src=\"$1\" style=\"" + style + "\">");
}

std::string bridgeConnectors() {
    return connector("connectQVImageBridge", "QVImageBridge") + connector("connectQVBridge", "QVBridge");
}

std::string bridgeStartScripts() {
    return "<script type=\"text/javascript\">connectQVBridge(function(bridge){$('img').each(function(){"
           "loadImage($(this).attr('data-src'),imgLoaded);});});</script>"
           "<script type=\"text/javascript\">connectQVImageBridge(function(bridge){$('img').each(function(){"
           "loadImage($(this).attr('data-src'),imgFinished);});});</script>";
}

std::string rewritten(const std::string& body, bool havePicture, bool night, bool wifi, bool showPictures) {
    if (!havePicture) {
        // Renaming the tag gives an element the browser does not know, so it loads no picture for
        // it.
        return fnd::stringWithFormat("<style>*{background:#f9f9f9;}</style>%@", fnd::replaceAll(body, "<img style", "<iii"));
    }
    const std::string network =
        fnd::stringWithFormat("<script type=\"text/javascript\">function getNetType(){return %d;}</script>", wifi ? 1 : 0);
    const std::string colours = night ? fnd::stringWithFormat("{background:%@;color:%@;}", "#18202E", "#999999")
                                      : fnd::stringWithFormat("{background:%@;color:%@;}", "#f9f9f9", "#000000");
    // The braces come from the colour text, so the style reads
    // *{background:...;color:...;}img{min-width:50px}.
    std::string html = fnd::stringWithFormat(
        "<script src=\"jquery_news.js\" type=\"text/javascript\"></script>%@<style>*%@img{min-width:50px}</style>%@",
        network, colours, body);
    html = kViewportMeta + html;
    html = deferPictures(html, kPlaceholderPicture, "max-width:100%;");
    html = bridgeConnectors() + html;
    // The picture script binds its tap handlers as soon as it runs, so it must follow the body
    // whose img elements it looks up. It also needs jQuery and the connectors, which stand earlier
    // in the page.
    return html + pictureScript(wifi, showPictures) + bridgeStartScripts();
}

}  // namespace news_body_html
