/*
 * Scales both sides by one factor, and only downwards, to fit the usable area less the frame
 * allowance.
 */
#include "platform/sdl/window_size.h"

#include <algorithm>

namespace sdl {

WindowSize FitOnScreen(WindowSize wanted, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    const int roomW = std::max(1, usableWidth - kWindowFrameAllowance / 4);
    const int roomH = std::max(1, usableHeight - kWindowFrameAllowance);
    if (wanted.width <= roomW && wanted.height <= roomH) return wanted;
    // The tighter side decides: 1080x1920 on 1366x768 has room 1354x720, so 0.375 gives 405x720.
    const double scale = std::min(static_cast<double>(roomW) / wanted.width, static_cast<double>(roomH) / wanted.height);
    WindowSize fitted{static_cast<int>(wanted.width * scale), static_cast<int>(wanted.height * scale)};
    // Truncation could leave a very thin side at 0.
    fitted.width = std::max(fitted.width, 1);
    fitted.height = std::max(fitted.height, 1);
    return fitted;
}

}  // namespace sdl
