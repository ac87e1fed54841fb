/*
 * Switches scenery objects on and off from a table of effect flags. Update runs ApplyRow over the
 * rows each frame, and the same method backs the named handlers. Each object number stands in
 * exactly one row, on one side, so rows cannot undo one another and their order does not affect
 * the result.
 */
#include "game/items/image_del.h"

#include <array>
#include <string>
#include <vector>

#include "game/state/flags.h"

namespace game {

namespace {

using namespace flag;

struct SwitchRow {
    int when;                  // the effect flag that governs the row
    std::vector<int> hides{};  // Kesi numbers
    std::vector<int> shows{};
};

// A row's position gives its number in the handler names, so inserting one in the middle renumbers
// the handlers after it.
const std::vector<SwitchRow>& Rows() {
    static const std::vector<SwitchRow> rows = {
        {.when = kView137Reached, .hides = {1, 5, 6}},  // Del1Zorl: one shutter seen on three views
        {.when = kItem4_1Or9_1Used, .shows = {2}},
        {.when = kItem2_1Spent, .hides = {3}},
        {.when = kSequence3Done, .hides = {4}},
        {.when = kSequence4Done, .hides = {7}},
        {.when = kItem5_1Spent, .hides = {8}},
        {.when = kItem4_2Spent, .hides = {10}, .shows = {9}},
        {.when = kSequence5Done, .hides = {11}},
        {.when = kPlaced6_1, .shows = {12}},
        {.when = kPlaced3_1, .shows = {13}},
        {.when = kPlaced10_2, .shows = {14}},
    };
    return rows;
}

// Index n - 1 holds Kesi n; Describe derives the field names from the same order.
constexpr std::array<engine::GameObject* ImageDel::*, 14> kObjects{
    &ImageDel::Kesi1, &ImageDel::Kesi2,  &ImageDel::Kesi3,  &ImageDel::Kesi4,  &ImageDel::Kesi5,
    &ImageDel::Kesi6, &ImageDel::Kesi7,  &ImageDel::Kesi8,  &ImageDel::Kesi9,  &ImageDel::Kesi10,
    &ImageDel::Kesi11, &ImageDel::Kesi12, &ImageDel::Kesi13, &ImageDel::Kesi14};

}  // namespace

void ImageDel::Describe(engine::ClassInfo<ImageDel>& c) {
    for (size_t i = 0; i < kObjects.size(); ++i) c.field("Kesi" + std::to_string(i + 1), kObjects[i]);
    for (int row = 1; row <= static_cast<int>(Rows().size()); ++row)
        c.handler("Del" + std::to_string(row) + "Zorl",
                  std::function<void(ImageDel&)>([row](ImageDel& d) { d.ApplyRow(row); }));
}

void ImageDel::Update() {
    for (int row = 1; row <= static_cast<int>(Rows().size()); ++row) ApplyRow(row);
}

// Takes 1 to 14; at() throws for anything else. The result is null for a field left unassigned,
// which ApplyRow checks.
engine::GameObject* ImageDel::Kesi(int n) const { return this->*kObjects.at(static_cast<size_t>(n - 1)); }

void ImageDel::ApplyRow(int row) {
    // Rows count from 1, entries from 0: row 7 reads entry 6, so once kItem4_2Spent is set, Kesi10
    // goes and Kesi9 appears.
    const SwitchRow& r = Rows().at(static_cast<size_t>(row - 1));
    if (!IsSet(r.when)) return;
    for (int n : r.hides)
        if (engine::GameObject* o = Kesi(n)) o->SetActive(false);
    for (int n : r.shows)
        if (engine::GameObject* o = Kesi(n)) o->SetActive(true);
}

}  // namespace game
