#include "platform/linux/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/own_environment.h"

namespace linux_os {

namespace {

bool IsOpenableAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    // Control characters have no place in an address and could confuse the browser's parser.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::vector<std::string> OpenUrlCommand(const std::string& url) {
    if (!IsOpenableAddress(url)) return {};
    return {"xdg-open", url};
}

UrlOpener::~UrlOpener() {
    // The openers hand the address on and exit quickly; collect them so none is left a zombie.
    for (int pid : children_) waitpid(pid, nullptr, 0);
}

void UrlOpener::ReapFinished() {
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool UrlOpener::Open(const std::string& url, std::string& error) {
    ReapFinished();
    std::vector<std::string> command = OpenUrlCommand(url);
    if (command.empty()) {
        error = "refused to open \"" + url + "\": only https:// addresses are opened";
        return false;
    }
    std::vector<char*> argv;
    for (auto& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> env = PlayersEnvironment();
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), env.data());
    if (rc != 0) {
        error = "could not start " + command[0] + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace linux_os
