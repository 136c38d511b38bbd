#pragma once
// The program object made by the generation-6 exports: the generation-5 form
// plus the generation-6 header, frame block and companion data file.
#include "program/ProgramObj.h"

class ProgramObj_g6 : public ProgramObj {
public:
    static constexpr size_t kHeaderG6Size = 29;
    static constexpr size_t kFrameParamsG6Size = 14;
    static constexpr uint8_t kDataFileType = 9;

    ProgramObj_g6() = default;
    ~ProgramObj_g6() override;

    // Header, file name and data name from a generation-6 header; -1 and
    // nothing stored for a refused number.
    int SetProgramHeaderG6(const uint8_t header[kHeaderG6Size]);

    // The 14 bytes {1, six frame bytes, seven zeros} and the picture are stored
    // only when the PNG loads; otherwise its message and -1, nothing changed.
    // The block sizes are part of the types, so a 7-byte generation-5 block
    // can never be read as 14 bytes.
    int AddFrame(const uint8_t (&params)[kFrameParamsG6Size], const char* pngPath);
    // -1 with "Error:No frame have been added.\n" when no frame is present.
    int ChangeFrame(const uint8_t (&params)[kFrameParamsG6Size], const char* pngPath);
    using ProgramObj::ChangeFrame;

    uint8_t m_headerG6[kHeaderG6Size] = {};
    uint8_t m_frameParamsG6[kFrameParamsG6Size] = {};
    uint8_t m_dataFileType = kDataFileType;
    FileName4 m_dataFileName{};
    std::vector<uint8_t> m_dataFile;
    uint32_t m_dataFileCrc = 0;
};
