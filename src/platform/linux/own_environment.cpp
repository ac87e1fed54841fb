/*
 * Remembers which variables the process set itself, and lists the environment for child programs
 * without them. The mutex guards the list of names, not the environment.
 */
#include "platform/linux/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace linux_os {

namespace {

std::mutex mutex;
std::vector<std::string>& OwnNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

bool SetOwnVariable(const char* name, const std::string& value) {
    // A variable the player already set is not recorded, so child programs still receive it.
    if (std::getenv(name) || setenv(name, value.c_str(), 0) != 0) return false;
    std::lock_guard lock(mutex);
    OwnNames().emplace_back(name);
    return true;
}

std::vector<char*> PlayersEnvironment() {
    std::lock_guard lock(mutex);
    std::vector<char*> env;
    for (char** entry = environ; *entry; ++entry) {
        bool own = false;
        // Checking for '=' after the name keeps AB from also matching ABC=1.
        for (const std::string& name : OwnNames())
            own = own || (std::strncmp(*entry, name.c_str(), name.size()) == 0 && (*entry)[name.size()] == '=');
        if (!own) env.push_back(*entry);
    }
    env.push_back(nullptr);
    return env;
}

}  // namespace linux_os
