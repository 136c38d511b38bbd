#pragma once
// The program object made by the generation-6 exports: the generation-5 form
// plus the generation-6 header, frame block and companion data file.
#include "program/ProgramObj.h"

// The generation-6 factory, also for an object the generation-5 exports made
// (its areas are then left out of its generation-5 file).
int addAreaG6(ProgramObj& program, uint16_t id, const uint8_t areaHeader[9], const uint8_t extra[3]);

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

    // Generation-6 factory: kinds 0, 4-8 and 11; the three extra bytes go to
    // the text and picture and background areas. -1 with nothing removed for
    // a kind it does not make, or for a new id when the list is full.
    int AddArea(uint16_t id, const uint8_t areaHeader[9], const uint8_t extra[3]) {
        return addAreaG6(*this, id, areaHeader, extra);
    }
    using ProgramObj::AddArea;  // the generation-5 factory stays reachable

    // Rebuilds the program file and the data file and returns 0; throws, and
    // the object keeps its previous files, when a record cannot be built. The
    // generation-5 writer stays ProgramObj::IntegrateProgramFile.
    int IntegrateProgramFile();
    // Whether the area list holds a background area now.
    bool holdsBackground() const;

    uint8_t m_headerG6[kHeaderG6Size] = {};
    uint8_t m_frameParamsG6[kFrameParamsG6Size] = {};
    uint8_t m_dataFileType = kDataFileType;
    FileName4 m_dataFileName{};
    std::vector<uint8_t> m_dataFile;
    uint32_t m_dataFileCrc = 0;
};
