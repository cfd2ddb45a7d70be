#pragma once

#include "platform/kits/TVPlayerKit.h"

// The TV player page: the TV-channel kit loads a channel into it.
class CustomPlayerController : public kit::TVPlayerPage {
public:
    std::string className() const override { return "CustomPlayerController"; }
};
