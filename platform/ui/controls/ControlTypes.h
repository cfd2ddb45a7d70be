/*
 * Gives control states and control events as separate bit masks, so that one value can hold
 * several of them and be tested with &. The group masks cover ranges of bits, and the alignment
 * enums are plain choices that do not combine.
 */
#pragma once

namespace ui {

// Control states, combined with | (the platform's bits). Normal is no bit at all.
using ControlState = unsigned;
namespace ControlStates {
// Being zero, it cannot be tested with &; compare the whole state with == instead.
inline constexpr ControlState Normal = 0;
inline constexpr ControlState Highlighted = 1u << 0;
inline constexpr ControlState Disabled = 1u << 1;
// States can hold together: disabled and selected gives 2 | 4 = 6.
inline constexpr ControlState Selected = 1u << 2;
}  // namespace ControlStates

// Control events, combined with | (the platform's bits).
using ControlEvents = unsigned;
namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1u << 0;
inline constexpr ControlEvents TouchDownRepeat = 1u << 1;
inline constexpr ControlEvents TouchDragInside = 1u << 2;
inline constexpr ControlEvents TouchDragOutside = 1u << 3;
inline constexpr ControlEvents TouchDragEnter = 1u << 4;
inline constexpr ControlEvents TouchDragExit = 1u << 5;
inline constexpr ControlEvents TouchUpInside = 1u << 6;
inline constexpr ControlEvents TouchUpOutside = 1u << 7;
inline constexpr ControlEvents TouchCancel = 1u << 8;
inline constexpr ControlEvents ValueChanged = 1u << 12;
inline constexpr ControlEvents EditingDidBegin = 1u << 16;
inline constexpr ControlEvents EditingChanged = 1u << 17;
inline constexpr ControlEvents EditingDidEnd = 1u << 18;
inline constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
// Covers bits 0 to 11, which leaves out ValueChanged at bit 12.
inline constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
// Covers bits 16 to 19, the four editing events above.
inline constexpr ControlEvents AllEditingEvents = 0x000F0000u;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
}  // namespace ControlEvent

enum class ContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

}  // namespace ui
