#include "game/screens/save_transfer.h"

#include <string>

#include "engine/engine.h"
#include "engine/life.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "game/presentation/play_se.h"
#include "game/presentation/shown.h"
#include "game/presentation/sounds.h"
#include "game/state/progress_store.h"
#include "game/state/save_code.h"

namespace game {

namespace {


std::string LabelText(engine::GameObject* o) {
    auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
    return label ? label->GetText() : std::string();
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
    c.handler("OpenSaveCode", &SaveTransfer::OpenSaveCode);
    c.handler("CloseSaveCode", &SaveTransfer::CloseSaveCode);
    c.handler("ExportSave", &SaveTransfer::ExportSave);
    c.handler("ImportSave", &SaveTransfer::ImportSave);
}

void SaveTransfer::Awake() {
    SetShown(Panel, false);
    Show(nullptr);
}

void SaveTransfer::OpenSaveCode() {
    ShowCode("");
    Show(nullptr);
    SetShown(Panel, true);
    PlaySE(sound::kWindow);
}

void SaveTransfer::CloseSaveCode() {
    SetShown(Panel, false);
    PlaySE(sound::kWindow);
}

void SaveTransfer::Show(engine::GameObject* message) {
    for (engine::GameObject* m : {Exported, NothingSaved, NoClipboard, NothingPasted, Imported, Refused, NotSaved}) SetShown(m, m == message);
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
    Show(nullptr);
    // The message and the chime wait for the store, as the menu's save does; a panel gone
    // meanwhile (a scene change) shows nothing.
    SaveGameFlagsThen(*decoded.flags, [self = engine::Ref<SaveTransfer>(this)](bool ok) {
        if (!self) return;
        if (ok) PlaySE(sound::kSaved);
        self->Show(ok ? self->Imported : self->NotSaved);
    });
}

}  // namespace game
