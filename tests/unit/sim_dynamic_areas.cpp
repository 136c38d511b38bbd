// The simulator's dynamic-area checks: each malformed payload is refused with
// its own code and changes nothing; good ones are stored and deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexBytes.h"
#include "cardsim/Codec.h"
#include "cardsim/CardSim.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/PngWriter.h"

namespace {

using cardsim::Bytes;

// A valid generation-5 record: 8 x 1 area at x 0 (colour mode 2, pixel mode 0:
// 2 planes x 8 pixels = 2 bytes a page), one page, no program list.
Bytes GoodRecord() {
    return cardsim::fromHex(
        "01 A7 00 00 00 2B 00 00 00 07 00 05 00 01 00 00 00 00 00 00 00 10 00 00 00 00 08 00 01 00 00 01 00 "
        "0F 00 00 00 00 00 00 00 00 00 00 08 00 00 00 00 00 AA 55");
}

struct Card {
    cardsim::CardSim sim{cardsim::Identity::forType(0x0051)};
    Card() { cardsim::installDynamicAreas(sim); }
    // The acknowledgement's code (0 accepted), read back from the recorded answer.
    int send(const Bytes& payload) {
        std::string note;
        sim.handle(cardsim::encodeBulkRequest(0xFFFE, 0x0051, payload));
        const auto reqs = sim.requests();
        const Bytes body = cardsim::unescapeFrame(reqs.back().answer);
        // 27-byte header, then 01 A0 code u16 len u16 status
        if (body.size() < 34 || body[28] != 0xA0) return -1;
        return body[29] == 0 ? 0 : cardsim::get16(body, 32);
    }
    size_t areas() {
        return sim.withState([](cardsim::CardState& s) { return s.ext<cardsim::DynamicAreas>().areas.size(); });
    }
};

}  // namespace

TEST(SimDynamicAreas, EachFaultHasItsCode) {
    struct Case {
        const char* what;
        size_t offset;
        int delta;  // added to the byte at offset
        uint16_t code;
    };
    const std::vector<Case> cases = {
        {"lead byte", 0, 1, cardsim::kDynErrHead},
        {"DataLen", 5, 1, cardsim::kDynErrDataLen},
        {"reserved", 17, 1, cardsim::kDynErrReserved},
        {"kind", 21, 1, cardsim::kDynErrKind},
        {"frame flag", 30, 1, cardsim::kDynErrReserved},
        {"page length", 33, 1, cardsim::kDynErrPageHeader},
        {"parameter byte 0", 37, 1, cardsim::kDynErrPageHeader},
        {"parameter byte 12", 49, 1, cardsim::kDynErrPageHeader},
        {"page width", 44, 1, cardsim::kDynErrPageWidth},
        {"area width", 26, 8, cardsim::kDynErrPixels},
        {"area height 0", 28, -1, cardsim::kDynErrGeometry},
    };
    Card card;
    EXPECT_EQ(card.send(GoodRecord()), 0);
    EXPECT_EQ(card.areas(), 1u);
    for (const Case& c : cases) {
        Bytes p = GoodRecord();
        p[9] = 0x55;  // a new id: a refusal must not store it
        p[c.offset] = static_cast<uint8_t>(p[c.offset] + c.delta);
        EXPECT_EQ(card.send(p), c.code) << c.what;
    }
    Bytes longer = GoodRecord();
    longer.push_back(0);
    longer[5] += 1;
    EXPECT_EQ(card.send(longer), cardsim::kDynErrLeftOver);
    EXPECT_EQ(card.areas(), 1u);  // nothing refused was stored

    // Ids with NoProgramList set: the count is there, the ids would shift everything.
    Bytes ids = GoodRecord();
    ids[14] = 1;
    ids.insert(ids.begin() + 16, {0x09, 0x00});
    ids[5] += 2;
    EXPECT_EQ(card.send(ids), cardsim::kDynErrProgramIds);
    ids[13] = 0;  // NoProgramList 0: the id is expected
    EXPECT_EQ(card.send(ids), 0);
}

TEST(SimDynamicAreas, DeletesAndSoundChecks) {
    Card card;
    EXPECT_EQ(card.send(GoodRecord()), 0);
    EXPECT_EQ(card.send(cardsim::fromHex("01 A7 01 00 00 02 07")), cardsim::kDynErrDeleteCount);
    EXPECT_EQ(card.send(cardsim::fromHex("01 A7 01 00 00 80")), cardsim::kDynErrDeleteCount);
    EXPECT_EQ(card.send(cardsim::fromHex("01 A7 01 00 00 FF 07")), cardsim::kDynErrDeleteCount);
    EXPECT_EQ(card.areas(), 1u);
    EXPECT_EQ(card.send(cardsim::fromHex("01 A7 01 00 00 01 07")), 0);
    EXPECT_EQ(card.areas(), 0u);

    const char* settings = "00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00";
    EXPECT_EQ(card.send(cardsim::fromHex(std::string("01 A7 07 00 00 02 01 00 00 00 17 00 00 00 ") + settings +
                                         " 03 00 00 00 61 62 63")),
              0);
    EXPECT_EQ(card.send(cardsim::fromHex(std::string("01 A7 07 00 00 02 01 00 00 00 16 00 00 00 ") + settings +
                                         " 03 00 00 00 61 62 63")),
              cardsim::kDynErrSoundLength);
    EXPECT_EQ(card.send(cardsim::fromHex(std::string("01 A7 02 00 00 05 02 01 17 00 00 00 ") + settings +
                                         " 03 00 00 00 61 62 63")),
              cardsim::kDynErrSoundCount);
    EXPECT_EQ(card.send(cardsim::fromHex(std::string("01 A7 02 00 00 05 01 01 17 00 00 00 ") + settings +
                                         " 03 00 00 00 61 62 63 00")),
              cardsim::kDynErrSoundLength);
    card.sim.withState([](cardsim::CardState& s) {
        EXPECT_EQ(s.ext<cardsim::DynamicAreas>().sounds.size(), 1u);
        return 0;
    });
}

TEST(SimDynamicAreas, RefusalIsNamedInTheLogLine) {
    Card card;
    std::vector<std::string> lines;
    card.sim.setLogger([&](const std::string& l) { lines.push_back(l); });
    card.send(cardsim::fromHex("01 A7 01 00 00 80"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("bad delete count: count 128"), std::string::npos) << lines[0];
}

TEST(SimDynamicAreas, ShowDirectoryFollowsTheCard) {
    Card card;
    card.sim.withState([](cardsim::CardState& s) {
        s.ext<cardsim::DynamicAreas>().showDir = "shown";
        return 0;
    });
    ASSERT_EQ(card.send(GoodRecord()), 0);
    const auto img = cardsim::readPng("shown/dyn-7-0.png");
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 8);
    EXPECT_EQ(img->height, 1);
    // Plane bytes AA (red) and 55 (green): pixels alternate red and green.
    EXPECT_EQ(img->at(0, 0)[0], 255);
    EXPECT_EQ(img->at(0, 0)[1], 0);
    EXPECT_EQ(img->at(1, 0)[0], 0);
    EXPECT_EQ(img->at(1, 0)[1], 255);
    ASSERT_EQ(card.send(cardsim::fromHex("01 A7 01 00 00 FF")), 0);
    EXPECT_FALSE(cardsim::readPng("shown/dyn-7-0.png").has_value());
}
