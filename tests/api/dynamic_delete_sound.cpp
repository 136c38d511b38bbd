// Deleting dynamic areas and independent sound, end to end against the
// simulated card over loopback TCP and a pseudo-terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "PtyCard.h"
#include "cardsim/DynamicAreas.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::DynamicAreas;
using cardsim::Identity;

// A failed stat counts as absent, whatever the reason for the failure.
bool Exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// Copies the ids out of the card's state, so that the caller compares a snapshot. It takes the
// base type because both the TCP and the serial card are passed to it.
std::vector<uint8_t> AreaIds(StatefulSimCard& card) {
    return card.sim.withState([](cardsim::CardState& s) {
        std::vector<uint8_t> ids;
        for (auto& kv : s.ext<DynamicAreas>().areas) ids.push_back(kv.first);
        return ids;
    });
}

// Puts bare areas straight into the card's state. No command is sent, so the counts of commands
// and connections checked later hold only what the exports did. An id that is already there is
// overwritten.
void PlantAreas(StatefulSimCard& card, std::initializer_list<uint8_t> ids) {
    card.sim.withState([&](cardsim::CardState& s) {
        for (uint8_t id : ids) {
            cardsim::DynamicArea a;
            a.id = id;
            s.ext<DynamicAreas>().areas[id] = a;
        }
        return 0;
    });
}

// The length is taken as given and not measured from the text, so a test can pair a null text with
// length 3, or a real text with length 0. The text is not copied: the string behind it must
// outlive the call.
SoundIndependInfo Sound(uint8_t item, const char* text, uint32_t length) {
    SoundIndependInfo info;
    std::memset(&info, 0, sizeof info);
    info.item = item;
    info.sound.enable = 0;  // not read
    // The sixteen settings run from 0x30 to 0x3F, all different, so that a lost or swapped byte
    // shows in the frame.
    for (int i = 0; i < 16; ++i) info.sound.settings[i] = static_cast<uint8_t>(0x30 + i);
    info.sound.textLength = length;
    info.sound.text = text;
    return info;
}

}  // namespace

// Compares the complete frame with bytes written by hand, so a mistake that sender and simulated
// card share would still show. The length field 07 00 00 00 counts the command alone: 01 A7 01 00
// 00 01 07.
TEST(DynamicDelete, Generation5WireFrameByHand) {
    ::unlink("testDemoLog");
    LoopbackCard card(Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    EXPECT_EQ(zmDual_dynamicArea_DelArea_5G(kLoopback, card.port(), 7), 0);
    auto sent = card.commands(0xA7, 0x01);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ToHex(sent[0].wire),
              ToHex(HexBytes("A5*8 FE FF 00 80 F0 00 51 00 00 00 00 00 07 00 00 00 01 A7 01 00 00 01 07 E8 1C 5A")));
    EXPECT_EQ(sent[0].wire.size(), 34u);
    EXPECT_EQ(card.server.accepted(), 1u);
    EXPECT_FALSE(Exists("testDemoLog"));  // deletes log nothing

    LoopbackCard g6(Identity::forType(0x0062));
    ASSERT_TRUE(g6.started);
    // The id 0xFF asks for all areas. It takes the place of the count byte and no id follows, so
    // the command is six bytes long instead of seven and the length field reads 06.
    EXPECT_EQ(zmDual_dynamicArea_DelArea_6G(kLoopback, g6.port(), 0xFF), 0);
    auto all = g6.commands(0xA7, 0x01);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(ToHex(all[0].wire), ToHex(HexBytes("A5*8 FE FF 00 80 F0 00 62 00 00 00 00 00 06 00 00 00 "
                                                 "01 A7 01 00 00 FF AD C8 5A")));
}

TEST(DynamicDelete, ListsAndDeleteAllOnEachFamily) {
    // Puts the list delete and the single delete of one generation behind the same signatures, so
    // that one test body runs for both.
    struct Family {
        uint16_t type;
        std::function<int(int, int, const uint8_t*)> dels;
        std::function<int(int, uint8_t)> del;
    };
    const std::vector<Family> families = {
        {0x0051, [](int p, int n, const uint8_t* ids) { return zmDual_dynamicArea_DelAreaS_5G(kLoopback, p, n, ids); },
         [](int p, uint8_t id) { return zmDual_dynamicArea_DelArea_5G(kLoopback, p, id); }},
        {0x0062, [](int p, int n, const uint8_t* ids) { return zmDual_dynamicArea_DelAreas_6G(kLoopback, p, n, ids); },
         [](int p, uint8_t id) { return zmDual_dynamicArea_DelArea_6G(kLoopback, p, id); }},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.type);
        LoopbackCard card(Identity::forType(f.type));
        ASSERT_TRUE(card.started);
        PlantAreas(card, {1, 2, 3});
        const uint8_t ids[] = {1, 3};
        EXPECT_EQ(f.dels(card.port(), 2, ids), 0);
        EXPECT_EQ(AreaIds(card), (std::vector<uint8_t>{2}));
        // The count byte 02 comes first, then the two ids in the order the caller gave them.
        EXPECT_EQ(ToHex(card.commands(0xA7, 0x01).back().command), "01 A7 01 00 00 02 01 03");
        EXPECT_EQ(f.del(card.port(), 0xFF), 0);
        EXPECT_TRUE(AreaIds(card).empty());
        // Each of the two calls opened its own connection. Planting the areas needed none.
        EXPECT_EQ(card.server.accepted(), 2u);

        // A refusal code comes back as a signed 16-bit number: 0x8001 is 32769, and 32769 - 65536
        // gives -32767. Codes with the top bit set are therefore negative for the caller.
        card.sim.setAnswer(0xA7, 0x01, cardsim::Answer::refuse(0x8001));
        EXPECT_EQ(f.del(card.port(), 1), -32767);
        // This replaces the refusal set above. Data under a group and code that do not belong to
        // the delete command is not taken for an acknowledgement and gives -6.
        card.sim.setAnswer(0xA7, 0x01, cardsim::Answer::data({1}).withGroupCode(0xA7, 0x80));
        EXPECT_EQ(f.del(card.port(), 1), -6);
    }
}

// A card waits on both the TCP and the serial side with arguments that would otherwise work, so a
// call that got past its checks would be seen there.
TEST(DynamicDelete, RefusalsReachNoCard) {
    LoopbackCard card(Identity::forType(0x0062));
    PtyCard pty(Identity::forType(0x0062));
    ASSERT_TRUE(card.started);
    ASSERT_TRUE(pty.started);
    const uint8_t ids[] = {1, 2};
    const int p = card.port();
    const char* s = pty.path();
    // Each row spoils one argument. The rows with counts of 128, 254 and 300 pass an array of only
    // two ids, so the count has to be refused before any id is read. Cut to the one count byte of
    // the command, 300 would become 44 and look valid.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"6G NULL address", [] { return zmDual_dynamicArea_DelArea_6G(nullptr, 5005, 1); }},
        {"6G port 1023", [] { return zmDual_dynamicArea_DelArea_6G(kLoopback, 1023, 1); }},
        {"6G negative port", [] { return zmDual_dynamicArea_DelAreas_6G(kLoopback, -1, 1, (const uint8_t*)"x"); }},
        {"6G NULL ids", [p] { return zmDual_dynamicArea_DelAreas_6G(kLoopback, p, 1, nullptr); }},
        {"6G count 128", [p, &ids] { return zmDual_dynamicArea_DelAreas_6G(kLoopback, p, 128, ids); }},
        {"5G NULL address", [] { return zmDual_dynamicArea_DelArea_5G(nullptr, 5005, 1); }},
        {"5G NULL ids", [p] { return zmDual_dynamicArea_DelAreaS_5G(kLoopback, p, 1, nullptr); }},
        {"5G count 300", [p, &ids] { return zmDual_dynamicArea_DelAreaS_5G(kLoopback, p, 300, ids); }},
        {"5G count -1", [p, &ids] { return zmDual_dynamicArea_DelAreaS_5G(kLoopback, p, -1, ids); }},
        {"serial NULL name", [] { return zmDual_dynamicArea_DelArea_G5_Serial(nullptr, 2, 1); }},
        {"serial index 3", [s] { return zmDual_dynamicArea_DelArea_6G_Serial(s, 3, 1); }},
        {"serial index 259", [s] { return zmDual_dynamicArea_DelArea_G5_Serial(s, 259, 1); }},
        {"serial NULL ids", [s] { return zmDual_dynamicArea_DelAreas_6G_Serial(s, 2, 1, nullptr); }},
        {"serial count 254", [s, &ids] { return zmDual_dynamicArea_DelAreaS_G5_Serial(s, 2, 254, ids); }},
    };
    for (auto& c : calls) EXPECT_EQ(c.second(), -1) << c.first;
    // A failed connection also returns -1, so the result alone does not prove a refusal. Zero
    // accepted connections and zero serial commands show that the calls stopped earlier.
    EXPECT_EQ(card.server.accepted(), 0u);
    EXPECT_EQ(pty.count(), 0u);
}

TEST(DynamicDelete, GenerationFiveTcpTakesAnyPort) {
    // Nothing listens on port 80 of loopback here: the call tries and fails.
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_dynamicArea_DelArea_5G(kLoopback, 80, 1), -1);
    testing::internal::GetCapturedStdout();
    // This card is put together by hand to fix its port at 1024, the lowest that the generation 6
    // and sound calls accept; 1023 is refused in the tests of refusals.
    cardsim::CardSim sim(Identity::forType(0x0062));
    cardsim::installDynamicAreas(sim);
    cardsim::TcpServer::Options o;
    o.port = 1024;
    cardsim::TcpServer server(sim, o);
    // Another process may hold port 1024. That says nothing about the exports, so the rest is
    // skipped and does not fail.
    if (!server.start()) GTEST_SKIP() << "port 1024 in use";
    EXPECT_EQ(zmDual_dynamicArea_DelArea_6G(kLoopback, 1024, 1), 0);
    SoundIndependInfo info = Sound(0, "abc", 3);
    EXPECT_EQ(zmDual_dynamicArea_InsertSoundIndepend(kLoopback, 1024, &info, 1, 2), 0);
    EXPECT_EQ(server.accepted(), 2u);
}

TEST(DynamicDelete, SerialSpeedsAndAFileThatIsNoPort) {
    PtyCard card(Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    PlantAreas(card, {4, 5});
    // The index 257 is accepted and sets the line to 9600 baud, while 259 is refused in the test
    // of refusals. The speed is read back from the pseudo-terminal after the call has returned.
    EXPECT_EQ(zmDual_dynamicArea_DelArea_G5_Serial(card.path(), 257, 4), 0);
    termios t{};
    ASSERT_TRUE(card.pty.lineSettings(t));
    EXPECT_EQ(cfgetospeed(&t), B9600);
    // ids that a cooked line would eat arrive whole
    const uint8_t ids[] = {0x0A, 0x0D, 0x11, 0x13, 0x03};
    // 0x0A and 0x0D are line feed and carriage return, 0x11 and 0x13 are the flow control
    // characters and 0x03 is the interrupt character. They arrive unchanged only if the export
    // switches the line to raw mode.
    EXPECT_EQ(zmDual_dynamicArea_DelAreaS_G5_Serial(card.path(), kFastBaud, 5, ids), 0);
    EXPECT_EQ(ToHex(card.commands(0xA7, 0x01).back().command), "01 A7 01 00 00 05 0A 0D 11 13 03");
    // Area 4 went with the first call. None of the five listed ids exists on the card, which is no
    // error, so area 5 stays.
    EXPECT_EQ(AreaIds(card), (std::vector<uint8_t>{5}));
    EXPECT_EQ(card.commands(0xA7, 0x01).size(), 2u);

    PtyCard g6(Identity::forType(0x0062));
    ASSERT_TRUE(g6.started);
    PlantAreas(g6, {1, 2, 3});
    const uint8_t two[] = {1, 2};
    EXPECT_EQ(zmDual_dynamicArea_DelAreas_6G_Serial(g6.path(), kFastBaud, 2, two), 0);
    EXPECT_EQ(AreaIds(g6), (std::vector<uint8_t>{3}));
    EXPECT_EQ(zmDual_dynamicArea_DelArea_6G_Serial(g6.path(), kFastBaud, 0xFF), 0);
    EXPECT_TRUE(AreaIds(g6).empty());

    { std::ofstream("not-a-port"); }
    // An ordinary file can be opened but has no line settings. The size of zero checked below
    // shows that the export gave up before writing any frame into it.
    EXPECT_EQ(zmDual_dynamicArea_DelArea_6G_Serial("not-a-port", kFastBaud, 0xFF), -1);
    struct stat st {};
    ASSERT_EQ(::stat("not-a-port", &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

// The insert is compared byte by byte, the update through what the card decoded from it. Both run
// on one card, so the state left by the insert is still there when the update is checked.
TEST(DynamicSound, InsertAndUpdateDecodedByTheCard) {
    LoopbackCard card(Identity::forType(0x0062));
    ASSERT_TRUE(card.started);
    SoundIndependInfo one = Sound(9, "abc", 3);
    EXPECT_EQ(zmDual_dynamicArea_InsertSoundIndepend(kLoopback, card.port(), &one, 1, 2), 0);
    auto sent = card.commands(0xA7, 0x07);
    ASSERT_EQ(sent.size(), 1u);
    // The last two arguments, 1 and 2, travel in reverse order as 02 01. The length 0x17 is 23: 16
    // settings, 4 bytes of text length and 3 of text. The item number 9 is not part of an insert.
    EXPECT_EQ(ToHex(sent[0].command),
              ToHex(HexBytes("01 A7 07 00 00 02 01 00 00 00 17 00 00 00 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D "
                             "3E 3F 03 00 00 00 61 62 63")));
    SoundIndependInfo two[2] = {Sound(0xA1, "abc", 3), Sound(0xB2, "hello", 5)};
    EXPECT_EQ(zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, card.port(), two, 2, 5), 0);
    EXPECT_EQ(card.commands(0xA7, 0x02).back().command.size(), 65u);
    card.sim.withState([](cardsim::CardState& s) {
        auto& dyn = s.ext<DynamicAreas>();
        EXPECT_EQ(dyn.updateValue, 5);
        // These two values still come from the insert; the update leaves them alone.
        EXPECT_EQ(dyn.insertFirst, 2);
        EXPECT_EQ(dyn.insertSecond, 1);
        // Two sounds, the first with item 0xA1, mean that the update replaced the inserted sound.
        // Inserts add up instead, as the test with the long texts shows.
        EXPECT_EQ(dyn.sounds.size(), 2u);
        // EXPECT does not stop the test, and ASSERT cannot be used in a lambda that returns a
        // value. This check keeps the indexing below off a list that is too short.
        if (dyn.sounds.size() == 2u) {
            EXPECT_EQ(dyn.sounds[0].item, 0xA1);
            EXPECT_EQ(std::string(dyn.sounds[1].text.begin(), dyn.sounds[1].text.end()), "hello");
        }
        return 0;
    });
    EXPECT_EQ(card.server.accepted(), 2u);
}

// The length field covers the text and 20 bytes before it, so 65515 + 20 = 65535 still fits 16
// bits, and one more character would not. The whole command is 34 + 65515 = 65549 bytes.
TEST(DynamicSound, LongestTextAndLargePayloads) {
    LoopbackCard card(Identity::forType(0x0062));
    ASSERT_TRUE(card.started);
    const std::string longest(65515, 'x');
    SoundIndependInfo info = Sound(0, longest.data(), 65515);
    EXPECT_EQ(zmDual_dynamicArea_InsertSoundIndepend(kLoopback, card.port(), &info, 0, 0), 0);
    auto sent = card.commands(0xA7, 0x07);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command.size(), 65549u);
    EXPECT_EQ(ToHex(sent[0].command.data() + 10, 4), "FF FF 00 00");
    const std::string forty(40000, 'y');
    // The length 40000 is above 32767, so it would turn negative in a signed 16-bit number.
    info = Sound(0, forty.data(), 40000);
    EXPECT_EQ(zmDual_dynamicArea_InsertSoundIndepend(kLoopback, card.port(), &info, 0, 0), 0);
    card.sim.withState([](cardsim::CardState& s) {
        auto& dyn = s.ext<DynamicAreas>();
        EXPECT_EQ(dyn.sounds.size(), 2u);
        if (dyn.sounds.size() == 2u) {
            EXPECT_EQ(dyn.sounds[1].text.size(), 40000u);
        }
        return 0;
    });
}

TEST(DynamicSound, RefusalsReachNoCard) {
    LoopbackCard card(Identity::forType(0x0062));
    ASSERT_TRUE(card.started);
    const int p = card.port();
    const std::string tooLong(65516, 'x');
    SoundIndependInfo ok = Sound(0, "abc", 3);
    SoundIndependInfo noText = Sound(0, nullptr, 3);
    SoundIndependInfo empty = Sound(0, "abc", 0);
    SoundIndependInfo big = Sound(0, tooLong.data(), 65516);
    // The 256 items really exist, so this row can fail only on the count and not on memory past
    // the end.
    std::vector<SoundIndependInfo> many(256, ok);
    // The spoiled item comes second in both pairs, so a check of the first item alone would let
    // them through.
    SoundIndependInfo pair[2] = {ok, noText};
    SoundIndependInfo bigPair[2] = {ok, big};
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"insert NULL address", [&] { return zmDual_dynamicArea_InsertSoundIndepend(nullptr, p, &ok, 0, 0); }},
        {"insert port 1023", [&] { return zmDual_dynamicArea_InsertSoundIndepend(kLoopback, 1023, &ok, 0, 0); }},
        {"insert NULL info", [&] { return zmDual_dynamicArea_InsertSoundIndepend(kLoopback, p, nullptr, 0, 0); }},
        {"insert NULL text", [&] { return zmDual_dynamicArea_InsertSoundIndepend(kLoopback, p, &noText, 0, 0); }},
        {"insert T 0", [&] { return zmDual_dynamicArea_InsertSoundIndepend(kLoopback, p, &empty, 0, 0); }},
        {"insert T 65516", [&] { return zmDual_dynamicArea_InsertSoundIndepend(kLoopback, p, &big, 0, 0); }},
        {"update NULL address", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(nullptr, p, &ok, 1, 0); }},
        {"update port 1023", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, 1023, &ok, 1, 0); }},
        {"update NULL infos", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, nullptr, 1, 0); }},
        {"update count 0", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, &ok, 0, 0); }},
        {"update count 65536", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, &ok, 65536, 0); }},
        {"update count 256", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, many.data(), 256, 0); }},
        {"update NULL text", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, pair, 2, 0); }},
        {"update T 65516", [&] { return zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, bigPair, 2, 0); }},
    };
    for (auto& c : calls) EXPECT_EQ(c.second(), -1) << c.first;
    EXPECT_EQ(card.server.accepted(), 0u);
    // An update item without text but with T 0 is fine.
    SoundIndependInfo silent = Sound(0, nullptr, 0);
    // This is where update and insert differ: an insert with length 0 is refused even when it has
    // a text.
    EXPECT_EQ(zmDual_dynamicArea_UpdateSoundIndepend(kLoopback, p, &silent, 1, 0), 0);
}
