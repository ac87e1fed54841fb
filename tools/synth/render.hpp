// Turns a recipe into samples. Effects get a length that covers their last note and the echo's
// tail, and end in silence; loops keep their exact length, and anything that sounds past the
// end (a note's release, the echo) is folded back onto the start so the loop joins seamlessly.
#pragma once

#include <cstddef>
#include <vector>

#include "recipe.hpp"

namespace synth {

struct Clip {
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float at(std::size_t frame, int channel = 0) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

// Throws RecipeError when the recipe renders to silence.
Clip Render(const Recipe& recipe);

}  // namespace synth
