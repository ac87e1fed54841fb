/*
 * Decides from the text of a routing table whether a usable default route exists. The file variant
 * reads everything first and passes the text on, so both apply the same test.
 */
#include "platform/linux/route_table.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace linux_os {

namespace {

constexpr unsigned kRouteUp = 0x1;

// Accepts a field only if it is hex to its last character: "0003" gives 3, while "0x3" stops at
// the x and fails.
bool ParseHex(const std::string& s, unsigned long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool HasDefaultRoute(std::string_view table) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        unsigned long dest = 1, flagBits = 0, maskBits = 1;
        if (!ParseHex(destination, dest) || !ParseHex(flags, flagBits) || !ParseHex(mask, maskBits)) continue;
        if (iface == "lo") continue;
        if (dest == 0 && maskBits == 0 && (flagBits & kRouteUp)) return true;
    }
    return false;
}

bool HasDefaultRouteInFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return HasDefaultRoute(text.str());
}

}  // namespace linux_os
