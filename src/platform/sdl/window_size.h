// The size the window opens at: the portrait size asked for, shrunk in its own shape when the
// screen's usable area (without panels and docks) is smaller, so the whole canvas is on screen
// on a laptop too. Room is kept for the window manager's title bar and frame.
#pragma once

namespace sdl {

struct WindowSize {
    int width = 0, height = 0;
};

// Frame and title bar the window manager adds around the drawable area, in points.
inline constexpr int kWindowFrameAllowance = 48;

// `usableWidth` / `usableHeight` of 0 or less mean the screen is unknown: the wanted size stands.
WindowSize FitOnScreen(WindowSize wanted, int usableWidth, int usableHeight);

}  // namespace sdl
