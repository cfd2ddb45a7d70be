/*
 * Provides two shared colours, each created on its first call and returned by reference.
 */
#include "coins/RewardColours.h"

const gfx::Color& rewardRed() {
    static const gfx::Color red = gfx::Color::rgb255(255, 70, 70);
    return red;
}

const gfx::Color& rewardGrey() {
    static const gfx::Color grey = gfx::Color::rgb255(207, 207, 207);
    return grey;
}
