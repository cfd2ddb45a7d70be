#pragma once

// Tags of the overlays the utility class puts over screens; screens use none of them.
inline constexpr long kLoadingOverlayTag = 9998;
inline constexpr long kTouchBlockerTag = 9999;
inline constexpr long kLoadingBoxTag = 867;
inline constexpr long kLoadingRingTag = 857;
inline constexpr long kAlertTextOverlayTag = 998;
