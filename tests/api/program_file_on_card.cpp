// Program files written with zmDual_cmd_ofsWriteFile to a simulated card over
// loopback TCP: the card checks their CRC-32, refuses a wrong one with 0x010A
// and reads a good one into its ProgramView, optionally drawing it as PNGs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "cardsim/Codec.h"
#include "cardsim/PngWriter.h"
#include "cardsim/ProgramFiles.h"
#include "zm_sdk_dual_server.h"

using cardsim::Bytes;
using cardsim::Identity;
using cardsim::ProgramView;

namespace {

// Header for program 1, no periods, frame, background 0, one 8 x 2 picture
// area with a red row and a black row (colour 1), CRC-32.
const Bytes kFile62 = HexBytes(
    "00 01 00*17 00 00 00 01 1F 00 00 00 "
    "00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF "
    "42 AB 65 CC");

cardsim::ScreenFormat singleColour() {
    cardsim::ScreenFormat f;
    f.colourMode = 1;
    f.pixelMode = 0;
    f.dualPixel = 1;
    return f;
}

int write(LoopbackCard& card, const char* name, int type, const Bytes& file) {
    return zmDual_cmd_ofsWriteFile(kLoopback, card.port(), name, type, static_cast<int>(file.size()), 1, file.data());
}

bool stored(LoopbackCard& card, const std::string& name) {
    return card.stores([&](cardsim::FileStores& fs) { return fs.ofs.files.count(name) != 0; });
}

TEST(ProgramFileOnCard, AGoodFileIsStoredAndRead) {
    LoopbackCard card(Identity::gen5());
    ASSERT_TRUE(card.started);
    cardsim::setProgramScreen(card.sim, singleColour());
    ASSERT_EQ(write(card, "P001", 0, kFile62), 0);
    EXPECT_TRUE(stored(card, "P001"));
    const auto v = cardsim::programView(card.sim, "P001");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << (v->errors.empty() ? "" : v->errors[0]);
    EXPECT_EQ(v->generation, 5);
    EXPECT_EQ(v->bytes, kFile62);
    ASSERT_EQ(v->areas.size(), 1u);
    ASSERT_EQ(v->areas[0].pages.size(), 1u);
    ASSERT_TRUE(v->areas[0].pages[0].image);
    EXPECT_EQ(v->areas[0].pages[0].image->at(0, 0)[0], 255);
    EXPECT_EQ(v->areas[0].pages[0].image->at(0, 1)[0], 0);
    EXPECT_EQ(cardsim::programNames(card.sim), std::vector<std::string>{"P001"});
}

TEST(ProgramFileOnCard, AWrongCrcRefusesTheLastChunkAndStoresNothing) {
    Bytes bad = kFile62;
    bad[58] ^= 0x80;  // a page byte: the CRC no longer fits
    for (const Identity& id : {Identity::gen5(), Identity::gen6()}) {
        SCOPED_TRACE(id.typeWord);
        LoopbackCard card(id);
        ASSERT_TRUE(card.started);
        ASSERT_EQ(zmDual_set_packetLen(20), 0);
        EXPECT_EQ(write(card, "P001", 0, bad), 0x010A);
        EXPECT_EQ(write(card, "P001", 0, bad), 266);
        ASSERT_EQ(zmDual_set_packetLen(900), 0);
        EXPECT_FALSE(stored(card, "P001"));
        EXPECT_FALSE(cardsim::programView(card.sim, "P001"));
        // The chunks before the last were taken; only the last is refused.
        const auto chunks = chunksOf(card, 0x03);
        ASSERT_EQ(chunks.size(), 8u);
        EXPECT_EQ(std::get<2>(chunks[3]), 1);
        // Files of other types carry no CRC of their own.
        EXPECT_EQ(write(card, "X001", 1, bad), 0);
        EXPECT_TRUE(stored(card, "X001"));
        EXPECT_FALSE(cardsim::programView(card.sim, "X001"));
    }
}

TEST(ProgramFileOnCard, GenerationSixReadsTheProgramWithItsDataFile) {
    LoopbackCard card(Identity::gen6());
    ASSERT_TRUE(card.started);
    auto withCrc = [](Bytes file) {
        const uint32_t crc = cardsim::crc32IsoHdlc(file);
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(crc >> (8 * i)));
        return file;
    };
    // The empty program 1 and its data file.
    ASSERT_EQ(write(card, "P001", 0, withCrc(HexBytes("00 01 00*27 00 00 00 00"))), 0);
    auto v = cardsim::programView(card.sim, "P001");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->generation, 6);
    EXPECT_TRUE(v->crcOk);
    EXPECT_FALSE(v->ok());  // not yet: its data file is missing
    ASSERT_EQ(write(card, "D001", 9, withCrc(HexBytes("09 44 30 30 31 00*8"))), 0);
    v = cardsim::programView(card.sim, "P001");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->ok()) << v->errors[0];
    EXPECT_TRUE(v->dataCrcOk);
    EXPECT_TRUE(v->areas.empty());
}

TEST(ProgramFileOnCard, ShowWritesThePagesAsPngs) {
    LoopbackCard card(Identity::gen5());
    ASSERT_TRUE(card.started);
    cardsim::setProgramScreen(card.sim, singleColour());
    cardsim::setShowDir(card.sim, "show");
    ASSERT_EQ(write(card, "P001", 0, kFile62), 0);
    const auto v = cardsim::programView(card.sim, "P001");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->shown, (std::vector<std::string>{"show/P001/area0-page0.png", "show/P001/screen.png"}));
    for (const auto& path : v->shown) {
        auto img = cardsim::readPng(path);
        ASSERT_TRUE(img) << path;
        ASSERT_EQ(img->width, 8);
        ASSERT_EQ(img->height, 2);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(img->at(x, 0)[0], 255);
            EXPECT_EQ(img->at(x, 1)[0], 0);
            EXPECT_EQ(img->at(x, 1)[3], 255);
        }
    }
    // A name that is not a plain file name is stored but never becomes a path.
    ASSERT_EQ(write(card, "../X", 0, kFile62), 0);
    const auto odd = cardsim::programView(card.sim, "../X");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->shown.empty());
}

}  // namespace
