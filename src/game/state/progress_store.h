// How progress sits in the key-value store: game flag i under "flag" + i in three digits, consent
// flag i under "gd" + i in three digits, 1 for true and 0 for false; any other value reads as
// true and a missing key as false.
#pragma once

#include <functional>
#include <string>

namespace game {

std::string FlagKey(int index);
std::string ConsentKey(int index);

// Write every game flag (or both consent flags) in one save. False when the store refused the
// save; the previous save is then still whole.
bool SaveGameFlags();
bool SaveConsentFlags();
// The player's save from the menu: `saved` is called once the store holds it (at once on the
// desktop, when the browser's transaction completes on the web); never when it was refused.
void SaveGameFlagsThen(std::function<void()> saved);
// Read every game flag (or both consent flags) from the store.
void LoadGameFlags();
void LoadConsentFlags();

}  // namespace game
