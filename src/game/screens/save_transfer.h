// The title's save code panel: the saved game goes out as a short code (shown, and handed to the
// clipboard) and comes back in from one (pasted, or typed into the browser's prompt), for a
// phone browser that may clear the site's storage after days without a visit. A code is outside
// input: it is checked whole before anything is written, a bad one is refused with a message,
// a code whose flags no play reaches is refused too, and a good one first shows what it holds and
// asks; only then does it replace the save, in one store transaction, as the menu's save does.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/state/save_code.h"

#include <optional>
#include <string>

namespace game {

class SaveTransfer : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SaveTransfer>& c);

    engine::GameObject* Panel = nullptr;
    engine::GameObject* Code = nullptr;     // a label: the exported code
    engine::GameObject* Prompt = nullptr;   // an unseen label: what the browser's prompt asks
    // One message at a time, each a label translated by its TextLocalizer.
    engine::GameObject* Exported = nullptr;
    engine::GameObject* NothingSaved = nullptr;
    engine::GameObject* NoClipboard = nullptr;    // the code could not be copied: write it down
    engine::GameObject* NothingPasted = nullptr;
    engine::GameObject* Imported = nullptr;
    engine::GameObject* Refused = nullptr;
    engine::GameObject* NotSaved = nullptr;      // the import was not written, and no save was there
    engine::GameObject* NotSavedKept = nullptr;  // the import was not written; the save before it stays
    engine::GameObject* Confirm = nullptr;  // what a good code holds, and whether to replace the save
    engine::GameObject* Holds = nullptr;    // its label
    // The question, with {done}, {steps} and {items} to fill in, in the four languages.
    std::string HoldsText, HoldsJapanese, HoldsKorean, HoldsChinese;

    void Awake() override;

    void OpenSaveCode();
    void CloseSaveCode();
    void ExportSave();
    void ImportSave();
    void ReplaceSave();
    void KeepSave();

private:
    void Show(engine::GameObject* message);
    void ShowCode(const std::string& code);
    void Ask(const GameFlags& flags);

    std::optional<GameFlags> pending_;  // a checked code waiting for the player's answer
};

}  // namespace game
