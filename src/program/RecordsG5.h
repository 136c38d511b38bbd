#pragma once
// Area records of the generation-5 program file, chosen by the area's exact
// class: one row per class, so that an area of a class the table does not
// name (a generation-6 one, say) is never written as something it is not.
#include <cstdint>
#include <vector>

class KWarea;

// Builds the area's whole record into `record` (emptied first). Throws when
// the record cannot be built or its length differs from its formula.
using RecordBuilderG5 = void (*)(KWarea& area, std::vector<uint8_t>& record);

// The builder for the area's exact class, or null.
RecordBuilderG5 recordBuilderG5(const KWarea& area);
