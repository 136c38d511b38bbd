// The generation-5 program file: header, play periods, frame, background
// byte, area count and the length-prefixed area records, closed by a CRC-32.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "areas/KWarea.h"
#include "areas/LittleEndian.h"
#include "link/Crc32.h"
#include "program/ProgramObj.h"
#include "program/RecordsG5.h"

namespace {

constexpr char kDiagnosticCopy[] = "dataFantx.bin";
constexpr size_t kPeriodSize = 6;

// An exact copy of each file, for the host developer; failures are ignored.
// The old contents are cut after the new ones are written, not before: a
// truncate to zero followed by a rewrite makes some file systems flush the
// file on close, which would cost every write a disk wait.
void writeDiagnosticCopy(const std::vector<uint8_t>& file) {
    const int fd = ::open(kDiagnosticCopy, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < file.size()) {
        const ssize_t n = ::write(fd, file.data() + done, file.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    struct stat st {};
    if (done == file.size() && ::fstat(fd, &st) == 0 && st.st_size != static_cast<off_t>(done)) {
        (void)::ftruncate(fd, static_cast<off_t>(done));
    }
    ::close(fd);
}

}  // namespace

int ProgramObj::IntegrateProgramFile() {
    std::vector<uint8_t> file(m_header, m_header + kHeaderSize);

    file.push_back(m_periodFlag ? 1 : 0);
    if (m_periodFlag) {
        const size_t n = std::min<size_t>(m_periodGroup[0], kMaxPeriods);
        file.insert(file.end(), m_periodGroup + 1, m_periodGroup + 1 + n * kPeriodSize);
    }

    if (m_framePresent && m_framePicture) {
        PackFrame();
        // A first byte of 0 would read as "no frame" and shift the rest.
        file.push_back(m_frameParams[0] != 0 ? m_frameParams[0] : 1);
        file.insert(file.end(), m_frameParams + 1, m_frameParams + kFrameParamsSize);
        file.insert(file.end(), m_packedFrame.begin(), m_packedFrame.end());
    } else {
        file.push_back(0);
    }

    // Background byte: always 0 here; generation-5 programs have no background.
    file.push_back(0);

    std::vector<std::vector<uint8_t>> records;
    for (const auto& area : m_areas) {
        RecordBuilderG5 build = recordBuilderG5(*area);
        if (build == nullptr) {
            std::printf("Error:area %d is not a generation-5 area; left out of the file.\n",
                        static_cast<int>(area->m_areaId));
            continue;
        }
        records.emplace_back();
        build(*area, records.back());
    }
    file.push_back(static_cast<uint8_t>(records.size()));
    for (const auto& r : records) {
        if (r.size() > UINT32_MAX - file.size() - 8) {
            throw std::length_error("program file longer than its 32-bit length");
        }
        appendU32(file, static_cast<uint32_t>(r.size()));
        file.insert(file.end(), r.begin(), r.end());
    }

    const uint32_t crc = Crc32(file.data(), file.size());
    appendU32(file, crc);

    m_programFile = std::move(file);
    m_programCrc = crc;
    writeDiagnosticCopy(m_programFile);
    return 0;
}
