#pragma once
// Deleting dynamic areas, shared by both generations (the cards take the same bytes).
#include <cstdint>

#include "dynamic/DynamicSend.h"

// Id 0xFF deletes every dynamic area.
int dynamicArea_DelArea(const char* address, int port, uint8_t id, DynamicTransport kind);
// count 0-127 sends that many ids, 255 deletes every area (no id read); any
// other count, or a NULL list, gives -1 and nothing is sent.
int dynamicArea_DelAreas(const char* address, int port, int count, const uint8_t* ids, DynamicTransport kind);
