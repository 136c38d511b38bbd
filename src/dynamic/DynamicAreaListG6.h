#pragma once
// The generation-6 add/update-areas command: 01 A7 00 00 00, the area count
// and the areas. Turns rendered pages into area records and the records into
// the one-area or several-area payload. No I/O, no rendering.
#include <cstdint>
#include <memory>
#include <vector>

#include "areas/PageRecordsG6.h"
#include "dynamic/DynamicAreaG6.h"
#include "dynamic/DynamicCmdHead.h"
#include "link/ByteBlock.h"
#include "zm_sdk_dual_server.h"

class DynamicAreaListG6 {
public:
    DynamicAreaListG6() = default;
    DynamicAreaListG6(const DynamicAreaListG6&) = delete;
    DynamicAreaListG6& operator=(const DynamicAreaListG6&) = delete;

    // 0, or -1 (printed, nothing changed) when the id is in the list. Only
    // bytes 1-8 of the header (x, y, width, height) are read.
    int AddArea(uint8_t id, const AreaHeader& header);
    int AddAreaWithSound(uint8_t id, const AreaHeader& header, const AreaSoundInfo& sound);
    // A count of 0 gives NoProgramList 1; ids are copied only when sent.
    int AddAreaWithProgram(uint8_t id, const AreaHeader& header, uint16_t count, const uint16_t* ids);
    int AddAreaWithProgramSound(uint8_t id, const AreaHeader& header, uint16_t count, const uint16_t* ids,
                                const AreaSoundInfo& sound);

    // Appends a page to the area with this id, which must be the last one
    // added (its offset follows every page before it). -1 for an id not in the
    // list (printed), not the last area, or past 65535 pages.
    int AddPage(uint8_t id, const PageParamsG6& params, const uint8_t* bytes, uint32_t length);
    // Every page, last first for effect 38; the page that goes last gets
    // lastPageWidth as given, the others the parameters' width.
    int AddPages(uint8_t id, const PageParamsG6& params, const std::vector<ByteBlock>& pages,
                 uint16_t lastPageWidth);

    // One-area payloads on an empty list; an empty block when the pages do not go in.
    ByteBlock Build(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                    const std::vector<ByteBlock>& pages, uint16_t lastPageWidth);
    ByteBlock BuildWithSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                             const std::vector<ByteBlock>& pages, uint16_t lastPageWidth,
                             const AreaSoundInfo& sound);
    ByteBlock BuildWithProgram(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                               const std::vector<ByteBlock>& pages, uint16_t lastPageWidth, uint16_t count,
                               const uint16_t* ids);
    ByteBlock BuildWithProgramSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                    const std::vector<ByteBlock>& pages, uint16_t lastPageWidth, uint16_t count,
                                    const uint16_t* ids, const AreaSoundInfo& sound);

    // Add and pages; 0 or the failing step's code as u16 (-1 gives 65535).
    uint16_t Append(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                    const std::vector<ByteBlock>& pages, uint16_t lastPageWidth);
    uint16_t AppendWithSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                             const std::vector<ByteBlock>& pages, uint16_t lastPageWidth,
                             const AreaSoundInfo& sound);
    uint16_t AppendWithProgramSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                    const std::vector<ByteBlock>& pages, uint16_t lastPageWidth, uint16_t count,
                                    const uint16_t* ids, const AreaSoundInfo& sound);

    // Head, count, every area's head record, then every area's page data.
    ByteBlock GetDataMulti();
    // Head, count 1 and one record filled by SetInfos; the list is not
    // touched. False with out empty when SetInfos refuses.
    bool BuildInfos(ByteBlock& out, const DynamicInfosArgsG6& args, const std::vector<const DynamicAreaInfo*>& items,
                    const std::vector<PagedContent>& contents);

    void Clear();

    uint16_t areaCount() const { return m_nAreaCount; }
    const std::vector<std::unique_ptr<DynamicAreaG6>>& areas() const { return m_areas; }

    DynamicCmdHead m_head{kDynamicAddAreas};

private:
    DynamicAreaG6* find(uint8_t id);
    // The common steps of the adds: nullptr (printed) for an id in use.
    DynamicAreaG6* addNew(uint8_t id, const AreaHeader& header);
    ByteBlock onePayload();

    uint16_t m_nAreaCount = 0;
    std::vector<std::unique_ptr<DynamicAreaG6>> m_areas;
};
