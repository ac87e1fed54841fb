// How progress sits in the key-value store: game flag i under "flag" + i in three digits, consent
// flag i under "gd" + i in three digits, 1 for true and 0 for false; any other value reads as
// true and a missing key as false.
#pragma once

#include <string>

namespace game {

std::string FlagKey(int index);
std::string ConsentKey(int index);

// Write every game flag (or both consent flags) in one save. False when the store refused the
// save; the previous save is then still whole.
bool SaveGameFlags();
bool SaveConsentFlags();
// Read every game flag (or both consent flags) from the store.
void LoadGameFlags();
void LoadConsentFlags();

}  // namespace game
