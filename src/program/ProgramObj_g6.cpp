#include "program/ProgramObj_g6.h"

#include <cstdio>
#include <cstring>

#include "areas/FramePicture.h"

namespace {
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::unique_ptr<FramePicture> loadFrame(const char* pngPath) {
    auto picture = std::make_unique<FramePicture>();
    if (picture->LoadPng(pngPath) == nullptr) {
        std::printf("Error:Can't find frame png.\n");
        return nullptr;
    }
    return picture;
}
}  // namespace

ProgramObj_g6::~ProgramObj_g6() = default;

int ProgramObj_g6::SetProgramHeaderG6(const uint8_t header[kHeaderG6Size]) {
    const std::optional<FileName4> name = programFileName(readU32(header + 1));
    if (!name) {
        return -1;
    }
    std::memcpy(m_headerG6, header, kHeaderG6Size);
    m_fileName = *name;
    m_dataFileName = dataFileName(*name);
    return 0;
}

int ProgramObj_g6::AddFrame(const uint8_t (&params)[kFrameParamsG6Size], const char* pngPath) {
    std::unique_ptr<FramePicture> picture = loadFrame(pngPath);
    if (!picture) {
        return -1;
    }
    std::memcpy(m_frameParamsG6, params, kFrameParamsG6Size);
    m_framePicture = std::move(picture);
    m_framePresent = 1;
    return 0;
}

int ProgramObj_g6::ChangeFrame(const uint8_t (&params)[kFrameParamsG6Size], const char* pngPath) {
    if (!m_framePresent) {
        std::printf("Error:No frame have been added.\n");
        return -1;
    }
    if (!m_framePicture) {
        return -1;
    }
    std::unique_ptr<FramePicture> picture = loadFrame(pngPath);
    if (!picture) {
        return -1;
    }
    std::memcpy(m_frameParamsG6, params, kFrameParamsG6Size);
    m_framePicture = std::move(picture);
    return 0;
}
