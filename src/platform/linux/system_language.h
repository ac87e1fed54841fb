// The player's language from the locale variables, in the order gettext reads them:
// LANGUAGE (a colon-separated list; its first entry), LC_ALL, LC_MESSAGES, LANG.
#pragma once

#include <functional>
#include <string>

#include "engine/platform.h"

namespace linux_os {

// `lookup` returns a variable's value, or null when it is not set (getenv by default).
using EnvironmentLookup = std::function<const char*(const char*)>;

// The first locale code the variables give, or "" when none is set.
std::string LocaleFromEnvironment(const EnvironmentLookup& lookup);
engine::Language LanguageFromEnvironment(const EnvironmentLookup& lookup);
engine::Language SystemLanguageFromEnvironment();

}  // namespace linux_os
