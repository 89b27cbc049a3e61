#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tools/lib/texture_recipe/texture_recipe.h"

// The flare's four textures as a text file, one texture a line: its number, 0 to 3, its
// shape, then its size and settings as NAME=VALUE, in any order:
//
//     1 ring size=128 radius=0.72 width=0.09 glow=0.12 reach=0.75
//
// A setting left out takes the shape's default. `#` starts a comment and blank lines are
// ignored. Numbers are written with a decimal point and at most three digits after it.

constexpr int kRecipeTextures = 4;
constexpr int kMostRecipeFaults = 32;
constexpr int kRecipeFaultLength = 200;
// The largest recipe file read: 64 KiB.
constexpr size_t kLargestRecipeText = 64 * 1024;

struct TextureSet {
    TextureRecipe textures[kRecipeTextures];
};

struct RecipeFault {
    int line;                       // 0 for a fault of the whole file
    char text[kRecipeFaultLength];  // what is wrong, without the file's name and line
};

struct RecipeFaults {
    int count;  // all that were found, however many are kept
    RecipeFault kept[kMostRecipeFaults];
};

// The kit's four textures: the soft glow, the ring, the disc and the star burst.
TextureSet BuiltInTextureSet();

// Reads `length` bytes of recipe text. True when they are a whole set; otherwise false, with
// each fault and its line in `faults`. `set` is written only on success.
bool ReadTextureSet(const char* text, size_t length, TextureSet& set, RecipeFaults& faults);

// Writes `set` as recipe text into `out` (at most `capacity` bytes, no terminating zero) and
// gives its length, or 0 when it does not fit. With `kept`, the text of a recipe opened
// before, each texture's line takes the place of its line there and every other line (a
// comment, a blank) stays as it was; a comment at the end of a texture's line is kept too.
size_t WriteTextureSet(const TextureSet& set, const char* kept, size_t keptLength, char* out, size_t capacity);

// Writes one texture's line, without a line end; its length, or 0 when it does not fit.
size_t WriteRecipeLine(int index, const TextureRecipe& recipe, char* out, size_t capacity);
