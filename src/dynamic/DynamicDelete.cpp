#include "dynamic/DynamicDelete.h"

#include <new>

#include "dynamic/DynamicAreaDelCmd.h"

int dynamicArea_DelArea(const char* address, int port, uint8_t id, DynamicTransport kind) {
    DynamicAreaDelCmd cmd;
    if (id == DynamicAreaDelCmd::kDeleteAll) {
        cmd.m_cCount = DynamicAreaDelCmd::kDeleteAll;
    } else {
        cmd.m_cCount = 1;
        cmd.m_ids.push_back(id);
    }
    return dynamicArea_SendCmd(address, port, cmd.GetData(), kind);
}

int dynamicArea_DelAreas(const char* address, int port, int count, const uint8_t* ids, DynamicTransport kind) {
    if (ids == nullptr) return -1;
    // No card ever got more than 127 ids: 128-254 would announce ids that never come.
    if (count < 0 || (count > DynamicAreaDelCmd::kMaxIds && count != DynamicAreaDelCmd::kDeleteAll)) return -1;
    DynamicAreaDelCmd cmd;
    cmd.m_cCount = static_cast<uint8_t>(count);
    if (count != DynamicAreaDelCmd::kDeleteAll) {
        try {
            cmd.m_ids.assign(ids, ids + count);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    return dynamicArea_SendCmd(address, port, cmd.GetData(), kind);
}
