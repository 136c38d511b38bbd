#include "program/RecordsG5.h"

#include <typeindex>
#include <typeinfo>

#include "areas/KWarea.h"
#include "areas/PicturesArea.h"
#include "program/PicturesRecordG5.h"

namespace {

struct RecordRow {
    std::type_index cls;
    RecordBuilderG5 build;
};

// Clock and sensor classes join this table with their record builders.
const RecordRow kRecordsG5[] = {
    {typeid(PicturesArea), buildPicturesRecordG5},
};

}  // namespace

RecordBuilderG5 recordBuilderG5(const KWarea& area) {
    const std::type_index cls(typeid(area));
    for (const RecordRow& row : kRecordsG5) {
        if (row.cls == cls) return row.build;
    }
    return nullptr;
}
