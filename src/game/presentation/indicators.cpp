#include "game/presentation/indicators.h"

#include "engine/engine.h"
#include "game/presentation/access_settings.h"
#include "game/state/flags.h"

namespace game {

namespace {

// The blinkers switch only the image's drawing, never the object, so it stays findable by name.
void FlipImageOf(engine::Engine& e, const char* objectName) {
    engine::GameObject* o = e.FindByName(objectName);
    if (!o) return;
    // Inverts the current state, so two blinks restore the image to what it was.
    if (auto* image = o->GetComponent<engine::Image>()) image->SetEnabled(!image->enabled());
}

// Calm motion: a blinker stands still, shown.
void ShowImageOf(engine::Engine& e, const char* objectName) {
    engine::GameObject* o = e.FindByName(objectName);
    if (!o) return;
    if (auto* image = o->GetComponent<engine::Image>(); image && !image->enabled()) image->SetEnabled(true);
}

// A blinker flips on the first frame whose clock is past its time, not at it.
double FirstFramePast(double time) { return time + 1e-4; }

}  // namespace

// ------------------------------------------------------------------------------- blinkers

void NowNetwork::Describe(engine::ClassInfo<NowNetwork>& c) {
    c.field("interval", &NowNetwork::interval);
    c.needsObject("on1", true);
}

void NowNetwork::Start() { nextTime = engine().Time().time; }

void NowNetwork::Update() {
    // nextTime moves only with a blink: after a long time online it catches up one interval a frame.
    if (!flag::IsSet(flag::kNoNetwork)) return;
    if (AccessSettings::Calm()) {
        ShowImageOf(engine(), "on1");  // the offline notice stays shown, still
        return;
    }
    if (engine().Time().time > nextTime) {
        FlipImageOf(engine(), "on1");
        nextTime += interval;
    }
    engine().WakeAt(FirstFramePast(nextTime));
}

void Tenmetsu::Describe(engine::ClassInfo<Tenmetsu>& c) {
    c.field("interval", &Tenmetsu::interval);
    c.needsObject("BATT", true);
}

void Tenmetsu::Start() { nextTime = engine().Time().time; }

void Tenmetsu::Update() {
    if (AccessSettings::Calm()) {
        ShowImageOf(engine(), "BATT");
        return;
    }
    if (engine().Time().time > nextTime) {
        FlipImageOf(engine(), "BATT");
        nextTime += interval;
    }
    engine().WakeAt(FirstFramePast(nextTime));
}

// ------------------------------------------------------------------------------- load_icon

void load_icon::Describe(engine::ClassInfo<load_icon>&) {}

void load_icon::Start() {
    rotateAngle = 0;
    rotateSpeed = 80;
}

void load_icon::Update() {
    if (AccessSettings::Calm()) return;
    rotateAngle += engine().Time().deltaTime * static_cast<float>(rotateSpeed);
    gameObject().SetWorldRotation(rotateAngle);
    engine().WakeNextFrame();
}

// ------------------------------------------------------------------------------- nowload

void nowload::Describe(engine::ClassInfo<nowload>& c) {
    c.field("Del_time", &nowload::Del_time);
    c.needsObject("NowLoading");
}

// Looked up once and held as a Ref; Get is checked at use, since the object may be missing by
// then.
void nowload::Start() { loadingImg = engine::Ref<engine::GameObject>(engine().FindByName("NowLoading")); }

void nowload::Update() {
    time += engine().Time().deltaTime;
    if (time > Del_time) {
        if (engine::GameObject* cover = loadingImg.Get()) cover->SetActive(false);
    } else {
        // With Del_time 3 and 1 second counted, this asks for a wake 2 seconds from now.
        engine().WakeAt(engine().Time().time + (Del_time - time));
    }
}

// ------------------------------------------------------------------------------- FillImageScript

void FillImageScript::Describe(engine::ClassInfo<FillImageScript>& c) { c.field("image", &FillImageScript::image); }

void FillImageScript::Update() {
    if (!image) return;
    // A step per frame, not per second: the fill takes 317 frames from empty.
    image->SetFillAmount(image->FillAmount() + 0.003f);
    if (image->FillAmount() >= 0.95f) image->SetFillAmount(1);
    if (image->FillAmount() < 1) engine().WakeNextFrame();
}

// ------------------------------------------------------------------------------- EndSystem

void EndSystem::Describe(engine::ClassInfo<EndSystem>&) {}

void EndSystem::Start() {
    auto* source = gameObject().GetComponent<engine::AudioSource>();
    if (!source) return;
    if (flag::IsSet(flag::kMusicOff))
        source->Stop();
    else
        source->Play();
}

}  // namespace game
