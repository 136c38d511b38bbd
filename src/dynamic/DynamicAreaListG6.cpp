/*
 * Collects areas under unique ids and turns them into add commands: the command head, a 16-bit
 * area count, then the area records. The Build methods add an area and return a payload at once,
 * the Append methods add to the list and leave the payload to GetDataMulti, and BuildInfos works
 * on an area of its own beside the list. Page offsets are counted over the whole list as pages
 * arrive, so an area must get its pages before the next area is added. The list owns its areas
 * until Clear.
 */
#include "dynamic/DynamicAreaListG6.h"

#include <cstdio>
#include <cstring>

namespace {

// " 区域ID %d 已存在！\n" and " 区域ID %d 不存在！无法增加页面数据！\n" in GBK.
const char kIdInUse[] = " \xC7\xF8\xD3\xF2ID %d \xD2\xD1\xB4\xE6\xD4\xDA\xA3\xA1\n";
const char kIdMissing[] =
    " \xC7\xF8\xD3\xF2ID %d \xB2\xBB\xB4\xE6\xD4\xDA\xA3\xA1\xCE\xDE\xB7\xA8\xD4\xF6\xBC\xD3\xD2\xB3\xC3\xE6"
    "\xCA\xFD\xBE\xDD\xA3\xA1\n";

// Fills the first kSize + 2 bytes; the area records start right behind them.
void writeCountHead(const DynamicCmdHead& head, uint16_t count, uint8_t* out) {
    head.Write(out);
    writeLe16(out + DynamicCmdHead::kSize, count);
}

}  // namespace

DynamicAreaG6* DynamicAreaListG6::find(uint8_t id) {
    for (auto& a : m_areas)
        if (a->m_cAreaId == id) return a.get();
    return nullptr;
}

// The list keeps ownership. Areas are held by pointer, so the returned one stays valid while the
// vector grows, until Clear. A duplicate id is reported on the console and changes nothing.
DynamicAreaG6* DynamicAreaListG6::addNew(uint8_t id, const AreaHeader& header) {
    if (find(id) != nullptr) {
        std::printf(kIdInUse, id);
        return nullptr;
    }
    ++m_nAreaCount;
    auto area = std::make_unique<DynamicAreaG6>();
    area->m_cAreaId = id;
    writeLe16(area->m_areaHeader + 1, header.x);
    writeLe16(area->m_areaHeader + 3, header.y);
    writeLe16(area->m_areaHeader + 5, header.width);
    writeLe16(area->m_areaHeader + 7, header.height);
    m_areas.push_back(std::move(area));
    return m_areas.back().get();
}

int DynamicAreaListG6::AddArea(uint8_t id, const AreaHeader& header) {
    return addNew(id, header) != nullptr ? 0 : -1;
}

int DynamicAreaListG6::AddAreaWithSound(uint8_t id, const AreaHeader& header, const AreaSoundInfo& sound) {
    DynamicAreaG6* a = addNew(id, header);
    if (a == nullptr) return -1;
    // A sound with another enable value is left out, and the area is still added.
    if (sound.enable == 1) a->TakeSound(sound);
    return 0;
}

int DynamicAreaListG6::AddAreaWithProgram(uint8_t id, const AreaHeader& header, uint16_t count,
                                          const uint16_t* ids) {
    DynamicAreaG6* a = addNew(id, header);
    if (a == nullptr) return -1;
    // A count of 0 switches the list off, so no ids are written or counted in the size.
    a->m_cNoProgramList = count == 0 ? 1 : 0;
    a->m_nProgramCount = count;
    // With a count but null ids the vector stays empty, and Fits later turns the payload down.
    if (count != 0 && ids != nullptr) a->m_programIds.assign(ids, ids + count);
    a->m_cOptionByte2 = 0;
    return 0;
}

int DynamicAreaListG6::AddAreaWithProgramSound(uint8_t id, const AreaHeader& header, uint16_t count,
                                               const uint16_t* ids, const AreaSoundInfo& sound) {
    if (AddAreaWithProgram(id, header, count, ids) != 0) return -1;
    // The area just added is the last one, so back() is the right target.
    if (sound.enable == 1) m_areas.back()->TakeSound(sound);
    return 0;
}

int DynamicAreaListG6::AddPage(uint8_t id, const PageParamsG6& params, const uint8_t* bytes, uint32_t length) {
    DynamicAreaG6* a = find(id);
    if (a == nullptr) {
        std::printf(kIdMissing, id);
        return -1;
    }
    // Offsets index the page data area after area: only the last area grows.
    if (a != m_areas.back().get()) return -1;
    // Sums all areas, this one's earlier pages included: with 300 bytes in the first area and 120
    // already in the last, the new page starts at 420.
    uint32_t offset = 0;
    for (auto& each : m_areas) offset += each->GetPageDataLen();
    return a->AppendPage(params, offset, bytes, length) ? 0 : -1;
}

// Three pages with effect 38 are added as 2, 1, 0. The page added last takes lastPageWidth as
// given, the others keep the width in params. Pages added before a failure stay in the area, and
// an empty list of pages returns 0.
int DynamicAreaListG6::AddPages(uint8_t id, const PageParamsG6& params, const std::vector<ByteBlock>& pages,
                                uint16_t lastPageWidth) {
    const size_t k = pages.size();
    const bool reverse = params.effect == 38;
    for (size_t n = 0; n < k; ++n) {
        const ByteBlock& page = pages[reverse ? k - 1 - n : n];
        PageParamsG6 p = params;
        if (n + 1 == k) p.pageWidth = lastPageWidth;
        const int rc = AddPage(id, p, page.data(), page.m_nDataLen);
        if (rc != 0) return rc;
    }
    return 0;
}

// Puts each area's page data directly behind its own head. With one area in the list this gives
// the same bytes as GetDataMulti.
ByteBlock DynamicAreaListG6::onePayload() {
    uint32_t size = DynamicCmdHead::kSize + 2;
    for (auto& a : m_areas) {
        // Tested before GetSize, so a record that cannot be described is neither sized nor
        // written.
        if (!a->Fits()) return ByteBlock();
        size += a->GetSize();
    }
    ByteBlock out(std::vector<uint8_t>(size, 0));
    writeCountHead(m_head, m_nAreaCount, out.data());
    uint32_t at = DynamicCmdHead::kSize + 2;
    for (auto& a : m_areas) {
        // The write refreshes the length, and GetHeadSize then gives the distance to the page
        // data.
        a->WriteHeadAt(out.data() + at);
        at += a->GetHeadSize();
        a->WritePagesAt(out.data() + at);
        at += a->GetPageDataLen();
    }
    return out;
}

// The area stays in the list after the call, so building again with the same id returns an empty
// block until Clear. An empty block also stands for a page that could not be added.
ByteBlock DynamicAreaListG6::Build(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                   const std::vector<ByteBlock>& pages, uint16_t lastPageWidth) {
    if (AddArea(id, header) != 0 || AddPages(id, params, pages, lastPageWidth) != 0) return ByteBlock();
    return onePayload();
}

ByteBlock DynamicAreaListG6::BuildWithSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                            const std::vector<ByteBlock>& pages, uint16_t lastPageWidth,
                                            const AreaSoundInfo& sound) {
    if (AddAreaWithSound(id, header, sound) != 0 || AddPages(id, params, pages, lastPageWidth) != 0)
        return ByteBlock();
    return onePayload();
}

ByteBlock DynamicAreaListG6::BuildWithProgram(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                              const std::vector<ByteBlock>& pages, uint16_t lastPageWidth,
                                              uint16_t count, const uint16_t* ids) {
    // Tested first, so the list gains no area from a refused call.
    if (count != 0 && ids == nullptr) return ByteBlock();
    if (AddAreaWithProgram(id, header, count, ids) != 0 || AddPages(id, params, pages, lastPageWidth) != 0)
        return ByteBlock();
    return onePayload();
}

ByteBlock DynamicAreaListG6::BuildWithProgramSound(uint8_t id, const AreaHeader& header,
                                                   const PageParamsG6& params, const std::vector<ByteBlock>& pages,
                                                   uint16_t lastPageWidth, uint16_t count, const uint16_t* ids,
                                                   const AreaSoundInfo& sound) {
    if (count != 0 && ids == nullptr) return ByteBlock();
    if (AddAreaWithProgramSound(id, header, count, ids, sound) != 0 ||
        AddPages(id, params, pages, lastPageWidth) != 0)
        return ByteBlock();
    return onePayload();
}

// The result is cut to 16 bits, so a failure of -1 reaches the caller as 65535. If a page fails,
// the area and its earlier pages remain in the list.
uint16_t DynamicAreaListG6::Append(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                   const std::vector<ByteBlock>& pages, uint16_t lastPageWidth) {
    const int rc = AddArea(id, header);
    return static_cast<uint16_t>(rc != 0 ? rc : AddPages(id, params, pages, lastPageWidth));
}

uint16_t DynamicAreaListG6::AppendWithSound(uint8_t id, const AreaHeader& header, const PageParamsG6& params,
                                            const std::vector<ByteBlock>& pages, uint16_t lastPageWidth,
                                            const AreaSoundInfo& sound) {
    const int rc = AddAreaWithSound(id, header, sound);
    return static_cast<uint16_t>(rc != 0 ? rc : AddPages(id, params, pages, lastPageWidth));
}

uint16_t DynamicAreaListG6::AppendWithProgramSound(uint8_t id, const AreaHeader& header,
                                                   const PageParamsG6& params, const std::vector<ByteBlock>& pages,
                                                   uint16_t lastPageWidth, uint16_t count, const uint16_t* ids,
                                                   const AreaSoundInfo& sound) {
    // The same value that -1 becomes in the cast below, so callers see one failure code.
    if (count != 0 && ids == nullptr) return 0xFFFF;
    const int rc = AddAreaWithProgramSound(id, header, count, ids, sound);
    return static_cast<uint16_t>(rc != 0 ? rc : AddPages(id, params, pages, lastPageWidth));
}

// Writes all heads first and then all page data as one run, because AddPage counts offsets through
// the whole list. Two areas with one page each, of 100 and 50 bytes, have heads of 33 + 4 + 30 =
// 67 bytes; the page data starts 134 bytes after the count, and the second page has offset 100 in
// it.
ByteBlock DynamicAreaListG6::GetDataMulti() {
    uint32_t size = DynamicCmdHead::kSize + 2;
    for (auto& a : m_areas) {
        if (!a->Fits()) return ByteBlock();
        size += a->GetHeadSize() + a->GetPageDataLen();
    }
    ByteBlock out(std::vector<uint8_t>(size, 0));
    writeCountHead(m_head, m_nAreaCount, out.data());
    uint32_t at = DynamicCmdHead::kSize + 2;
    for (auto& a : m_areas) {
        a->WriteHeadAt(out.data() + at);
        at += a->GetHeadSize();
    }
    // Must walk the areas in the same order as AddPage summed them, or the offsets would point at
    // other pages.
    for (auto& a : m_areas) {
        a->WritePagesAt(out.data() + at);
        at += a->GetPageDataLen();
    }
    return out;
}

// Uses a local area, so the list and its count stay as they are and the count written is 1.
// SetInfos also needs a new object, which this gives it on every call.
bool DynamicAreaListG6::BuildInfos(ByteBlock& out, const DynamicInfosArgsG6& args,
                                   const std::vector<const DynamicAreaInfo*>& items,
                                   const std::vector<PagedContent>& contents) {
    out = ByteBlock();
    DynamicAreaG6 area;
    ByteBlock record;
    if (!area.SetInfos(record, args, items, contents)) return false;
    std::vector<uint8_t> bytes(DynamicCmdHead::kSize + 2 + record.m_nDataLen, 0);
    writeCountHead(m_head, 1, bytes.data());
    std::memcpy(bytes.data() + DynamicCmdHead::kSize + 2, record.data(), record.m_nDataLen);
    out = ByteBlock(std::move(bytes));
    return true;
}

// Frees the areas and their ids for reuse; pointers handed out by find or addNew end here. The
// command head is kept.
void DynamicAreaListG6::Clear() {
    m_nAreaCount = 0;
    for (auto& a : m_areas) a->Clear();
    m_areas.clear();
}
