#pragma once
// Record of a text and picture area in the generation-5 program file.
#include <cstdint>
#include <vector>

class KWarea;
class PicturesArea;

// Length of the record from its pages and frame: 12 + 17P + sum of the page
// lengths, and 6 + F more with a frame of F packed bytes.
uint64_t picturesRecordLengthG5(const PicturesArea& area);

// Makes the pages with the screen settings in force and builds the record.
// Throws when the area refuses it or its length is not the formula's.
void buildPicturesRecordG5(KWarea& area, std::vector<uint8_t>& record);
