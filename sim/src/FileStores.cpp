#include "cardsim/FileStores.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>

#include "cardsim/CardSim.h"
#include "cardsim/Codec.h"

namespace cardsim {

namespace {

constexpr uint8_t kFiles = 0xA1;
constexpr size_t kHeadSize = 14;
constexpr size_t kChunkHead = 9;
constexpr size_t kReadRequest = 8;
constexpr size_t kEntrySize = 13;

std::string nameAt(const Bytes& d, size_t off) {
    return std::string(reinterpret_cast<const char*>(d.data() + off), 4);
}

void say(FileStores& fs, const std::string& line) {
    if (fs.report) fs.report(line);
}

// ---- persistence --------------------------------------------------------

std::string storeDir(const FileStores& fs, const char* store) {
    return fs.persistDir + "/" + store;
}

std::string filePath(const FileStores& fs, const char* store, const std::string& name) {
    return storeDir(fs, store) + "/" + name;
}

// Calls fn with every file name of four characters in the store's folder.
template <class Fn>
void forEachSavedName(const FileStores& fs, const char* store, Fn&& fn) {
    DIR* d = ::opendir(storeDir(fs, store).c_str());
    if (d == nullptr) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() == 4) fn(name);
    }
    ::closedir(d);
}

// Names come off the wire: only plain printable names without a path
// separator become files, so no request can reach outside the store folder.
bool persistable(const std::string& name) {
    for (char c : name) {
        if (c <= 0x20 || c >= 0x7F || c == '/') return false;
    }
    return true;
}

// A store change that did not reach the folder: counted and told, never silent.
void saveFailed(FileStores& fs, const std::string& what, const std::string& path, int err) {
    ++fs.saveFailures;
    const std::string line = what + " " + path + ": " + std::strerror(err);
    if (fs.warn) fs.warn(line);
    else say(fs, line);
}

void saveFile(FileStores& fs, const char* store, const std::string& name, const StoredFile& f) {
    if (fs.persistDir.empty()) return;
    const std::string path = filePath(fs, store, name);
    if (!persistable(name)) {
        saveFailed(fs, std::string(store) + ": not saved (name unfit for a file name),", path, EINVAL);
        return;
    }
    ::mkdir(fs.persistDir.c_str(), 0755);
    ::mkdir(storeDir(fs, store).c_str(), 0755);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        saveFailed(fs, std::string(store) + ": could not save", path, errno);
        return;
    }
    const bool written = std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
    const int writeErr = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) saveFailed(fs, std::string(store) + ": could not save", path, written ? errno : writeErr);
}

void removeFile(FileStores& fs, const char* store, const std::string& name) {
    if (fs.persistDir.empty() || !persistable(name)) return;
    const std::string path = filePath(fs, store, name);
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) saveFailed(fs, std::string(store) + ": could not remove", path, errno);
}

void loadStore(const FileStores& fs, const char* store, FileStore& into) {
    forEachSavedName(fs, store, [&](const std::string& name) {
        struct stat st{};
        const std::string path = filePath(fs, store, name);
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // a folder is no file
        std::ifstream in(path, std::ios::binary);
        StoredFile f;
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        into.files[name] = std::move(f);
    });
}

// ---- writes -------------------------------------------------------------

Answer beginWrite(FileStores& fs, FileStore& st, const Request& r, const char* store) {
    if (r.data.size() != kHeadSize) return Answer::refuse(kErrBadLength);
    PendingWrite w;
    w.active = true;
    w.name = nameAt(r.data, 0);
    w.type = r.data[4];
    w.length = get32(r.data, 5);
    w.flag = r.data[9];
    w.lastFour.assign(r.data.begin() + 10, r.data.end());
    st.write = std::move(w);
    say(fs, std::string(store) + ": begin write of \"" + st.write.name + "\", " +
                std::to_string(st.write.length) + " bytes");
    return Answer::ack();
}

Answer refuseChunk(FileStore& st, uint16_t err) {
    st.write = PendingWrite{};
    return Answer::refuse(err);
}

// A program file (type 0) and a program's data file (type 9) end with the
// CRC-32 of everything before them.
bool programCrcFits(const Bytes& file) {
    return file.size() >= 4 && crc32IsoHdlc(file.data(), file.size() - 4) == get32(file, file.size() - 4);
}

Answer writeChunk(FileStores& fs, FileStore& st, const Request& r, const char* store, bool config,
                  std::string* storedName = nullptr) {
    if (r.data.size() < kChunkHead) return refuseChunk(st, kErrBadLength);
    PendingWrite& w = st.write;
    if (!w.active || nameAt(r.data, 0) != w.name) return refuseChunk(st, kErrNoWrite);
    const bool last = r.data[4] != 0;
    const uint32_t offset = get32(r.data, 5);
    const size_t n = r.data.size() - kChunkHead;
    if (offset != w.received.size()) return refuseChunk(st, kErrOffset);
    if (n == 0) return refuseChunk(st, kErrEmptyChunk);
    if (offset + n > w.length) return refuseChunk(st, kErrTotalLength);
    if (last != (offset + n == w.length)) return refuseChunk(st, kErrLastFlag);
    w.received.insert(w.received.end(), r.data.begin() + kChunkHead, r.data.end());
    if (!last) return Answer::ack();

    if (w.length < 4 || !std::equal(w.lastFour.begin(), w.lastFour.end(), w.received.end() - 4))
        return refuseChunk(st, kErrLastFour);
    if (config && (w.length == 38 || w.length == 94)) {
        const uint16_t crc = crc16Arc(w.received.data(), w.length - 2);
        if (get16(w.received, w.length - 2) != crc) return refuseChunk(st, kErrConfigCrc);
    }
    if (!config && (w.type == 0 || w.type == 9) && !programCrcFits(w.received)) {
        say(fs, std::string(store) + ": refused " + (w.type == 0 ? "program" : "data file") + " \"" + w.name +
                    "\": its last four bytes are not its CRC-32");
        return refuseChunk(st, kErrProgramCrc);
    }
    StoredFile f;
    f.type = w.type;
    f.flag = w.flag;
    f.bytes = std::move(w.received);
    const std::string name = w.name;
    st.files[name] = std::move(f);
    st.write = PendingWrite{};
    saveFile(fs, store, name, st.files[name]);
    say(fs, std::string(store) + ": stored \"" + name + "\", " + std::to_string(st.files[name].bytes.size()) +
                " bytes");
    if (storedName) *storedName = name;
    return Answer::ack();
}

// ---- reads --------------------------------------------------------------

Answer startRead(FileStore& st, const Request& r, bool threeValues) {
    if (r.data.size() != 4) return Answer::refuse(kErrBadLength);
    auto it = st.files.find(nameAt(r.data, 0));
    if (it == st.files.end()) return Answer::refuse(kErrNotFound);
    Bytes d(threeValues ? 12 : 4, 0);
    put32(d, 0, static_cast<uint32_t>(it->second.bytes.size()));
    if (threeValues) {
        put32(d, 4, it->second.type);
        put32(d, 8, it->second.flag);
    }
    return Answer::data(d);
}

Answer readBlock(FileStores& fs, FileStore& st, const Request& r) {
    if (r.data.size() != kReadRequest) return Answer::refuse(kErrBadLength);
    auto it = st.files.find(nameAt(r.data, 0));
    if (it == st.files.end()) return Answer::refuse(kErrNotFound);
    const Bytes& file = it->second.bytes;
    const uint32_t offset = get32(r.data, 4);
    if (offset > file.size()) return Answer::refuse(kErrOffset);
    if (offset == 0) st.readBlocksServed = 0;
    size_t want = FileStores::kDefaultReadBlock;
    if (!fs.readSchedule.empty()) {
        const size_t i = st.readBlocksServed < fs.readSchedule.size() ? st.readBlocksServed
                                                                     : fs.readSchedule.size() - 1;
        want = fs.readSchedule[i];
    }
    ++st.readBlocksServed;
    const size_t n = std::min(want, file.size() - offset);
    Bytes d(9, 0);
    d[0] = offset + n == file.size() ? 1 : 0;
    put32(d, 1, offset);
    put32(d, 5, static_cast<uint32_t>(file.size()));
    d.insert(d.end(), file.begin() + offset, file.begin() + offset + n);
    return Answer::data(d);
}

// ---- directory ----------------------------------------------------------

Answer dirCount(FileStores& fs, const Request& r) {
    if (r.data.size() != 2) return Answer::refuse(kErrBadLength);
    const size_t count = fs.announcedCount >= 0 ? static_cast<size_t>(fs.announcedCount) : fs.ofs.files.size();
    Bytes d;
    append16(d, static_cast<uint16_t>(count));
    return Answer::data(d);
}

Answer dirBlock(FileStores& fs, const Request& r) {
    if (r.data.size() != 2) return Answer::refuse(kErrBadLength);
    const size_t first = get16(r.data, 0);
    std::vector<Bytes> entries;
    for (const auto& [name, f] : fs.ofs.files) entries.push_back(directoryEntry(name, f));
    const size_t per = fs.dirEntriesPerBlock == 0 ? 1 : fs.dirEntriesPerBlock;
    const size_t k = first < entries.size() ? std::min(per, entries.size() - first) : 0;
    Bytes d(3, 0);
    d[0] = first + k >= entries.size() ? 1 : 0;
    append16(d, static_cast<uint16_t>(k));
    for (size_t i = 0; i < k; ++i) d.insert(d.end(), entries[first + i].begin(), entries[first + i].end());
    return Answer::data(d);
}

// ---- delete, format, status ---------------------------------------------

Answer deleteFiles(FileStores& fs, FileStore& st, const Request& r, const char* store, size_t& declared) {
    declared = r.dataLength;
    if (r.data.size() < 2) return Answer::refuse(kErrBadLength);
    const size_t n = get16(r.data, 0);
    fs.lastDeleted.clear();
    // Only whole names count; a list cut short loses its last name.
    for (size_t i = 0; i < n && 2 + 4 * (i + 1) <= r.data.size(); ++i) {
        const std::string name = nameAt(r.data, 2 + 4 * i);
        fs.lastDeleted.push_back(name);
        if (st.files.erase(name) != 0) {
            removeFile(fs, store, name);
            say(fs, std::string(store) + ": deleted \"" + name + "\"");
        }
    }
    return Answer::ack();
}

Answer memoryVolume(FileStores& fs) {
    uint32_t used = 0;
    for (const auto& e : fs.ofs.files) used += static_cast<uint32_t>(e.second.bytes.size());
    Bytes d(8, 0);
    put32(d, 0, fs.memoryTotal);
    put32(d, 4, used > fs.memoryTotal ? 0 : fs.memoryTotal - used);
    return Answer::data(d);
}

Answer transferStatus(FileStores& fs) {
    Bytes d(13, 0);
    d[0] = fs.ofs.write.active ? 1 : 0;
    put32(d, 1, static_cast<uint32_t>(fs.ofs.write.received.size()));
    put32(d, 5, fs.ofs.write.length);
    put32(d, 9, static_cast<uint32_t>(fs.ofs.files.size()));
    return Answer::data(d);
}

}  // namespace

std::string preparePersistDir(const std::string& dir) {
    if (dir.empty()) return "empty folder name";
    // Every missing folder on the way, as mkdir -p.
    for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return part + ": " + std::strerror(errno);
        if (at == std::string::npos) break;
    }
    for (const char* store : {"ofs", "conf"}) {
        const std::string sub = dir + "/" + store;
        if (::mkdir(sub.c_str(), 0755) != 0 && errno != EEXIST) return sub + ": " + std::strerror(errno);
        struct stat st{};
        if (::stat(sub.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return sub + ": not a folder";
        // A probe file: mkdir and stat do not tell whether files can be written there.
        const std::string probe = sub + "/.write-check";
        FILE* f = std::fopen(probe.c_str(), "wb");
        if (f == nullptr) return sub + ": " + std::strerror(errno);
        std::fclose(f);
        std::remove(probe.c_str());
    }
    return "";
}

Bytes directoryEntry(const std::string& name, const StoredFile& f) {
    Bytes e(kEntrySize, 0);
    for (size_t i = 0; i < 4 && i < name.size(); ++i) e[i] = static_cast<uint8_t>(name[i]);
    e[4] = f.type;
    put32(e, 5, static_cast<uint32_t>(f.bytes.size()));
    for (size_t i = 0; i < 4 && i < f.bytes.size(); ++i) e[9 + i] = f.bytes[f.bytes.size() - 4 + i];
    return e;
}

void installFileStores(CardSim& sim, const std::string& persistDir,
                       std::function<void(const std::string&)> report) {
    sim.withState([&](CardState& s) {
        auto& fs = s.ext<FileStores>();
        fs.persistDir = persistDir;
        fs.report = std::move(report);
        if (!persistDir.empty()) {
            loadStore(fs, "ofs", fs.ofs);
            loadStore(fs, "conf", fs.conf);
        }
        return 0;
    });
    auto on = [&](uint8_t code, std::function<Answer(const Request&, FileStores&)> f) {
        sim.on(kFiles, code, [f](const Request& r, CardState& s) { return f(r, s.ext<FileStores>()); });
    };
    on(0x00, [](const Request&, FileStores& fs) {
        fs.ofs.files.clear();
        fs.ofs.write = PendingWrite{};
        ++fs.formats;
        if (!fs.persistDir.empty()) {
            // Mirror the emptied store.
            forEachSavedName(fs, "ofs", [&](const std::string& name) { removeFile(fs, "ofs", name); });
        }
        say(fs, "ofs: formatted");
        return Answer::ack();
    });
    on(0x01, [](const Request& r, FileStores& fs) { return deleteFiles(fs, fs.ofs, r, "ofs", fs.lastOfsDeleteLength); });
    on(0x02, [](const Request& r, FileStores& fs) { return beginWrite(fs, fs.ofs, r, "ofs"); });
    sim.on(kFiles, 0x03, [](const Request& r, CardState& s) {
        FileStores& fs = s.ext<FileStores>();
        std::string stored;
        Answer a = writeChunk(fs, fs.ofs, r, "ofs", false, &stored);
        if (!stored.empty()) {
            const auto listeners = fs.ofsStored;  // a listener may add another
            for (const auto& l : listeners) l(stored, fs.ofs.files[stored], s);
        }
        return a;
    });
    on(0x04, [](const Request& r, FileStores& fs) { return startRead(fs.ofs, r, false); });
    on(0x05, [](const Request& r, FileStores& fs) { return readBlock(fs, fs.ofs, r); });
    on(0x06, [](const Request& r, FileStores& fs) { return dirCount(fs, r); });
    on(0x07, [](const Request& r, FileStores& fs) { return dirBlock(fs, r); });
    on(0x08, [](const Request&, FileStores& fs) {
        fs.transferOpen = true;
        return Answer::ack();
    });
    on(0x09, [](const Request&, FileStores& fs) {
        fs.transferOpen = false;
        return Answer::ack();
    });
    on(0x0A, [](const Request& r, FileStores& fs) { return deleteFiles(fs, fs.conf, r, "conf", fs.lastConfDeleteLength); });
    on(0x0B, [](const Request& r, FileStores& fs) { return beginWrite(fs, fs.conf, r, "conf"); });
    on(0x0C, [](const Request& r, FileStores& fs) { return writeChunk(fs, fs.conf, r, "conf", true); });
    on(0x0D, [](const Request& r, FileStores& fs) { return startRead(fs.conf, r, true); });
    on(0x0E, [](const Request& r, FileStores& fs) { return readBlock(fs, fs.conf, r); });
    on(0x12, [](const Request&, FileStores& fs) { return memoryVolume(fs); });
    on(0x13, [](const Request&, FileStores& fs) { return transferStatus(fs); });
}

}  // namespace cardsim
