#pragma once
// Area records of the generation-6 program file and their resources in the
// data file, chosen by the area's exact class: an area of a class the table
// does not name (a generation-5 one, say) is never written as something it is not.
#include <cstdint>
#include <vector>

class KWarea;

// Builds the area's record into `record` and its resources into `data`
// (both emptied first); every resource's offset is taken from the running
// offset, which the builder advances. Throws when the record cannot be built
// or does not add up.
using RecordBuilderG6 = void (*)(KWarea& area, std::vector<uint8_t>& record,
                                 std::vector<uint8_t>& data, uint32_t& runningOffset);

// The builder for the area's exact class, or null.
RecordBuilderG6 recordBuilderG6(const KWarea& area);
