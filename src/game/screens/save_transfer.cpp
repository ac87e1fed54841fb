#include "game/screens/save_transfer.h"

#include <string>

#include "engine/engine.h"
#include "engine/life.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "game/presentation/in_language.h"
#include "game/presentation/play_se.h"
#include "game/presentation/shown.h"
#include "game/presentation/sounds.h"
#include "game/state/progress_store.h"
#include "game/room/reachable.h"
#include "game/state/save_code.h"

namespace game {

namespace {


// A missing object or one without a Text gives an empty string, so ImportSave can still ask, just
// with no wording.
std::string LabelText(engine::GameObject* o) {
    auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
    return label ? label->GetText() : std::string();
}

void Fill(std::string& text, const std::string& key, int value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.replace(at, key.size(), std::to_string(value));
}

}  // namespace

void SaveTransfer::Describe(engine::ClassInfo<SaveTransfer>& c) {
    c.field("Panel", &SaveTransfer::Panel);
    c.field("Code", &SaveTransfer::Code);
    c.field("Prompt", &SaveTransfer::Prompt);
    c.field("Exported", &SaveTransfer::Exported);
    c.field("NothingSaved", &SaveTransfer::NothingSaved);
    c.field("NoClipboard", &SaveTransfer::NoClipboard);
    c.field("NothingPasted", &SaveTransfer::NothingPasted);
    c.field("Imported", &SaveTransfer::Imported);
    c.field("Refused", &SaveTransfer::Refused);
    c.field("NotSaved", &SaveTransfer::NotSaved);
    c.field("NotSavedKept", &SaveTransfer::NotSavedKept);
    c.field("Confirm", &SaveTransfer::Confirm);
    c.field("Holds", &SaveTransfer::Holds);
    c.field("HoldsText", &SaveTransfer::HoldsText);
    c.field("HoldsJapanese", &SaveTransfer::HoldsJapanese);
    c.field("HoldsKorean", &SaveTransfer::HoldsKorean);
    c.field("HoldsChinese", &SaveTransfer::HoldsChinese);
    c.handler("OpenSaveCode", &SaveTransfer::OpenSaveCode);
    c.handler("CloseSaveCode", &SaveTransfer::CloseSaveCode);
    c.handler("ExportSave", &SaveTransfer::ExportSave);
    c.handler("ImportSave", &SaveTransfer::ImportSave);
    c.handler("ReplaceSave", &SaveTransfer::ReplaceSave);
    c.handler("KeepSave", &SaveTransfer::KeepSave);
}

void SaveTransfer::Awake() {
    SetShown(Panel, false);
    Show(nullptr);
}

void SaveTransfer::OpenSaveCode() {
    pending_.reset();
    ShowCode("");
    Show(nullptr);
    SetShown(Panel, true);
    PlaySE(sound::kWindow);
}

void SaveTransfer::CloseSaveCode() {
    pending_.reset();
    SetShown(Panel, false);
    PlaySE(sound::kWindow);
}

void SaveTransfer::Show(engine::GameObject* message) {
    for (engine::GameObject* m : {Exported, NothingSaved, NoClipboard, NothingPasted, Imported, Refused, NotSaved, NotSavedKept, Confirm})
        SetShown(m, m == message);
}

void SaveTransfer::ShowCode(const std::string& code) {
    if (auto* label = Code ? Code->GetComponent<engine::Text>() : nullptr) label->SetText(code);
}

// The code is shown either way, so a player without a clipboard can write it down; "copied"
// only once the clipboard has taken it. A panel gone meanwhile shows nothing.
void SaveTransfer::ExportSave() {
    const auto flags = StoredGameFlags();
    if (!flags) {
        ShowCode("");
        Show(NothingSaved);
        return;
    }
    const std::string code = EncodeSaveCode(*flags);
    ShowCode(code);
    Show(nullptr);
    engine().Device().GiveTextThen(code, [self = engine::Ref<SaveTransfer>(this)](bool copied) {
        if (self) self->Show(copied ? self->Exported : self->NoClipboard);
    });
}

void SaveTransfer::ImportSave() {
    pending_.reset();
    ShowCode("");
    const auto text = engine().Device().TakeText(LabelText(Prompt));
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
        Show(NothingPasted);
        return;
    }
    const DecodedSave decoded = DecodeSaveCode(*text);
    if (!decoded.flags) {
        engine().Log(engine::LogGroup::Game, std::string("save code refused: ") + game::Describe(decoded.fault));
        Show(Refused);
        return;
    }
    // A sound checksum proves only that the code was copied whole: its flags must also be a state
    // play reaches, or the game continued from it could never be finished.
    if (const std::string why = room::Unreachable(*decoded.flags); !why.empty()) {
        engine().Log(engine::LogGroup::Game, "save code refused: " + why);
        Show(Refused);
        return;
    }
    Ask(*decoded.flags);
}

void SaveTransfer::Ask(const GameFlags& flags) {
    auto* label = Holds ? Holds->GetComponent<engine::Text>() : nullptr;
    const room::Progress progress = room::ProgressOf(flags);
    std::string question = InLanguage(engine().Device().SystemLanguage(), HoldsText, HoldsJapanese, HoldsKorean, HoldsChinese);
    Fill(question, "{done}", progress.stepsDone);
    Fill(question, "{steps}", progress.steps);
    Fill(question, "{items}", progress.itemsInBar);
    if (label) label->SetText(question);
    pending_ = flags;
    Show(Confirm);
}

void SaveTransfer::KeepSave() {
    pending_.reset();
    Show(nullptr);
}

void SaveTransfer::ReplaceSave() {
    if (!pending_) return;
    const GameFlags flags = *pending_;
    pending_.reset();
    Show(nullptr);
    // The message and the chime wait for the store, as the menu's save does; a panel gone
    // meanwhile (a scene change) shows nothing.
    SaveGameFlagsThen(flags, [self = engine::Ref<SaveTransfer>(this)](bool ok) {
        if (!self) return;
        if (ok) PlaySE(sound::kSaved);
        // A refused write changes nothing: what the store still holds is what is kept.
        self->Show(ok ? self->Imported : StoredGameFlags() ? self->NotSavedKept : self->NotSaved);
    });
}

}  // namespace game
