#include "program/ProgramObj.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "areas/FramePicture.h"
#include "areas/KWarea.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"

namespace {
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
constexpr size_t kPeriodFlagByte = 6;
}  // namespace

ProgramObj::ProgramObj() = default;

ProgramObj::~ProgramObj() = default;

int ProgramObj::SetProgramHeader(const uint8_t header[kHeaderSize]) {
    const std::optional<FileName4> name = programFileName(readU32(header + 1));
    if (!name) {
        return -1;
    }
    std::memcpy(m_header, header, kHeaderSize);
    m_fileName = *name;
    return 0;
}

KWarea* ProgramObj::FindArea(uint16_t id) const {
    for (const auto& a : m_areas) {
        if (a->m_areaId == id) return a.get();
    }
    return nullptr;
}

bool ProgramObj::roomForArea(uint16_t id) const {
    return FindArea(id) != nullptr || m_areas.size() < kMaxAreas;
}

void ProgramObj::placeArea(uint16_t id, const uint8_t areaHeader[9], std::unique_ptr<KWarea> area) {
    auto same = std::find_if(m_areas.begin(), m_areas.end(),
                             [id](const std::unique_ptr<KWarea>& a) { return a->m_areaId == id; });
    if (same != m_areas.end()) {
        m_areas.erase(same);
    }
    area->m_areaId = id;
    area->setAreaHeader(areaHeader);
    m_areas.push_back(std::move(area));
}

void ProgramObj::DeleteArea(uint16_t id) {
    auto same = std::find_if(m_areas.begin(), m_areas.end(),
                             [id](const std::unique_ptr<KWarea>& a) { return a->m_areaId == id; });
    if (same != m_areas.end()) {
        m_areas.erase(same);
    } else if (id == 0xFFFF) {
        m_areas.clear();
    }
}

int ProgramObj::MoveArea(uint16_t id, int x, int y, int width, int height) {
    KWarea* area = FindArea(id);
    if (area == nullptr) {
        std::printf("Error:Wrong areaID.This area does not exist.\n");
        return kMoveUnknownArea;
    }
    area->moveTo(static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(width),
                 static_cast<uint16_t>(height));
    area->relayout();
    return 0;
}

int ProgramObj::ChangeFrame(const uint8_t (&params)[kFrameParamsSize], const char* pngPath) {
    auto picture = std::make_unique<FramePicture>();
    if (picture->LoadPng(pngPath) == nullptr) {
        std::printf("Error:Can't find frame png.\n");
        return -1;
    }
    std::memcpy(m_frameParams, params, kFrameParamsSize);
    m_framePicture = std::move(picture);
    m_framePresent = 1;
    return 0;
}

void ProgramObj::RemoveFrame() {
    m_framePicture.reset();
    m_framePresent = 0;
}

void ProgramObj::PackFrame() {
    if (!m_framePresent || !m_framePicture) {
        return;
    }
    const FramePicture& f = *m_framePicture;
    const int colorMode = g_screenColorMode.load(std::memory_order_relaxed);
    const KWarea gammaSource;
    // The packer reads rows without gaps.
    const size_t row = static_cast<size_t>(f.width) * 4;
    std::vector<uint8_t> rows;
    const uint8_t* src = f.pixels;
    if (static_cast<size_t>(f.stride) != row) {
        rows.resize(row * static_cast<size_t>(f.height));
        for (int y = 0; y < f.height; ++y) {
            std::memcpy(rows.data() + row * y, f.pixels + static_cast<size_t>(f.stride) * y, row);
        }
        src = rows.data();
    }
    std::vector<uint8_t> packed(packedSizeForScreen(colorMode, 0, f.width, f.height));
    uint32_t len = 0;
    packPixels(gammaSource, src, packed.data(), packed.size(), &len, 0, f.width, f.height,
               colorMode);
    packed.resize(len);
    m_packedFrame = std::move(packed);
}

int ProgramObj::AddPlayPeriodGrp(const uint8_t group[kPeriodGroupSize]) {
    const uint8_t count = group[0];
    if (count > kMaxPeriods) {
        return -1;
    }
    if (count == 0) {
        m_periodFlag = 0;
        m_header[kPeriodFlagByte] = 0;
        return 0;
    }
    m_periodFlag = 1;
    std::memcpy(m_periodGroup, group, kPeriodGroupSize);
    m_header[kPeriodFlagByte] = 1;
    return 0;
}
