// File-store exports against the simulated card over loopback TCP: chunked
// writes into both stores, block reads, directory listings, deletes, the
// queries and the configuration files with their CRC bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "zm_sdk_dual_server.h"

using cardsim::Answer;
using cardsim::Bytes;
using cardsim::FileStores;
using cardsim::Identity;
using cardsim::Match;

namespace {

// Makes file content in which misplaced blocks show. Adding i >> 8 keeps the pattern from
// repeating every 256 bytes: with seed 1, byte 0 is 1 and byte 256 is 2. A shorter file with the
// same seed is a prefix of a longer one.
Bytes fileBytes(size_t n, uint8_t seed = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
    return b;
}

// The packet length belongs to the library and not to a call or a card, so it outlasts the test
// that sets it. Going back to 900 after each test keeps the order of tests from mattering; some of
// them rely on 900 without setting it.
class PacketLen : public ::testing::Test {
protected:
    void TearDown() override { zmDual_set_packetLen(900); }
};

// One write and the chunks it must produce. Each chunk is given as offset, size and last flag.
struct WriteCase {
    bool ofs;
    int packetLen;  // ofs only
    size_t length;
    std::vector<WriteChunk> chunks;
};

using FileWrites = PacketLen;

// The ofs store cuts files at the packet length that was set, the conf store always at 1000 in
// these rows. So 1901 bytes become 900 + 900 + 101 in one and 1000 + 901 in the other. When the
// length is an exact multiple, the last full chunk carries the flag and no empty chunk follows.
TEST_F(FileWrites, ChunksFollowTheBlockSizeOfEachStore) {
    const std::vector<WriteCase> cases = {
        {true, 900, 1901, {{0, 900, 0}, {900, 900, 0}, {1800, 101, 1}}},
        {true, 900, 1800, {{0, 900, 0}, {900, 900, 1}}},
        {true, 900, 900, {{0, 900, 1}}},
        {true, 900, 5, {{0, 5, 1}}},
        {true, 900, 4, {{0, 4, 1}}},
        {true, 1000, 2000, {{0, 1000, 0}, {1000, 1000, 1}}},
        {true, 333, 1000, {{0, 333, 0}, {333, 333, 0}, {666, 333, 0}, {999, 1, 1}}},
        {true, 1, 4, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 1}}},
        {false, 900, 1901, {{0, 1000, 0}, {1000, 901, 1}}},
        {false, 900, 2000, {{0, 1000, 0}, {1000, 1000, 1}}},
        {false, 900, 1000, {{0, 1000, 1}}},
        {false, 333, 4, {{0, 4, 1}}},
    };
    // One card serves all rows and every row writes T001 again. A short file after a long one
    // therefore also checks that the old content is replaced and not just overwritten at the
    // front.
    LoopbackCard card;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.ofs ? "ofs " : "conf ") + std::to_string(c.length) + " @" + std::to_string(c.packetLen));
        card.sim.clearRequests();
        ASSERT_EQ(zmDual_set_packetLen(c.packetLen), 0);
        // The seed depends on the length, so most rows differ in content from the one before and a
        // stale file would not match.
        const Bytes file = fileBytes(c.length, static_cast<uint8_t>(c.length));
        const int rc = c.ofs ? zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "T001", 7, static_cast<int>(c.length),
                                                       3, file.data())
                             : zmDual_cmd_confWriteFile(kLoopback, card.port(), "T001", 7,
                                                        static_cast<int>(c.length), 3, file.data());
        ASSERT_EQ(rc, 0);
        // Each store has its own pair of commands, one for the head and one for the chunks.
        const uint8_t head = c.ofs ? 0x02 : 0x0B, chunk = c.ofs ? 0x03 : 0x0C;
        auto heads = card.commands(0xA1, head);
        ASSERT_EQ(heads.size(), 1u);
        // name, type, u32 length, flag, the last four bytes
        Bytes expectedHead = HexBytes("54 30 30 31 07");
        // The length goes out low byte first: 1901 is 0x076D and is sent as 6D 07 00 00.
        for (int i = 0; i < 4; ++i) expectedHead.push_back(static_cast<uint8_t>(c.length >> (8 * i)));
        expectedHead.push_back(3);
        expectedHead.insert(expectedHead.end(), file.end() - 4, file.end());
        EXPECT_EQ(ToHex(heads[0].data), ToHex(expectedHead));
        EXPECT_EQ(chunksOf(card, chunk), c.chunks);
        for (auto& r : card.commands(0xA1, chunk)) EXPECT_EQ(ToHex(Bytes(r.data.begin(), r.data.begin() + 4)), "54 30 30 31");
        // Reads the file from the store itself and not through an export, so that a mistake in the
        // read path cannot hide one in the write path.
        const Bytes stored = card.stores([&](FileStores& fs) { return (c.ofs ? fs.ofs : fs.conf).files["T001"].bytes; });
        EXPECT_EQ(stored, file);
    }
}

// The head has to be acknowledged before any data goes out. The card's own code, 7, becomes the
// result of the export.
TEST_F(FileWrites, ARefusedHeadSendsNoChunk) {
    LoopbackCard card;
    card.sim.scriptAnswer(Match::command(0xA1, 0x02), Answer::refuse(7));
    const Bytes file = fileBytes(2000);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "T001", 1, 2000, 1, file.data()), 7);
    EXPECT_TRUE(card.commands(0xA1, 0x03).empty());
}

TEST_F(FileWrites, ARefusedChunkEndsTheWrite) {
    LoopbackCard card;
    // Scripted answers are used up in order, one request each: the first chunk is handled normally
    // and the second is refused.
    card.sim.scriptAnswer(Match::command(0xA1, 0x03), Answer::pass(), 1);
    card.sim.scriptAnswer(Match::command(0xA1, 0x03), Answer::refuse(9), 1);
    const Bytes file = fileBytes(2700);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "T001", 1, 2700, 1, file.data()), 9);
    // 2700 bytes would be three chunks of 900. Two requests mean that the refused chunk was not
    // repeated and the third was never sent.
    EXPECT_EQ(card.commands(0xA1, 0x03).size(), 2u);
}

TEST_F(FileWrites, BadArgumentsAreRefusedBeforeConnecting) {
    LoopbackCard card;
    const Bytes file = fileBytes(16);
    const int p = card.port();
    // The head carries the last four bytes of the file, so a file of three bytes has no valid head
    // and is refused.
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, p, "T001", 1, 3, 1, file.data()), -1);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, p, "T001", 1, -1, 1, file.data()), -1);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, p, "T001", 1, 16, 1, nullptr), -1);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, p, nullptr, 1, 16, 1, file.data()), -1);
    EXPECT_EQ(zmDual_cmd_confWriteFile(kLoopback, p, "T001", 1, 0, 1, file.data()), -1);
    // The buffer holds 256 names of four characters, so the refusal comes from the count of 256
    // and not from a short list.
    EXPECT_EQ(zmDual_cmd_ofsDeleteFormatFile(kLoopback, p, 256, std::string(1024, 'x').c_str()), -1);
    EXPECT_EQ(zmDual_cmd_ofsDeleteFormatFile(kLoopback, p, -1, "P001"), -1);
    EXPECT_EQ(zmDual_cmd_confDeleteFormatFile(kLoopback, p, 256, std::string(1024, 'x').c_str()), -1);
    EXPECT_EQ(zmDual_cmd_ofsDeleteFormatFile(kLoopback, p, 1, nullptr), -1);
    EXPECT_EQ(card.server.accepted(), 0u);
}

TEST_F(FileWrites, LargestChunksThatFitAFrameGoThroughLargerOnesAreRefusedAtTheChunk) {
    LoopbackCard card;
    // Bytes that need no escaping: a 32000-byte chunk frame stays below 32768 wire bytes.
    Bytes file(64000, 0x11);
    file[63999] = 0x22;
    ASSERT_EQ(zmDual_set_packetLen(32000), 0);
    ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "BIG1", 1, 64000, 1, file.data()), 0);
    EXPECT_EQ(chunksOf(card, 0x03), (std::vector<WriteChunk>{{0, 32000, 0}, {32000, 32000, 1}}));

    // Every byte escaped doubles the frame: the chunk no longer fits and is not sent.
    card.sim.clearRequests();
    Bytes escaped(20000, 0x5A);
    ASSERT_EQ(zmDual_set_packetLen(20000), 0);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "BIG2", 1, 20000, 1, escaped.data()), -1);
    // The size of a chunk frame is known only when the chunk is built, after the head was
    // accepted. The card has therefore seen the head of a file whose data never follows.
    EXPECT_EQ(card.commands(0xA1, 0x02).size(), 1u);
    EXPECT_TRUE(card.commands(0xA1, 0x03).empty());

    // A chunk above the largest data length of a request is refused the same way.
    card.sim.clearRequests();
    Bytes huge(40000, 0x11);
    // Setting the length succeeds even for a value that no frame can carry; the refusal comes from
    // the write.
    ASSERT_EQ(zmDual_set_packetLen(40000), 0);
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "BIG3", 1, 40000, 1, huge.data()), -1);
    EXPECT_TRUE(card.commands(0xA1, 0x03).empty());
}

// The limit the header gives: a chunk of up to 16337 data bytes (generation 5:
// 16338) fits a frame whatever the bytes are: 9 frame bytes and at most twice
// the body (28 or 27 header bytes, 5 + 9 command bytes, the chunk) <= 32767.
TEST_F(FileWrites, LargestPacketLengthForAnyBytes) {
    // Both limits end at exactly the same frame size. Generation 6: 9 + 2 * (28 + 14 + 16337) =
    // 32767. Generation 5 has one header byte less and so room for one more data byte: 9 + 2 * (27
    // + 14 + 16338) = 32767.
    for (const uint16_t type : {0x0062, 0x0051}) {
        LoopbackCard card(Identity::forType(type));
        const int largest = type == 0x0062 ? 16337 : 16338;
        // Twice the limit gives two full chunks, so the limit is tried with the last flag both
        // clear and set.
        Bytes file(2 * largest, 0x5A);  // every byte escaped
        ASSERT_EQ(zmDual_set_packetLen(largest), 0);
        EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "EDGE", 1, 2 * largest, 1, file.data()), 0)
            << type;
        EXPECT_EQ(chunksOf(card, 0x03),
                  (std::vector<WriteChunk>{{0, largest, 0}, {static_cast<uint32_t>(largest), largest, 1}}))
            << type;
        card.sim.clearRequests();
        ASSERT_EQ(zmDual_set_packetLen(16400), 0);  // twice 16400 is past any frame
        EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "EDGF", 1, 16400, 1, file.data()), -1)
            << type;
        EXPECT_TRUE(card.commands(0xA1, 0x03).empty()) << type;
    }
}

// The records are packed: count is a 16-bit field at the odd offset 1. Callers built against the
// header depend on these offsets. A packed field cannot be bound to a reference, which is why the
// tests below write +block.count and cast the table pointer.
TEST(StoreRecords, FieldsSitAtTheirOffsets) {
    EXPECT_EQ(offsetof(OfsDirBlock, selector), 0u);
    EXPECT_EQ(offsetof(OfsDirBlock, count), 1u);
    EXPECT_EQ(offsetof(OfsDirBlock, table), 3u);
    EXPECT_EQ(offsetof(ConfigFileG5, crc), 36u);
    EXPECT_EQ(offsetof(ConfigFileG6, crc), 92u);
}

// ---- reads -------------------------------------------------------------------

void putFile(LoopbackCard& card, bool ofs, const std::string& name, const Bytes& bytes) {
    // Places the content directly in the store, without a command, and creates the entry if the
    // name is new.
    card.stores([&](FileStores& fs) {
        (ofs ? fs.ofs : fs.conf).files[name].bytes = bytes;
        return 0;
    });
}

void readSchedule(LoopbackCard& card, std::vector<size_t> s) {
    // Sets the sizes of the coming read blocks in order, so {500, 500, 91} delivers a file of 1091
    // bytes in three answers.
    card.stores([&](FileStores& fs) {
        fs.readSchedule = s;
        return 0;
    });
}

// Each request names the file and the number of bytes received so far, low byte first. After 500
// bytes that is F4 01 00 00, after 1000 it is E8 03 00 00. The last flag ends the loop, so there
// is no fourth request.
TEST(FileReads, BlocksAreAppendedUntilTheLastFlag) {
    LoopbackCard card;
    const Bytes file = fileBytes(1091);
    for (bool ofs : {true, false}) {
        SCOPED_TRACE(ofs ? "ofs" : "conf");
        card.sim.clearRequests();
        putFile(card, ofs, "R001", file);
        readSchedule(card, {500, 500, 91});
        // The buffer is longer than the file and filled with 0xEE. Byte 1091, the first one after
        // the file, must keep that value, which shows that nothing is written past the end.
        std::vector<uint8_t> dest(1200, 0xEE);
        const int rc = ofs ? zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "R001", dest.data())
                           : zmDual_cmd_confReedFileBlock(kLoopback, card.port(), "R001", dest.data());
        ASSERT_EQ(rc, 0);
        EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));
        EXPECT_EQ(dest[1091], 0xEE);
        auto reqs = card.commands(0xA1, ofs ? 0x05 : 0x0E);
        ASSERT_EQ(reqs.size(), 3u);
        EXPECT_EQ(ToHex(reqs[0].data), "52 30 30 31 00 00 00 00");
        EXPECT_EQ(ToHex(reqs[1].data), "52 30 30 31 F4 01 00 00");
        EXPECT_EQ(ToHex(reqs[2].data), "52 30 30 31 E8 03 00 00");
    }
}

TEST(FileReads, ManyFullBlocksOfTheLargestSize) {
    LoopbackCard card;
    const Bytes file = fileBytes(10 * 1015);  // an exact multiple of the block
    putFile(card, true, "R002", file);
    // This buffer has exactly the size of the file, with no room to spare for a block too many.
    std::vector<uint8_t> dest(file.size());
    ASSERT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "R002", dest.data()), 0);
    EXPECT_EQ(Bytes(dest.begin(), dest.end()), file);
    // 10150 bytes in blocks of 1015 take ten requests. The last block is full, so only its flag
    // tells the reader to stop; an eleventh request would mean it went by the block size.
    EXPECT_EQ(card.commands(0xA1, 0x05).size(), 10u);
}

// The first block sets the size that later blocks may have. Here 100 bytes are followed by 200:
// the read ends with result 1, and byte 100 of the buffer still holds the filler, so nothing of
// the longer block was copied.
TEST(FileReads, ABlockLongerThanTheOneBeforeIsCutAndEndsTheRead) {
    LoopbackCard card;
    putFile(card, true, "R003", fileBytes(300));
    readSchedule(card, {100, 200});
    std::vector<uint8_t> dest(400, 0xEE);
    EXPECT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "R003", dest.data()), 1);
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 100, fileBytes(300).begin()));
    EXPECT_EQ(dest[100], 0xEE);
}

// Builds the data of one block answer: the last flag, eight more head bytes left at zero, then the
// file bytes. With this head of 9 bytes, a full block of 1015 makes 1024.
Bytes readBlock(uint8_t last, const Bytes& fileBytes) {
    Bytes d{last, 0, 0, 0, 0, 0, 0, 0, 0};
    d.insert(d.end(), fileBytes.begin(), fileBytes.end());
    return d;
}

// An answer that arrives where a block was due, and the result it gives.
struct NoBlockCase {
    const char* name;
    Answer answer;
    // What the export must return when it meets this answer.
    int result;
};

// Every case meets its odd answer at the second block, so it also shows what becomes of data
// already received. An empty block that promises more has to be an error: the offset would not
// move and the reader would ask for the same place without end.
TEST(FileReads, AnswersThatAreNoBlockStopTheRead) {
    const std::vector<NoBlockCase> cases = {
        {"acknowledgement in place of a block", Answer::ack(), -5},
        {"refusal keeps the card's code", Answer::refuse(0x0203), 0x0203},
        {"shorter than the block head", Answer::data(HexBytes("01 00 00 00 00")), -1},
        {"no file bytes and more to come", Answer::data(readBlock(0, {})), -1},
    };
    LoopbackCard card;
    putFile(card, true, "R004", fileBytes(3000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card.sim.clearRequests();
        // The first request is answered normally with 1015 bytes of the file, the second with the
        // answer of the case.
        card.sim.scriptAnswer(Match::command(0xA1, 0x05), Answer::pass(), 1);
        card.sim.scriptAnswer(Match::command(0xA1, 0x05), c.answer, 1);
        std::vector<uint8_t> dest(4000, 0xEE);
        EXPECT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "R004", dest.data()), c.result);
        // The first block stays, nothing after it.
        EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 1015, fileBytes(3000).begin()));
        // ASSERT stops at the first wrong byte; EXPECT could report up to 2985 of them.
        for (size_t i = 1015; i < dest.size(); ++i) ASSERT_EQ(dest[i], 0xEE) << "byte " << i;
        // Two requests mean that the failed block was not asked for again.
        EXPECT_EQ(card.commands(0xA1, 0x05).size(), 2u);
    }
}

TEST(FileReads, ScrambledBlocksAreReadLikeClearOnes) {
    LoopbackCard card;
    const Bytes file = fileBytes(1091);
    putFile(card, true, "R005", file);
    putFile(card, false, "R005", file);
    readSchedule(card, {500, 500, 91});
    // A card may scramble any answer; the block reads see it only after descrambling.
    card.sim.injectFault(Match::command(0xA1, 0x05), cardsim::Fault::scrambled(0x37), 3);
    std::vector<uint8_t> dest(1200, 0xEE);
    ASSERT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "R005", dest.data()), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));
    EXPECT_EQ(dest[1091], 0xEE);

    card.sim.injectFault(Match::command(0xA1, 0x0E), cardsim::Fault::scrambled(0xF0, 0x11), 3);
    // Filling the buffer again removes the result of the first read, which has the same content
    // and would let a read that copies nothing pass.
    std::fill(dest.begin(), dest.end(), 0xEE);
    ASSERT_EQ(zmDual_cmd_confReedFileBlock(kLoopback, card.port(), "R005", dest.data()), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));
}

TEST(FileReads, AMissingFileGivesTheCardsErrorCode) {
    LoopbackCard card;
    uint8_t dest[16];
    // The card's own code is handed through unchanged. The null buffer in the next call gives the
    // library's -1 instead.
    EXPECT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "NONE", dest), cardsim::kErrNotFound);
    EXPECT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, card.port(), "NONE", nullptr), -1);
}

// ---- directory ---------------------------------------------------------------

void dirSetup(LoopbackCard& card, size_t files, size_t perBlock, int announced) {
    // Replaces the whole ofs directory. perBlock limits the entries in one answer, and announced
    // is the count the card reports beforehand; with -1 the tests see the true number of files.
    card.stores([&](FileStores& fs) {
        fs.ofs.files.clear();
        for (size_t i = 0; i < files; ++i) {
            // One digit is appended, so names keep their four characters only for up to ten files.
            auto& f = fs.ofs.files["F00" + std::to_string(i)];
            f.type = static_cast<uint8_t>(0x10 + i);
            // Only the last four of the five bytes appear in a directory entry. The leading 0xA0
            // must therefore never show up in a listing, while the index in two places tells the
            // entries apart.
            f.bytes = Bytes{0xA0, static_cast<uint8_t>(i), 0xB0, 0xC0, static_cast<uint8_t>(0xD0 + i)};
        }
        fs.dirEntriesPerBlock = perBlock;
        fs.announcedCount = announced;
        return 0;
    });
}

TEST(Directory, BlocksFillTheTableAndEntriesCanBeLookedUp) {
    LoopbackCard card;
    dirSetup(card, 3, 2, -1);
    // The count starts at 0xFFFF to show that the listing overwrites it. The selector 05 is an
    // input and returns as the first byte of the count request.
    OfsDirBlock block{0x05, 0xFFFF, nullptr};
    ASSERT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), 0);
    EXPECT_EQ(+block.count, 3);
    ASSERT_NE(static_cast<uint8_t*>(block.table), nullptr);
    // name, type, u32 length 5, the last four bytes
    EXPECT_EQ(ToHex(block.table, 39),
              "46 30 30 30 10 05 00 00 00 00 B0 C0 D0 "
              "46 30 30 31 11 05 00 00 00 01 B0 C0 D1 "
              "46 30 30 32 12 05 00 00 00 02 B0 C0 D2");
    // One request asks for the count, which sizes the table; the entries are then fetched block by
    // block. With three files and two entries a block, the second request starts at index 2, sent
    // as 02 00.
    auto count = card.commands(0xA1, 0x06);
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(ToHex(count[0].data), "05 20");
    auto blocks = card.commands(0xA1, 0x07);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(ToHex(blocks[0].data), "00 00");
    EXPECT_EQ(ToHex(blocks[1].data), "02 00");

    OfsFileAttr attr;
    ASSERT_EQ(zmDual_cmd_getFileAttr(&block, 2, &attr), 0);
    EXPECT_EQ(ToHex(attr.bytes, 13), "46 30 30 32 12 05 00 00 00 02 B0 C0 D2");
    // Valid indexes run from 0 to count - 1, so 3 is already outside a table of three entries.
    EXPECT_EQ(zmDual_cmd_getFileAttr(&block, 3, &attr), -1);
    EXPECT_EQ(zmDual_cmd_ofs_freeDirBlock(&block), 0);
    // Freeing also clears the pointer. The lookup and the second free below depend on that: they
    // find no table, so the lookup returns -1 and the free does nothing.
    EXPECT_EQ(static_cast<uint8_t*>(block.table), nullptr);
    EXPECT_EQ(zmDual_cmd_getFileAttr(&block, 0, &attr), -1);
    EXPECT_EQ(zmDual_cmd_uart_ofsFreeDirBlock(&block), 0);  // a second free is harmless
}

TEST(Directory, ScrambledBlocksAreListedLikeClearOnes) {
    LoopbackCard card;
    dirSetup(card, 3, 2, -1);
    card.sim.injectFault(Match::command(0xA1, 0x06), cardsim::Fault::scrambled(0x05), 1);
    // Two faults cover both blocks, since three files at two per block take two answers. The count
    // answer has its own fault above.
    card.sim.injectFault(Match::command(0xA1, 0x07), cardsim::Fault::scrambled(0xC8), 2);
    OfsDirBlock block{0, 0, nullptr};
    ASSERT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), 0);
    EXPECT_EQ(+block.count, 3);
    OfsFileAttr attr;
    ASSERT_EQ(zmDual_cmd_getFileAttr(&block, 2, &attr), 0);
    EXPECT_EQ(ToHex(attr.bytes, 13), "46 30 30 32 12 05 00 00 00 02 B0 C0 D2");
    zmDual_cmd_ofs_freeDirBlock(&block);
}

TEST(Directory, TheCountFollowsWhatArrivedButNeverExceedsTheTable) {
    LoopbackCard card;
    OfsFileAttr attr;
    // Announces 5, sends 3.
    dirSetup(card, 3, 2, 5);
    OfsDirBlock block{0, 0, nullptr};
    ASSERT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), 0);
    // The count is lowered from the announced 5 to the 3 entries that came, so the unfilled end of
    // the table cannot be looked up.
    EXPECT_EQ(+block.count, 3);
    EXPECT_EQ(zmDual_cmd_getFileAttr(&block, 3, &attr), -1);
    zmDual_cmd_ofs_freeDirBlock(&block);

    // Announces 2, sends 7: only two entries are kept (no write past the table).
    dirSetup(card, 7, 3, 2);
    ASSERT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), 0);
    // The table was sized for the two announced entries, but the first block alone carries three.
    // The surplus is dropped.
    EXPECT_EQ(+block.count, 2);
    ASSERT_EQ(zmDual_cmd_getFileAttr(&block, 1, &attr), 0);
    EXPECT_EQ(ToHex(attr.bytes, 4), "46 30 30 31");
    EXPECT_EQ(zmDual_cmd_getFileAttr(&block, 2, &attr), -1);
    zmDual_cmd_ofs_freeDirBlock(&block);
}

// Directory block: last flag, 2 bytes passed over, the entries it claims, then entries.
Bytes dirBlock(bool last, uint16_t claimed, size_t entries, size_t extraBytes = 0) {
    // The claimed number follows low byte first. It is independent of the entries added below, so
    // a block can claim more or less than it carries.
    Bytes b = {static_cast<uint8_t>(last ? 1 : 0), 0, 0, static_cast<uint8_t>(claimed & 0xFF),
               static_cast<uint8_t>(claimed >> 8)};
    for (size_t i = 0; i < entries; ++i) {
        const Bytes e = HexBytes("46 30 30 30 10 05 00 00 00 00 B0 C0 D0");
        for (uint8_t x : e) b.push_back(x);
        // An entry is 13 bytes long, so the tenth byte from the end is index 3 of the entry, the
        // last character of the name.
        b[b.size() - 10] = static_cast<uint8_t>(0x30 + i % 10);  // name "F00" + digit
        b[b.size() - 1] = static_cast<uint8_t>(i);
    }
    b.insert(b.end(), extraBytes, 0xEE);
    return b;
}

// A block is worth the entries it carries, whatever it claims: the count is
// what arrived, and the next request asks for the entry after them.
TEST(Directory, TheCountIsWhatTheBlocksCarriedNotWhatTheyClaimed) {
    // A scripted series of blocks, with the count that must result and the data of each request
    // that must be seen.
    struct Case {
        const char* name;
        std::vector<Bytes> blocks;
        uint16_t count;
        std::vector<std::string> requests;
    };
    // In the third case the first block claims 5 but carries 3, so the next request starts at 3,
    // and 3 + 2 gives the count 5. Going by the claim would skip two entries. In the second case 7
    // spare bytes are less than an entry of 13 and are ignored. In the last case the claim is the
    // lower number, and it limits the count to 2.
    const std::vector<Case> cases = {
        {"one block claiming 60 with one entry", {dirBlock(true, 60, 1)}, 1, {"00 00"}},
        {"a part entry does not count", {dirBlock(true, 60, 1, 7)}, 1, {"00 00"}},
        {"claims 5 carries 3, then 2 of 2", {dirBlock(false, 5, 3), dirBlock(true, 2, 2)}, 5, {"00 00", "03 00"}},
        {"carries more than it claims", {dirBlock(true, 2, 4)}, 2, {"00 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackCard card;
        // No files, but 60 announced: the table has room to spare, so the counts below come from
        // the blocks and not from the size of the table.
        dirSetup(card, 0, 20, 60);
        for (const Bytes& b : c.blocks) card.sim.scriptAnswer(Match::command(0xA1, 0x07), Answer::data(b), 1);
        OfsDirBlock block{0, 0, nullptr};
        ASSERT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), 0);
        EXPECT_EQ(+block.count, c.count);
        std::vector<std::string> requests;
        for (auto& r : card.commands(0xA1, 0x07)) requests.push_back(ToHex(r.data));
        EXPECT_EQ(requests, c.requests);
        OfsFileAttr attr;
        for (uint16_t i = 0; i < c.count; ++i) {
            ASSERT_EQ(zmDual_cmd_getFileAttr(&block, i, &attr), 0);
            // The rest of the 60 places was never filled. A name that starts with F shows that the
            // count covers received entries only.
            EXPECT_EQ(attr.bytes[0], 0x46) << i;  // never a zeroed entry
        }
        EXPECT_EQ(zmDual_cmd_getFileAttr(&block, c.count, &attr), -1);
        zmDual_cmd_ofs_freeDirBlock(&block);
    }
}

// Blocks that always say more is to come end the listing once the next first
// index no longer fits the 16-bit request field.
TEST(Directory, BlocksPastTheLastIndexARequestCanNameEndTheListing) {
    LoopbackCard card;
    dirSetup(card, 0, 20, 3);
    // 78 entries of 13 bytes and the head of 5 make 1019 bytes; one more entry would give 1032.
    const Bytes full = dirBlock(false, 78, 78);  // the most a 1024-byte answer carries
    // The handler gives the same block to every request and never sets the last flag, so only the
    // reader's own limit can end the loop. It keeps its own copy of the block.
    card.sim.on(0xA1, 0x07, [full](const cardsim::Request&, cardsim::CardState&) { return Answer::data(full); });
    OfsDirBlock block{0, 0, nullptr};
    EXPECT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), -1);
    auto blocks = card.commands(0xA1, 0x07);
    // The last request starts at 840 * 78 = 65520, which is 0xFFF0 and is sent as F0 FF. The next
    // index would be 65598, more than 16 bits hold; cut to 16 bits it would start again near the
    // beginning.
    ASSERT_EQ(blocks.size(), 841u);  // 841 x 78 entries pass 65535
    EXPECT_EQ(ToHex(blocks.back().data), "F0 FF");
    // Only the three announced entries were stored, although the index went on counting everything
    // that arrived. The table stays with the caller after the error and still has to be freed.
    EXPECT_EQ(+block.count, 3);
    EXPECT_EQ(ToHex(block.table, 13), ToHex(Bytes(full.begin() + 5, full.begin() + 18)));
    zmDual_cmd_ofs_freeDirBlock(&block);
}

// Unlike a listing that ends properly, a failed one does not correct the count to what arrived.
// The table is already allocated by then, so the caller must free it after an error too.
TEST(Directory, AnswersThatAreNoBlockStopTheListing) {
    const std::vector<NoBlockCase> cases = {
        {"acknowledgement in place of a block", Answer::ack(), -5},
        {"refusal", Answer::refuse(0x0304), 0x0304},
        {"shorter than the block head", Answer::data(HexBytes("00 00 00 01")), -1},
        {"no entries and more to come", Answer::data(HexBytes("00 00 00 00 00")), -1},
    };
    LoopbackCard card;
    dirSetup(card, 2, 20, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is used up by one request, so each case starts with the card behaving
        // normally again.
        card.sim.scriptAnswer(Match::command(0xA1, 0x07), c.answer, 1);
        OfsDirBlock block{0, 0, nullptr};
        EXPECT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &block), c.result);
        EXPECT_EQ(+block.count, 2);  // the announced count stays
        EXPECT_NE(static_cast<uint8_t*>(block.table), nullptr);
        zmDual_cmd_ofs_freeDirBlock(&block);
    }
    card.sim.scriptAnswer(Match::command(0xA1, 0x06), Answer::refuse(0x0305), 1);
    // Here the count request itself is refused. Nothing has been allocated yet and the record
    // keeps the values it came with, so there is nothing to free.
    OfsDirBlock untouched{0, 0x1234, nullptr};
    EXPECT_EQ(zmDual_cmd_ofsReedDirBlock(kLoopback, card.port(), &untouched), 0x0305);
    EXPECT_EQ(+untouched.count, 0x1234);
    EXPECT_EQ(static_cast<uint8_t*>(untouched.table), nullptr);
    EXPECT_EQ(zmDual_cmd_getFileAttr(nullptr, 0, nullptr), -1);
}

// ---- deletes and queries -------------------------------------------------------

TEST(StoreCommands, DeletesRemoveTheNamedFiles) {
    LoopbackCard card;
    putFile(card, true, "P001", fileBytes(10));
    putFile(card, true, "P002", fileBytes(10));
    putFile(card, false, "C001", fileBytes(10));
    EXPECT_EQ(zmDual_cmd_ofsDeleteFormatFile(kLoopback, card.port(), 1, "P002"), 0);
    EXPECT_EQ(zmDual_cmd_confDeleteFormatFile(kLoopback, card.port(), 1, "C001"), 0);
    card.stores([](FileStores& fs) {
        EXPECT_EQ(fs.ofs.files.count("P001"), 1u);
        EXPECT_EQ(fs.ofs.files.count("P002"), 0u);
        EXPECT_EQ(fs.conf.files.count("C001"), 0u);
        EXPECT_EQ(fs.lastConfDeleteLength, 6u);
        return 0;
    });
    EXPECT_EQ(zmDual_cmd_ofsFormat(kLoopback, card.port()), 0);
    EXPECT_TRUE(card.stores([](FileStores& fs) { return fs.ofs.files.empty(); }));
}

TEST(StoreCommands, QueriesTakeTheirValuesFromTheAnswer) {
    LoopbackCard card;
    // Nearly every byte in these answers is different, so a wrong byte order or two swapped
    // outputs would show. Values are read low byte first: 01 02 03 04 gives 0x04030201.
    card.sim.setAnswer(0xA1, 0x12, Answer::data(HexBytes("01 02 03 04 05 06 07 08")));
    // One status byte and three 32-bit values, 13 bytes without padding in between.
    card.sim.setAnswer(0xA1, 0x13, Answer::data(HexBytes("09 11 12 13 14 21 22 23 24 31 32 33 34")));
    card.sim.setAnswer(0xA1, 0x04, Answer::data(HexBytes("41 42 43 44 00 00 00 00 00 00 00 00")));
    card.sim.setAnswer(0xA1, 0x0D, Answer::data(HexBytes("51 52 53 54 61 62 63 64 71 72 73 74")));
    uint32_t a = 0, b = 0, c = 0;
    uint8_t s = 0;
    ASSERT_EQ(zmDual_cmd_ofsGetMemoryVolume(kLoopback, card.port(), &a, &b), 0);
    EXPECT_EQ(a, 0x04030201u);
    EXPECT_EQ(b, 0x08070605u);
    ASSERT_EQ(zmDual_cmd_ofsGetTransStatus(kLoopback, card.port(), &s, &a, &b, &c), 0);
    EXPECT_EQ(s, 0x09);
    EXPECT_EQ(a, 0x14131211u);
    EXPECT_EQ(b, 0x24232221u);
    EXPECT_EQ(c, 0x34333231u);
    // The name is both input and output: the four characters are sent, then replaced by the four
    // in the answer. There is no terminating zero, so the string below is built with an explicit
    // length.
    char name[4] = {'P', '0', '0', '1'};
    ASSERT_EQ(zmDual_cmd_ofsStartReedFile(kLoopback, card.port(), name), 0);
    EXPECT_EQ(std::string(name, 4), "ABCD");
    EXPECT_EQ(ToHex(card.commands(0xA1, 0x04).at(0).data), "50 30 30 31");
    char confName[4] = {'C', '0', '0', '0'};
    ASSERT_EQ(zmDual_cmd_confStartReedFile(kLoopback, card.port(), confName, &a, &b), 0);
    EXPECT_EQ(std::string(confName, 4), "QRST");
    EXPECT_EQ(a, 0x64636261u);
    EXPECT_EQ(b, 0x74737271u);
    EXPECT_EQ(ToHex(card.commands(0xA1, 0x0D).at(0).data), "43 30 30 30");
}

// Treats two situations differently. A successful answer that is too short still counts as success
// and its missing bytes read as zero; a refused command returns the card's code and writes to none
// of the outputs.
TEST(StoreCommands, ShortAnswersReadAsZerosFailuresLeaveTheOutputs) {
    LoopbackCard card;
    card.sim.setAnswer(0xA1, 0x12, Answer::data(HexBytes("01 02 03 04")));
    uint32_t a = 7, b = 7, c = 7;
    uint8_t s = 7;
    ASSERT_EQ(zmDual_cmd_ofsGetMemoryVolume(kLoopback, card.port(), &a, &b), 0);
    EXPECT_EQ(a, 0x04030201u);
    // Only four of the eight bytes came, so the second value is 0 and not the 7 it held before.
    EXPECT_EQ(b, 0u);

    card.sim.setAnswer(0xA1, 0x12, Answer::refuse(3));
    card.sim.setAnswer(0xA1, 0x13, Answer::refuse(3));
    card.sim.setAnswer(0xA1, 0x04, Answer::refuse(3));
    card.sim.setAnswer(0xA1, 0x0D, Answer::refuse(3));
    // The short answer above has changed two of these, so all three get their marker value again.
    a = b = c = 7;
    EXPECT_EQ(zmDual_cmd_ofsGetMemoryVolume(kLoopback, card.port(), &a, &b), 3);
    EXPECT_EQ(zmDual_cmd_ofsGetTransStatus(kLoopback, card.port(), &s, &a, &b, &c), 3);
    char name[4] = {'P', '0', '0', '1'};
    EXPECT_EQ(zmDual_cmd_ofsStartReedFile(kLoopback, card.port(), name), 3);
    EXPECT_EQ(zmDual_cmd_confStartReedFile(kLoopback, card.port(), name, &a, &b), 3);
    // The name is also an output of the two start calls, so it too must survive their refusal.
    EXPECT_EQ(std::string(name, 4), "P001");
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 7u);
    EXPECT_EQ(c, 7u);
    EXPECT_EQ(s, 7);
}

// ---- persistence -----------------------------------------------------------------

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(StorePersistence, FilesSurviveARestartAndNamesStayInsideTheFolder) {
    const Bytes file = fileBytes(40);
    {
        // The first card lives only in this block. It is gone before the second one is built on
        // the same folder, so whatever the second one knows must have come from disk.
        cardsim::CardSim sim(Identity::gen6());
        cardsim::installCardState(sim, "stores");
        cardsim::TcpServer server(sim);
        ASSERT_TRUE(server.start());
        ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, server.port(), "P001", 1, 40, 1, file.data()), 0);
        ASSERT_EQ(zmDual_cmd_confWriteFile(kLoopback, server.port(), "K001", 1, 40, 1, file.data()), 0);
        // A name that would climb out of the folder is kept in memory only.
        ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, server.port(), "../X", 1, 40, 1, file.data()), 0);
    }
    EXPECT_TRUE(exists("stores/ofs/P001"));
    EXPECT_TRUE(exists("stores/conf/K001"));
    // From stores/ofs the name ../X leads to stores/X, and from stores itself to X. Neither place
    // may hold a file.
    EXPECT_FALSE(exists("stores/X"));
    EXPECT_FALSE(exists("X"));

    cardsim::CardSim sim(Identity::gen6());
    cardsim::installCardState(sim, "stores");
    cardsim::TcpServer server(sim);
    ASSERT_TRUE(server.start());
    std::vector<uint8_t> dest(64, 0xEE);
    ASSERT_EQ(zmDual_cmd_ofsReedFileBlock(kLoopback, server.port(), "P001", dest.data()), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dest.begin()));
    // The format reaches the saved files as well, but only those of the ofs store; the conf file
    // stays on disk.
    EXPECT_EQ(zmDual_cmd_ofsFormat(kLoopback, server.port()), 0);
    EXPECT_FALSE(exists("stores/ofs/P001"));
    EXPECT_TRUE(exists("stores/conf/K001"));
}

// A change the folder cannot take is told and counted; the card keeps the file.
TEST(StorePersistence, FailedSavesAreToldNeverSilent) {
    ASSERT_EQ(cardsim::preparePersistDir("deep/er/stores"), "");
    // A directory of this name makes the save of P002 fail while the folder as a whole is still
    // usable.
    ASSERT_EQ(::mkdir("deep/er/stores/ofs/P002", 0755), 0);  // a folder where the file goes
    cardsim::CardSim sim(Identity::gen6());
    cardsim::installCardState(sim, "deep/er/stores");
    std::vector<std::string> told;
    sim.withState([&](cardsim::CardState& s) {
        // Collects the warnings instead of printing them. It is installed before the server
        // starts, so no write can come earlier.
        s.ext<FileStores>().warn = [&](const std::string& line) { told.push_back(line); };
        return 0;
    });
    cardsim::TcpServer server(sim);
    ASSERT_TRUE(server.start());
    const Bytes file = fileBytes(40);
    ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, server.port(), "P002", 1, 40, 1, file.data()), 0);
    ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, server.port(), "../X", 1, 40, 1, file.data()), 0);
    ASSERT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, server.port(), "P003", 1, 40, 1, file.data()), 0);
    // All three writes return 0, because saving is the card's own matter and not part of its
    // answer. Two of them are told: P002 could not be written and ../X is not a name for the
    // folder. P003 is saved normally, so one failure does not stop later saves.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "ofs: could not save deep/er/stores/ofs/P002: Is a directory");
    EXPECT_NE(told[1].find("not saved"), std::string::npos) << told[1];
    EXPECT_EQ(sim.withState([](cardsim::CardState& s) { return s.ext<FileStores>().saveFailures; }), 2u);
    EXPECT_EQ(sim.withState([](cardsim::CardState& s) { return s.ext<FileStores>().ofs.files.count("P002"); }), 1u);
    EXPECT_TRUE(exists("deep/er/stores/ofs/P003"));
}

// An empty result means success; any other text is the error, with the path at which it happened.
// A call on an existing folder succeeds again.
TEST(StorePersistence, FolderIsCreatedAndChecked) {
    EXPECT_EQ(cardsim::preparePersistDir("made/here"), "");
    EXPECT_TRUE(exists("made/here/ofs"));
    EXPECT_TRUE(exists("made/here/conf"));
    // The check of the folder leaves no test file behind among the stored ones.
    EXPECT_FALSE(exists("made/here/ofs/.write-check"));
    EXPECT_EQ(cardsim::preparePersistDir("made/here"), "");  // again: already there
    // Creates an empty ordinary file to stand where a folder is needed.
    ASSERT_EQ(::close(::open("plain", O_CREAT | O_WRONLY, 0644)), 0);
    EXPECT_EQ(cardsim::preparePersistDir("plain/sub"), "plain/sub: Not a directory");
    // The name itself exists here, so the error appears one step later, at the ofs folder inside
    // it.
    EXPECT_EQ(cardsim::preparePersistDir("plain"), "plain/ofs: Not a directory");
    EXPECT_NE(cardsim::preparePersistDir(""), "");
}

// ---- configuration files --------------------------------------------------------

TEST(ConfigFiles, Generation5RecordGetsItsCrcAndTravelsAsOneHeadAndOneChunk) {
    LoopbackCard card(Identity::gen5());
    ConfigFileG5 config;
    for (int i = 0; i < 36; ++i) config.config[i] = static_cast<uint8_t>(i);
    // The CRC starts with a wrong value to show that the export computes it itself and ignores
    // what the caller left there.
    config.crc = 0xEEEE;
    ASSERT_EQ(zmDual_cmd_sendConfigFile(kLoopback, card.port(), &config), 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&config);
    // The export writes the CRC into the caller's record, behind the 36 bytes it covers.
    EXPECT_EQ(ToHex(raw + 36, 2), "EF 57");
    auto heads = card.commands(0xA1, 0x0B);
    ASSERT_EQ(heads.size(), 1u);
    // C000 is the name, 26 00 00 00 the length 38, that is 36 bytes and the CRC. The last four
    // bytes are 22 23, the end of the configuration, and EF 57. The CRC must therefore be in place
    // before the head is built.
    EXPECT_EQ(ToHex(heads[0].data), "43 30 30 30 01 26 00 00 00 01 22 23 EF 57");
    auto chunks = card.commands(0xA1, 0x0C);
    ASSERT_EQ(chunks.size(), 1u);
    // A chunk starts with the name, the last flag and a 32-bit offset. At 38 bytes the record fits
    // one chunk, so the flag is set and the offset is 0.
    Bytes expected = HexBytes("43 30 30 30 01 00 00 00 00");
    expected.insert(expected.end(), raw, raw + 38);
    EXPECT_EQ(ToHex(chunks[0].data), ToHex(expected));
    EXPECT_EQ(card.stores([](FileStores& fs) { return fs.conf.files["C000"].bytes; }), Bytes(raw, raw + 38));
}

TEST(ConfigFiles, Generation6RecordGetsItsCrc) {
    LoopbackCard card;
    ConfigFileG6 config;
    for (int i = 0; i < 92; ++i) config.config[i] = static_cast<uint8_t>(i);
    config.crc = 0;
    ASSERT_EQ(zmDual_cmd_sendConfigFile_G6(kLoopback, card.port(), &config), 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&config);
    EXPECT_EQ(ToHex(raw + 92, 2), "E2 63");
    // The larger record works the same way: 0x5E is 94, that is 92 bytes and the CRC, and 5A 5B
    // are its last two configuration bytes, 90 and 91.
    EXPECT_EQ(ToHex(card.commands(0xA1, 0x0B).at(0).data), "43 30 30 30 01 5E 00 00 00 01 5A 5B E2 63");
    // 9 bytes of chunk head and the 94 of the record.
    EXPECT_EQ(card.commands(0xA1, 0x0C).at(0).data.size(), 103u);
}

// The CRC is written only once the card has been identified. A card that reports frame version 3
// ends the call with -4 before that, so the field still holds the 0x4444 from the fill.
TEST(ConfigFiles, AFailedIdentificationLeavesTheRecordAlone) {
    Identity id = Identity::gen6();
    id.frameVersion = 3;
    LoopbackCard card(id);
    ConfigFileG6 config;
    std::memset(&config, 0x44, sizeof config);
    EXPECT_EQ(zmDual_cmd_sendConfigFile_G6(kLoopback, card.port(), &config), -4);
    EXPECT_EQ(+config.crc, 0x4444);
    EXPECT_EQ(zmDual_cmd_sendConfigFile(kLoopback, card.port(), nullptr), -1);
}

TEST(ConfigFiles, TheCardRefusesARecordWithAWrongCrc) {
    LoopbackCard card;
    // 38 bytes is the size of a generation 5 record. Its last two bytes, 10 10, stand where the
    // CRC belongs and do not match the rest. The plain file write adds no CRC of its own, so the
    // card gets the record as it is.
    Bytes record(38, 0x10);
    EXPECT_EQ(zmDual_cmd_confWriteFile(kLoopback, card.port(), "C000", 1, 38, 1, record.data()),
              cardsim::kErrConfigCrc);
}

}  // namespace
