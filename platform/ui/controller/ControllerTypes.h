#pragma once

namespace ui {

// Edges of a controller's view that may extend under bars (combined with |).
using RectEdge = unsigned;
namespace RectEdges {
inline constexpr RectEdge None = 0;
inline constexpr RectEdge Top = 1u << 0;
inline constexpr RectEdge Left = 1u << 1;
inline constexpr RectEdge Bottom = 1u << 2;
inline constexpr RectEdge Right = 1u << 3;
inline constexpr RectEdge All = Top | Left | Bottom | Right;
}  // namespace RectEdges

// Interface orientations a controller supports (the platform's bits).
using InterfaceOrientationMask = unsigned;
namespace InterfaceOrientationMasks {
inline constexpr InterfaceOrientationMask Portrait = 1u << 1;
inline constexpr InterfaceOrientationMask PortraitUpsideDown = 1u << 2;
inline constexpr InterfaceOrientationMask LandscapeRight = 1u << 3;
inline constexpr InterfaceOrientationMask LandscapeLeft = 1u << 4;
inline constexpr InterfaceOrientationMask Landscape = LandscapeLeft | LandscapeRight;
inline constexpr InterfaceOrientationMask All = Portrait | PortraitUpsideDown | Landscape;
inline constexpr InterfaceOrientationMask AllButUpsideDown = Portrait | Landscape;
}  // namespace InterfaceOrientationMasks

enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, Custom = 4,
                                    OverFullScreen = 5, OverCurrentContext = 6 };
enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
enum class BarStyle { Default = 0, Black = 1 };
enum class BarMetrics { Default = 0, Landscape = 1 };

// How long the animated transitions take on the clock.
inline constexpr double kNavigationTransitionDuration = 0.35;
inline constexpr double kModalTransitionDuration = 0.4;

}  // namespace ui
