#pragma once
// The card's two file stores (`ofs` and `conf`) and the group 0xA1 commands
// that move files in and out, checked strictly: a write must announce its head,
// send contiguous chunks with the last flag on the final one only, and end
// with the announced length and last four bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cardsim/Bytes.h"

namespace cardsim {

class CardSim;
class CardState;

// Error codes of the card's refusals (acknowledgement code 1).
enum FileStoreError : uint16_t {
    kErrBadLength = 0x0101,     // request data of the wrong size
    kErrNoWrite = 0x0102,       // chunk without a head, or for another name
    kErrOffset = 0x0103,        // chunk offset not where the last one ended
    kErrLastFlag = 0x0104,      // last flag on a chunk that does not end the file, or missing
    kErrTotalLength = 0x0105,   // chunks run past the announced length
    kErrLastFour = 0x0106,      // the file's last four bytes differ from the head's
    kErrConfigCrc = 0x0107,     // configuration file whose CRC-16 does not match
    kErrNotFound = 0x0108,      // no such file
    kErrEmptyChunk = 0x0109,    // chunk with no file bytes
    kErrProgramCrc = 0x010A,    // program or data file (type 0 or 9) not ending with the CRC-32 of the rest
};

struct StoredFile {
    uint8_t type = 0;
    uint8_t flag = 0;
    Bytes bytes;
};

struct PendingWrite {
    bool active = false;
    std::string name;
    uint8_t type = 0;
    uint32_t length = 0;
    uint8_t flag = 0;
    Bytes lastFour;
    Bytes received;
};

struct FileStore {
    std::map<std::string, StoredFile> files;
    PendingWrite write;
    uint32_t readBlocksServed = 0;  // blocks of the read in progress
};

struct FileStores {
    FileStore ofs;
    FileStore conf;

    // File bytes per read block, one entry per block of a read; the last entry
    // repeats. Empty: kDefaultReadBlock.
    std::vector<size_t> readSchedule;
    // Directory entries per directory block.
    size_t dirEntriesPerBlock = 20;
    // Count announced by the directory count answer; -1: the real count.
    int announcedCount = -1;
    uint32_t memoryTotal = 8u * 1024 * 1024;
    bool transferOpen = false;
    unsigned formats = 0;
    // Declared data length and names of the last delete request of each store.
    size_t lastOfsDeleteLength = 0;
    size_t lastConfDeleteLength = 0;
    std::vector<std::string> lastDeleted;

    // When set, every completed write, delete and format is mirrored into
    // dir/ofs/NAME and dir/conf/NAME (and loaded from there at install).
    std::string persistDir;
    std::function<void(const std::string&)> report;
    // Gets a line for every change that could not be mirrored into persistDir
    // (falls back to report when unset); saveFailures counts them.
    std::function<void(const std::string&)> warn;
    unsigned saveFailures = 0;
    // Called after each completed write into the ofs store, under the card's
    // lock (the program decoder listens here).
    std::vector<std::function<void(const std::string& name, const StoredFile&, CardState&)>> ofsStored;

    static constexpr size_t kDefaultReadBlock = 1015;  // fills a 1024-byte answer
};

// 13-byte directory entry: name, type, u32 length, the last four bytes.
Bytes directoryEntry(const std::string& name, const StoredFile& f);

// Creates dir (and its parents) with the store folders ofs/ and conf/ and
// checks that files can be written in them: "" when fine, else why not.
std::string preparePersistDir(const std::string& dir);

// Registers the group 0xA1 handlers on sim. persistDir may be empty; report,
// when given, receives one line per change of a store.
void installFileStores(CardSim& sim, const std::string& persistDir = "",
                       std::function<void(const std::string&)> report = nullptr);

}  // namespace cardsim
