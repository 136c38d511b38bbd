#pragma once
// Colour palette and alignment shared by the area renderers.
#include <cairo.h>

#include <cstdint>

// Codes 0..7 are the palette (black, red, green, yellow, blue, magenta, cyan,
// white); larger values are 0xRRGGBB.
void setCairoColor(cairo_t* cr, uint32_t colour);

// Offset of content of size `used` inside `span`: 1 centre, 2 end, else 0.
int32_t alignOffset(uint8_t mode, int32_t span, int32_t used);
