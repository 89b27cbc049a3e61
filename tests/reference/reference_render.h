#pragma once

#include "flare/lens_flare.h"

// The frame written as plainly as its behaviour reads: one element at a time, in scalar
// floats, each step in its stated order. It shares no code with the module but the platform's
// maths and the record layouts, and makes the same calls on `flare`'s host, renderer and camera
// as the module's Render, with the same arguments, changing the same fields the same way.
// It is slow, and that is its point: a reader can check it against the behaviour line by line.
int32_t ReferenceRender(LensFlare& flare);

// One square as the plain form draws it, from its centre, side, colour and texture.
int32_t ReferenceDrawSprite(Renderer& renderer, const Camera& camera, int32_t x, int32_t y, int32_t size,
                            uint32_t colour, int32_t texture);
