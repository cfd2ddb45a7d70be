#pragma once

#include <string>

namespace ui {
class ViewController;
}  // namespace ui

// The older classification of the service's links, offered to every screen: 4 forum home,
// 5 forum board, 6 forum topic, 7 special topic, then by the path: 1 live, 2 video, 3 news,
// 0 anything else.
long webURLTypesWithURL(ui::ViewController& controller, const std::string& url);
long nativeWithURL(ui::ViewController& controller, const std::string& url);
// Classifies the link and does nothing with the type but hand it back.
long makePushWithURL(ui::ViewController& controller, const std::string& url);
