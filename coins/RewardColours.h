#pragma once

#include "platform/graphics/Color.h"

// The tipping panel's red (the chosen amount, the tip button, the balance caption) and grey
// (other amounts, the rank button, the separator).
const gfx::Color& rewardRed();
const gfx::Color& rewardGrey();
