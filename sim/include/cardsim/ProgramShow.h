#pragma once
// Pictures of a decoded program: what a host developer looks at to see that
// the card got the pages it should.
//   areaK-pageJ.png  page J of area K (K, J from 0 in file order)
//   areaK-strip.png  effects 4 and 38: the pages side by side, each cut to its
//                    declared width (4: file order, the left part of each page;
//                    38: reverse file order, the right part)
//   areaK-frame.png  the area's frame picture as packed (padded width x t)
//   areaK-background.png  a clock's unpacked background
//   areaK-clock.png  a clock composed at the moment shown (--clock-time,
//                    --counter); areaK-sensor.png a sensor at --sensor-value
//   frame.png        the program frame picture, as one row
//   screen.png       the first page (or the composed clock or sensor) of
//                    every area in place, on black; generation 6: the
//                    backgrounds (kinds 4-8, 11) first
#include <string>
#include <utility>
#include <vector>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

using NamedImage = std::pair<std::string, RgbaImage>;

// The pictures above, in that order; no file is touched.
std::vector<NamedImage> programImages(const ProgramView& v);

// Writes programImages(v) into dir/NAME/ (replacing the PNGs there) and lists
// them in v.shown. A file name that is not a plain name of printable
// characters writes nothing. False, with the reason in *error, on a failure.
bool showProgram(ProgramView& v, const std::string& dir, std::string* error = nullptr);

}  // namespace cardsim
