// Network reachability on Linux: the machine can reach the network when the kernel's routing
// table (/proc/net/route) has a default route that is up on an interface other than loopback.
#pragma once

#include <string>
#include <string_view>

namespace linux_os {

// `table` is the text of /proc/net/route: a header line, then one route per line.
bool HasDefaultRoute(std::string_view table);

// Reads /proc/net/route (or another file of the same format); false when it cannot be read.
bool HasDefaultRouteInFile(const std::string& path = "/proc/net/route");

}  // namespace linux_os
