// How progress sits in the key-value store: game flag i under "flag" + i in three digits, consent
// flag i under "gd" + i in three digits, 1 for true and 0 for false; any other value reads as
// true and a missing key as false.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/state/save_code.h"

namespace game {

std::string FlagKey(int index);
std::string ConsentKey(int index);

// Write every game flag (or both consent flags) in one save. False when the store refused the
// save; the previous save is then still whole.
bool SaveGameFlags();
bool SaveConsentFlags();
// The player's save from the menu, and the consent answer: `done` gets whether the store holds it
// (at once on the desktop, when the browser's transaction completes on the web); after a refusal
// the store's LastFailure() says why.
void SaveGameFlagsThen(std::function<void(bool)> done);
void SaveConsentFlagsThen(std::function<void(bool)> done);
// Read every game flag (or both consent flags) from the store. False, with a line in the log and
// no flag changed, when the store could not read them.
bool LoadGameFlags();
bool LoadConsentFlags();

// The game flags the store holds (what "Continue" would restore), without touching the live
// ones; nothing when no game was ever saved, or when the store could not read it (said in the log).
std::optional<GameFlags> StoredGameFlags();
// Every game flag of `flags` in one save, as the menu's save writes them; `done` gets whether
// the store took it (on the web once the browser's transaction completes).
void SaveGameFlagsThen(const GameFlags& flags, std::function<void(bool)> done);

}  // namespace game
