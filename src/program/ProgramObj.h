#pragma once
// The program being composed: header, file name, play periods, an optional
// frame around the whole screen and the ordered list of areas. The
// generation-5 exports fill it; IntegrateProgramFile serialises it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "program/ProgramName.h"

class KWarea;
class FramePicture;

class ProgramObj {
public:
    static constexpr size_t kHeaderSize = 19;
    static constexpr size_t kFrameParamsSize = 7;
    static constexpr size_t kPeriodGroupSize = 49;
    static constexpr size_t kMaxPeriods = 8;
    static constexpr size_t kMaxAreas = 255;  // the file counts areas in one byte
    static constexpr int kMoveUnknownArea = 29;

    ProgramObj();
    virtual ~ProgramObj();
    ProgramObj(const ProgramObj&) = delete;
    ProgramObj& operator=(const ProgramObj&) = delete;

    // Header and file name from a generation-5 header; -1 and nothing stored
    // for a number whose name is refused.
    int SetProgramHeader(const uint8_t header[kHeaderSize]);

    // ---- areas ----
    KWarea* FindArea(uint16_t id) const;
    // Generation-5 factory. -1 with nothing removed for a kind it does not
    // make, or for a new id when the list is full.
    int AddArea(uint16_t id, const uint8_t areaHeader[9]);
    // The first area with the id; with none, 0xFFFF removes every area.
    void DeleteArea(uint16_t id);
    // 0, or 29 with its message for an unknown id.
    int MoveArea(uint16_t id, int x, int y, int width, int height);
    size_t areaCount() const { return m_areas.size(); }
    const std::vector<std::unique_ptr<KWarea>>& areas() const { return m_areas; }

    // ---- program frame ----
    // Loads the frame picture and keeps the 7 parameter bytes; a PNG that does
    // not load prints its message, gives -1 and changes nothing.
    int ChangeFrame(const uint8_t (&params)[kFrameParamsSize], const char* pngPath);
    void RemoveFrame();
    bool framePresent() const { return m_framePresent != 0; }
    // Packs the kept frame picture with the screen settings now in force into
    // the packed frame pixels (sized for those settings).
    void PackFrame();

    // ---- play periods ----
    // -1 and nothing stored for a count above 8.
    int AddPlayPeriodGrp(const uint8_t group[kPeriodGroupSize]);

    // ---- generation-5 program file ----
    // Rebuilds the file; 0, or -1 (the object keeps its areas and its previous
    // file) when a record cannot be built. Also writes "dataFantx.bin".
    int IntegrateProgramFile();

    // Fields, in the order the program keeps them.
    std::vector<uint8_t> m_programFile;  // the last file written (its length is the size)
    FileName4 m_fileName{};              // four zero bytes until a header is set
    uint8_t m_fileType = 0;
    uint32_t m_programCrc = 0;
    uint8_t m_header[kHeaderSize] = {};  // byte 6: the play-period flag
    uint8_t m_frameParams[kFrameParamsSize] = {};
    uint8_t m_framePresent = 0;
    uint8_t m_backgroundPresent = 0;  // set by generation-6 background areas
    std::unique_ptr<FramePicture> m_framePicture;
    std::vector<uint8_t> m_packedFrame;
    uint32_t m_periodFlag = 0;
    uint8_t m_periodGroup[kPeriodGroupSize] = {};

    // Common step of both factories: removes the first area with the id and
    // appends the new one, which takes id, kind, geometry and the raw header.
    // The caller has checked roomForArea.
    void placeArea(uint16_t id, const uint8_t areaHeader[9], std::unique_ptr<KWarea> area);
    // Whether a new area under id would fit.
    bool roomForArea(uint16_t id) const;

protected:
    std::vector<std::unique_ptr<KWarea>> m_areas;
};
