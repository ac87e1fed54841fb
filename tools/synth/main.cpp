// synth RECIPE.json OUT.wav: renders one sound recipe to a WAV file.
// Exit status 0 on success, 1 for a bad recipe or unwritable output, 2 for bad arguments.
#include <exception>
#include <iostream>

#include "recipe.hpp"
#include "render.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: synth RECIPE.json OUT.wav\n";
        return 2;
    }
    try {
        const synth::Recipe recipe = synth::LoadRecipe(argv[1]);
        synth::WriteWav(argv[2], synth::Render(recipe));
    } catch (const synth::RecipeError& e) {
        std::cerr << "synth: recipe error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
