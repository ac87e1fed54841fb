// Opens an address in the player's browser with xdg-open, started directly with an argument
// vector (no shell sees the address), and only for https:// addresses.
#pragma once

#include <string>
#include <vector>

namespace linux_os {

// The program and arguments that open `url`, or empty when the address is refused.
std::vector<std::string> OpenUrlCommand(const std::string& url);

class UrlOpener {
public:
    ~UrlOpener();
    // Starts the opener without waiting for it; false (with `error`) when refused or not started.
    bool Open(const std::string& url, std::string& error);

private:
    void ReapFinished();
    std::vector<int> children_;
};

}  // namespace linux_os
