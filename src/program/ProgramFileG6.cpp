// The generation-6 program file (header, periods, frame block, background
// byte, area count, length-prefixed records, CRC-32) and its companion data
// file (type 9, name, 8 zeros, the resources the records point into, CRC-32).
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>

#include "areas/BackGround.h"
#include "areas/KWarea.h"
#include "areas/LittleEndian.h"
#include "link/Crc32.h"
#include "program/ProgramObj_g6.h"
#include "program/RecordsG6.h"

namespace {

constexpr size_t kPeriodSize = 6;
constexpr size_t kDataHeadSize = 13;

}  // namespace

bool ProgramObj_g6::holdsBackground() const {
    return std::any_of(m_areas.begin(), m_areas.end(), [](const std::unique_ptr<KWarea>& a) {
        const KWarea& area = *a;
        return typeid(area) == typeid(BackGround);
    });
}

int ProgramObj_g6::IntegrateProgramFile() {
    // The data name follows the program name as it is now.
    m_dataFileName = dataFileName(m_fileName);

    // Type byte, name, 8 zero bytes (sized at once: GCC 12 misreads the
    // grow-then-insert path under -fsanitize=thread as out of bounds).
    std::vector<uint8_t> data(1 + m_dataFileName.size() + 8, 0);
    data[0] = m_dataFileType;
    std::copy(m_dataFileName.begin(), m_dataFileName.end(), data.begin() + 1);
    // Offsets in the records are byte positions plus one.
    uint32_t runningOffset = static_cast<uint32_t>(kDataHeadSize) + 1;

    std::vector<uint8_t> file(m_headerG6, m_headerG6 + kHeaderG6Size);
    file.push_back(m_periodFlag ? 1 : 0);
    if (m_periodFlag) {
        const size_t n = std::min<size_t>(m_periodGroup[0], kMaxPeriods);
        file.insert(file.end(), m_periodGroup + 1, m_periodGroup + 1 + n * kPeriodSize);
    }

    if (m_framePresent && m_framePicture) {
        PackFrame();
        uint8_t block[kFrameParamsG6Size] = {};
        if (m_frameParamsG6[0] != 0) {
            std::copy(m_frameParamsG6, m_frameParamsG6 + kFrameParamsG6Size, block);
        } else {
            // Set by the generation-5 form: its six bytes in the generation-6 block.
            std::copy(m_frameParams + 1, m_frameParams + kFrameParamsSize, block + 1);
        }
        block[0] = 1;
        file.insert(file.end(), block, block + kFrameParamsG6Size);
        file.insert(file.end(), m_packedFrame.begin(), m_packedFrame.end());
    } else {
        file.push_back(0);
    }

    file.push_back(holdsBackground() ? 1 : 0);

    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> record, resources;
    for (const auto& area : m_areas) {
        RecordBuilderG6 build = recordBuilderG6(*area);
        if (build == nullptr) {
            std::printf("Error:area %d is not a generation-6 area; left out of the file.\n",
                        static_cast<int>(area->m_areaId));
            continue;
        }
        const uint32_t offsetBefore = runningOffset;
        build(*area, record, resources, runningOffset);
        if (runningOffset - offsetBefore != resources.size()) {
            throw std::length_error("area resources differ from the lengths its record gives");
        }
        data.insert(data.end(), resources.begin(), resources.end());
        if (runningOffset != data.size() + 1) {
            throw std::length_error("resource offsets out of step with the data file");
        }
        records.push_back(record);
    }
    file.push_back(static_cast<uint8_t>(records.size()));
    for (const auto& r : records) {
        appendU32(file, static_cast<uint32_t>(r.size()));
        file.insert(file.end(), r.begin(), r.end());
    }

    const uint32_t programCrc = Crc32(file.data(), file.size());
    appendU32(file, programCrc);
    const uint32_t dataCrc = Crc32(data.data(), data.size());
    appendU32(data, dataCrc);

    m_programFile = std::move(file);
    m_programCrc = programCrc;
    m_dataFile = std::move(data);
    m_dataFileCrc = dataCrc;
    return 0;
}
