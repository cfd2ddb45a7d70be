#pragma once

#include <string>

// The body HTML of a match report or news article as the news web view loads it: night or day
// colours, pictures deferred behind placeholders (loaded on Wi-Fi or with the picture setting
// on, else when tapped), a network-type function and the two script bridges' connectors. The
// scripts and pictures it names are the app's own resources ("jquery_news.js",
// "newsPlacehold1@2x.png", "news_activity_waiting.gif").
namespace news_body_html {

inline constexpr const char* kPlaceholderPicture = "newsPlacehold1@2x.png";

// The base address of the app's local pages: the resources folder as a file URL ending in "/",
// its path percent-encoded, so that a folder whose name holds a space or Chinese characters
// still makes a URL.
std::string resourcesBase();

// With pictures switched off in the configuration, picture tags that start with a style are
// disabled and the text gets the light background; nothing else changes.
std::string rewritten(const std::string& body, bool havePicture, bool night, bool wifi, bool showPictures);

// Every picture tag replaced by a placeholder tag carrying the address in "data-src".
std::string deferPictures(const std::string& html, const std::string& placeholder, const std::string& style);

// The script connectors of the two bridges (the picture bridge's first) and the start scripts
// that hand each picture to the page script's loader once a bridge is up.
std::string bridgeConnectors();
std::string bridgeStartScripts();

}  // namespace news_body_html
