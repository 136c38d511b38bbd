// What a card answers, above the frame layer: a line to an identified card
// whose answers the input makes (data with a true or a lying length, scrambled
// or not, in either frame layout, acknowledgements, refusals, raw bytes,
// another command's answer, frame faults, silence), under the block reads of
// both stores, the directory read and its lookups, the writes, the battery
// time and exec_cmd. Every output is exactly as large as what the input lets
// the card send, so a byte written past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "FuzzInput.h"
#include "cardsim/CardSim.h"
#include "link/KS_command.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::Answer;
using cardsim::Bytes;
using cardsim::Fault;

using fuzzinput::Input;

// One answer of the card, and how many data bytes at most it carries.
struct Reply {
    Answer answer;
    std::optional<Fault> fault;
    size_t dataBytes = 0;
};

constexpr size_t kLongestData = 1100;  // past the 1024 bytes every command offers
constexpr size_t kLongestRaw = 1200;

Reply NextReply(Input& in) {
    Reply r;
    const uint8_t kind = in.u8();
    const cardsim::Framing framings[] = {cardsim::Framing::Auto, cardsim::Framing::G5, cardsim::Framing::G6,
                                         cardsim::Framing::Bulk};
    switch (kind & 0x07) {
        case 0:
        case 1:
        case 5:
        case 7: {
            Bytes data = in.take(in.u16() % (kLongestData + 1));
            r.dataBytes = data.size();
            r.answer = Answer::data(std::move(data), in.u8());
            if ((kind & 0x07) == 5) r.answer.withGroupCode(in.u8(), in.u8());  // another command's answer
            r.answer.framed(framings[(kind >> 3) & 3]);
            Fault f;
            bool faulty = false;
            if (kind & 0x20) {  // a length field that disagrees with the data
                f.datalen = in.u16();
                faulty = true;
            }
            if (kind & 0x40) {
                const uint8_t key = in.u8();
                f.scrambleKey = key;
                f.scrambleMarker = in.u8();
                faulty = true;
            }
            if ((kind & 0x07) == 7) {  // a frame fault, or more data than the command has
                const uint8_t which = in.u8();
                f.badXor = which & 1;
                f.badCrc = which & 2;
                f.badEnd = which & 4;
                f.badStart = which & 8;
                if (which & 0x10) f.version = in.u8();
                if (which & 0x20) {
                    f.extraData = in.u8();
                    r.dataBytes += f.extraData;
                }
                if (which & 0x40) f.trailing = in.take(in.u8() % 32);
                faulty = true;
            }
            if (faulty) r.fault = f;
            break;
        }
        case 2:
            r.answer = Answer::ack().framed(framings[(kind >> 3) & 3]);
            break;
        case 3:
            r.answer = Answer::refuse(in.u16()).framed(framings[(kind >> 3) & 3]);
            break;
        case 4: {
            Bytes raw = in.take(in.u16() % (kLongestRaw + 1));
            r.dataBytes = raw.size();
            r.answer = Answer::raw(std::move(raw));
            break;
        }
        default:
            r.answer = Answer::none();
            break;
    }
    return r;
}

std::vector<Reply> AllReplies(Input& in) {
    std::vector<Reply> replies;
    while (!in.empty() && replies.size() < 256) replies.push_back(NextReply(in));
    return replies;
}

// An identified card behind a line: each request gets the next reply, then silence.
class ScriptedCard : public KS_command {
public:
    ScriptedCard(uint16_t type, std::vector<Reply> replies)
        : sim_(type < 0x60 ? cardsim::Identity::gen5(type) : cardsim::Identity::gen6(type)),
          replies_(std::move(replies)) {
        m_DeviceType = type;
        m_nSerial = 4;  // the search took serial 2
    }
    int Send(const uint8_t* bytes, int len) override {
        pending_.clear();
        if (bytes == nullptr || len <= 0 || next_ >= replies_.size()) return 0;
        const Reply& r = replies_[next_++];
        sim_.clearScript();
        sim_.clearRequests();
        sim_.scriptAnswer(cardsim::Match::any(), r.answer);
        if (r.fault) sim_.injectFault(cardsim::Match::any(), *r.fault);
        pending_ = sim_.handle(Bytes(bytes, bytes + len));
        return 0;
    }
    int Recv(uint8_t* buf, int& len, int) override {
        if (pending_.empty() || buf == nullptr || len <= 0) return -1;
        const size_t n = pending_.size() < static_cast<size_t>(len) ? pending_.size() : static_cast<size_t>(len);
        std::memcpy(buf, pending_.data(), n);
        len = static_cast<int>(n);
        pending_.clear();
        return 0;
    }

private:
    cardsim::CardSim sim_;
    std::vector<Reply> replies_;
    size_t next_ = 0;
    Bytes pending_;
};

// File bytes the replies can bring into a block read: each block's data less its 9-byte head.
size_t FileBytesAtMost(const std::vector<Reply>& replies) {
    size_t n = 0;
    for (const Reply& r : replies) n += r.dataBytes > 9 ? r.dataBytes - 9 : 0;
    return n;
}

const int16_t kCapacities[] = {0, -1, 1, 8, 13, 20, 61, 342, 595, 1024, 32767, -32768};
const int kPacketLens[] = {900, 1, 100, 1000, 32000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Input in(data, size);
    const uint8_t sel = in.u8();
    const uint16_t type = (sel & 0x80) ? 0x0062 : 0x0051;
    const uint8_t arg = in.u8();
    const int op = (sel & 0x7F) % 7;

    switch (op) {
        case 0:
        case 1: {  // block read of the ofs or the conf store
            std::vector<Reply> replies = AllReplies(in);
            std::vector<uint8_t> dest(FileBytesAtMost(replies));
            uint8_t none = 0;
            ScriptedCard card(type, std::move(replies));
            uint8_t* out = dest.empty() ? &none : dest.data();
            if (op == 0) {
                card.cmd_ofsReedFileBlock("F000", out);
            } else {
                card.cmd_confReedFileBlock("C000", out);
            }
            break;
        }
        case 2: {  // the directory, every entry it lists, and the free
            ScriptedCard card(type, AllReplies(in));
            OfsDirBlock block{arg, 0, nullptr};
            if (card.cmd_ofsReedDirBlock(&block) == 0 || block.table != nullptr) {
                for (int i = 0; i <= block.count; ++i) {
                    std::vector<uint8_t> attr(sizeof(OfsFileAttr));
                    zmDual_cmd_getFileAttr(&block, i, reinterpret_cast<OfsFileAttr*>(attr.data()));
                }
            }
            zmDual_cmd_ofs_freeDirBlock(&block);
            break;
        }
        case 3:
        case 4: {  // a write: the file comes first, the card's answers after it
            const Bytes file = in.take(in.u16() % 4000);
            std::vector<uint8_t> exact(file.begin(), file.end());
            zmDual_set_packetLen(kPacketLens[arg % 5]);
            ScriptedCard card(type, AllReplies(in));
            const uint8_t* p = exact.empty() ? nullptr : exact.data();
            if (op == 3) {
                card.cmd_ofsWriteFile("P000", arg, static_cast<int>(exact.size()), 1, p);
            } else {
                card.cmd_confWriteFile("C000", 1, static_cast<int>(exact.size()), arg, p);
            }
            zmDual_set_packetLen(900);
            break;
        }
        case 5: {  // battery-clock time into its 20 bytes
            ScriptedCard card(type, AllReplies(in));
            std::vector<uint8_t> out(20);
            card.cmd_battieTime(arg, out.data());
            break;
        }
        default: {  // exec_cmd of any command into exactly the room it offers
            const uint8_t group = in.u8();
            const uint8_t code = in.u8();
            const Bytes request = in.take(in.u8() * 8u);
            int16_t capacity = kCapacities[arg % (sizeof kCapacities / sizeof kCapacities[0])];
            std::vector<uint8_t> out(capacity > 0 ? static_cast<size_t>(capacity) : 0);
            ScriptedCard card(type, AllReplies(in));
            const int rc = card.exec_cmd(group, code, request.empty() ? nullptr : request.data(),
                                         static_cast<uint16_t>(request.size()), out.empty() ? nullptr : out.data(),
                                         capacity);
            // A data answer taken whole reports at most the room it was given.
            if (rc == 0 && card.lastAnswerHadData() && (capacity < 0 || capacity > static_cast<int>(out.size()))) {
                __builtin_trap();
            }
            break;
        }
    }
    return 0;
}
