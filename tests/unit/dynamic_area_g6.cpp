// Generation-6 dynamic-area records and the area list, against vectors worked
// out by hand; random lists decoded by the simulated card.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "cardsim/DynamicAreas.h"
#include "dynamic/DynamicAreaG6.h"
#include "dynamic/DynamicAreaListG6.h"

namespace {

ByteBlock Page(size_t n, uint8_t fill) { return ByteBlock(std::vector<uint8_t>(n, fill)); }

std::string Hex(const ByteBlock& b) { return ToHex(b.m_data); }

PageParamsG6 Params(uint8_t effect, uint16_t width) {
    PageParamsG6 p{};
    p.effect = effect;
    p.pageWidth = width;
    return p;
}

const AreaHeader k64x32{16, 0, 0, 64, 32};

DynamicAreaInfo Info(uint8_t effect) {
    DynamicAreaInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = 1;
    info.effect = effect;
    info.display2 = 0x11;
    info.display3 = 0x12;
    info.displayWord = 0x1413;
    info.display6 = 0x15;
    return info;
}

const DynamicFrameInfoG6 kNoFrame{0, {1, 1, 0, 1, 0}, 0, nullptr};

// Page headers of a record: (width, offset, length) from record offset `at`.
struct Hdr {
    uint16_t width;
    uint32_t offset, length;
    bool operator==(const Hdr& o) const { return width == o.width && offset == o.offset && length == o.length; }
};
std::vector<Hdr> Headers(const std::vector<uint8_t>& rec, size_t at, size_t count) {
    std::vector<Hdr> out;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* h = rec.data() + at + 30 * k;
        Hdr x;
        x.width = static_cast<uint16_t>(h[11] | h[12] << 8);
        std::memcpy(&x.offset, h + 22, 4);
        std::memcpy(&x.length, h + 26, 4);
        out.push_back(x);
    }
    return out;
}

}  // namespace

TEST(DynamicAreaG6Record, NewObjectIsThirtySevenBytes) {
    DynamicAreaG6 a;
    a.m_cAreaId = 3;
    EXPECT_EQ(a.GetHeadSize(), 37u);
    EXPECT_EQ(a.m_nDataLen, 33u);
    EXPECT_EQ(Hex(a.GetData()),
              "21 00 00 00 03 00 05 00 01 00 00 01 00 00 00 00 10 00 00 00 00 40 00 20 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00");
}

TEST(DynamicAreaG6Record, ProgramListFrameAndSound) {
    const uint16_t ids[] = {7, 9};
    const uint8_t pixels[] = {0xAA, 0xBB, 0xCC, 0xDD};
    const DynamicFrameInfoG6 frame{1, {1, 2, 3, 4, 5}, 0x77, "f.png"};
    AreaSoundInfo sound;
    std::memset(&sound, 0, sizeof sound);
    sound.enable = 1;
    sound.settings[12] = 3;
    sound.textLength = 3;
    sound.text = "abc";
    DynamicInfosArgsG6 args;
    args.areaId = 3;
    args.noProgramList = 0;
    args.programCount = 2;
    args.programIds = ids;
    args.frame = &frame;
    args.framePixels = pixels;
    args.framePixelLen = 4;
    args.sound = &sound;
    DynamicAreaG6 a;
    ByteBlock rec;
    ASSERT_TRUE(a.SetInfos(rec, args, {}, {}));
    EXPECT_EQ(Hex(rec),
              "4D 00 00 00 03 00 05 00 00 02 00 07 00 09 00 01 00 00 00 00 10 00 00 00 00 40 00 20 00 01 01 02 "
              "03 04 05 00 00 00 00 00 00 00 00 AA BB CC DD 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 03 "
              "00 00 00 03 00 00 00 61 62 63 00 00 00 00 00 00 00");
}

TEST(DynamicAreaG6Record, FlagsThatSendNothingMore) {
    // NoProgramList 1 with a count: the count only; frame type 2: the byte only;
    // sound enable 2: no sound.
    const uint16_t ids[] = {7, 9};
    const DynamicFrameInfoG6 frame{2, {1, 2, 3, 4, 5}, 0, "f.png"};
    AreaSoundInfo sound;
    std::memset(&sound, 0, sizeof sound);
    sound.enable = 2;
    DynamicInfosArgsG6 args;
    args.programCount = 2;
    args.programIds = ids;
    args.frame = &frame;
    args.sound = &sound;
    DynamicAreaG6 a;
    ByteBlock rec;
    ASSERT_TRUE(a.SetInfos(rec, args, {}, {}));
    EXPECT_EQ(Hex(rec),
              "21 00 00 00 00 00 05 00 01 02 00 01 00 00 00 00 10 00 00 00 00 40 00 20 00 02 00 00 00 00 00 00 "
              "00 00 00 00 00");
    EXPECT_TRUE(a.m_programIds.empty());  // ids not sent are not read
}

TEST(DynamicAreaG6Record, SizesAndTheHeadAsPrefix) {
    DynamicAreaG6 a;
    const ByteBlock page = Page(100, 0x5A);
    ASSERT_TRUE(a.AppendPage(Params(0, 64), 0, page.data(), 100));
    EXPECT_EQ(a.GetSize(), 167u);
    EXPECT_EQ(a.m_nDataLen, 63u);
    EXPECT_EQ(a.GetHeadSize(), 67u);
    const ByteBlock full = a.GetData(), head = a.GetHeadData(), pages = a.GetPageData();
    ASSERT_EQ(full.m_nDataLen, 167u);
    EXPECT_EQ(std::vector<uint8_t>(full.m_data.begin(), full.m_data.begin() + 67), head.m_data);
    EXPECT_EQ(std::vector<uint8_t>(full.m_data.begin() + 67, full.m_data.end()), pages.m_data);
    EXPECT_EQ(Headers(full.m_data, 37, 1), (std::vector<Hdr>{{64, 0, 100}}));
}

TEST(DynamicAreaG6Record, SetInfosOrdersPagesPerItemAndClampsTheLast) {
    // Item A (effect 38) pages a, b, c; item B (effect 0) pages B1, B2; W 64.
    const DynamicAreaInfo A = Info(38), B = Info(0);
    std::vector<PagedContent> contents(2);
    contents[0].pages = {Page(1, 0xA1), Page(2, 0xB2), Page(3, 0xC3)};
    contents[0].LastPageWidth = 20;
    contents[1].pages = {Page(4, 0x41), Page(5, 0x52)};
    contents[1].LastPageWidth = 100;  // above W: cut to W
    DynamicInfosArgsG6 args;
    args.frame = &kNoFrame;
    DynamicAreaG6 a;
    ByteBlock rec;
    ASSERT_TRUE(a.SetInfos(rec, args, {&A, &B}, contents));
    ASSERT_EQ(rec.m_nDataLen, 37u + 150 + 15);
    EXPECT_EQ(Headers(rec.m_data, 37, 5),
              (std::vector<Hdr>{{64, 0, 3}, {64, 3, 2}, {20, 5, 1}, {64, 6, 4}, {64, 10, 5}}));
    // The display bytes of the item, byte 0 and 9-17 zero.
    EXPECT_EQ(ToHex(rec.data() + 37, 30),
              "1A 00 00 00 00 26 11 12 13 14 15 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00");
    EXPECT_EQ(ToHex(rec.data() + 187, 15), "C3 C3 C3 B2 B2 A1 41 41 41 41 52 52 52 52 52");
}

TEST(DynamicAreaG6Record, SetInfosRefusesWithoutChangingTheObject) {
    DynamicInfosArgsG6 args;
    args.frame = &kNoFrame;
    args.programCount = 3;  // and no ids
    args.areaId = 9;
    DynamicAreaG6 a;
    ByteBlock rec;
    EXPECT_FALSE(a.SetInfos(rec, args, {}, {}));
    EXPECT_EQ(rec.m_nDataLen, 0u);
    EXPECT_EQ(a.m_cAreaId, 0);
    // Frame pixels above what the card can size, a sound text too long.
    std::vector<uint8_t> big(65523);
    const DynamicFrameInfoG6 frame{1, {1, 2, 3, 4, 1}, 0, "f.png"};
    args.programCount = 0;
    args.frame = &frame;
    args.framePixels = big.data();
    args.framePixelLen = 65523;
    EXPECT_FALSE(a.SetInfos(rec, args, {}, {}));
    args.framePixelLen = 65522;
    EXPECT_TRUE(DynamicAreaG6().SetInfos(rec, args, {}, {}));
    EXPECT_EQ(rec.m_nDataLen, 37u + 13 + 65522);
    AreaSoundInfo sound;
    std::memset(&sound, 0, sizeof sound);
    sound.enable = 1;
    sound.textLength = 65516;
    sound.text = reinterpret_cast<const char*>(big.data());
    args.frame = &kNoFrame;
    args.sound = &sound;
    EXPECT_FALSE(DynamicAreaG6().SetInfos(rec, args, {}, {}));
}

TEST(DynamicAreaListG6Payloads, BuildAndItsReversedTwin) {
    DynamicAreaListG6 list;
    const ByteBlock p = list.Build(5, k64x32, Params(0, 64), {Page(10, 0x11), Page(20, 0x22)}, 12);
    ASSERT_EQ(p.m_nDataLen, 134u);
    EXPECT_EQ(ToHex(p.data(), 104),
              "01 A7 00 00 00 01 00 5D 00 00 00 05 00 05 00 01 00 00 01 00 00 00 00 10 00 00 00 00 40 00 20 00 "
              "00 00 00 00 00 00 00 00 00 00 02 00 "
              "1A 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 "
              "1A 00 00 00 00 00 00 00 00 00 00 0C 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 14 00 00 00");
    EXPECT_EQ(ToHex(p.data() + 104, 30), ToHex(HexBytes("11*10 22*20")));

    DynamicAreaListG6 rev;
    const ByteBlock r = rev.Build(5, k64x32, Params(38, 64), {Page(10, 0x11), Page(20, 0x22)}, 12);
    ASSERT_EQ(r.m_nDataLen, 134u);
    std::vector<uint8_t> rec(r.m_data.begin() + 7, r.m_data.end());
    EXPECT_EQ(Headers(rec, 37, 2), (std::vector<Hdr>{{64, 0, 20}, {12, 20, 10}}));
    EXPECT_EQ(r.m_data[7 + 37 + 5], 38);
    EXPECT_EQ(ToHex(r.data() + 104, 30), ToHex(HexBytes("22*20 11*10")));
}

TEST(DynamicAreaListG6Payloads, NoPagesAndTheLastWidthUnclamped) {
    DynamicAreaListG6 list;
    EXPECT_EQ(list.Build(5, k64x32, Params(0, 64), {}, 12).m_nDataLen, 44u);
    DynamicAreaListG6 wide;
    const ByteBlock p = wide.Build(5, k64x32, Params(0, 64), {Page(3, 1)}, 300);
    std::vector<uint8_t> rec(p.m_data.begin() + 7, p.m_data.end());
    EXPECT_EQ(Headers(rec, 37, 1), (std::vector<Hdr>{{300, 0, 3}}));
}

TEST(DynamicAreaListG6Payloads, SeveralAreasShareOnePageSection) {
    DynamicAreaListG6 list;
    EXPECT_EQ(list.Append(1, k64x32, Params(0, 64), {Page(10, 0x11), Page(20, 0x22)}, 64), 0);
    EXPECT_EQ(list.Append(2, AreaHeader{16, 64, 0, 32, 32}, Params(0, 32), {Page(5, 0x33)}, 32), 0);
    const ByteBlock m = list.GetDataMulti();
    ASSERT_EQ(m.m_nDataLen, 206u);
    EXPECT_EQ(ToHex(m.data(), 7), "01 A7 00 00 00 02 00");
    std::vector<uint8_t> first(m.m_data.begin() + 7, m.m_data.begin() + 7 + 97);
    std::vector<uint8_t> second(m.m_data.begin() + 104, m.m_data.begin() + 104 + 67);
    EXPECT_EQ(ToHex(first.data(), 4), "5D 00 00 00");
    EXPECT_EQ(ToHex(second.data(), 5), "3F 00 00 00 02");
    EXPECT_EQ(Headers(first, 37, 2), (std::vector<Hdr>{{64, 0, 10}, {64, 10, 20}}));
    EXPECT_EQ(Headers(second, 37, 1), (std::vector<Hdr>{{32, 30, 5}}));
    EXPECT_EQ(ToHex(m.data() + 171, 35), ToHex(HexBytes("11*10 22*20 33*5")));
}

TEST(DynamicAreaListG6Payloads, AHeadAboveSixtyFourKilobytesStaysWhole) {
    std::vector<uint16_t> ids(33000);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint16_t>(i * 7);
    DynamicAreaListG6 list;
    ASSERT_EQ(list.AddAreaWithProgram(4, k64x32, 33000, ids.data()), 0);
    ASSERT_EQ(list.AddPage(4, Params(0, 64), HexBytes("01 02 03").data(), 3), 0);
    DynamicAreaG6& a = *list.areas()[0];
    const ByteBlock head = a.GetHeadData(), full = a.GetData();
    ASSERT_EQ(head.m_nDataLen, 37u + 66000 + 30);
    EXPECT_EQ(std::vector<uint8_t>(full.m_data.begin(), full.m_data.end() - 3), head.m_data);
    EXPECT_EQ(head.m_data[11 + 2 * 32999], static_cast<uint8_t>((32999 * 7) & 0xFF));
    EXPECT_EQ(list.GetDataMulti().m_nDataLen, 7u + head.m_nDataLen + 3);
}

TEST(DynamicAreaListG6Failures, DuplicateIdAndMissingArea) {
    DynamicAreaListG6 list;
    ASSERT_EQ(list.Append(5, k64x32, Params(0, 64), {Page(2, 1)}, 64), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Append(5, k64x32, Params(0, 64), {Page(2, 1)}, 64), 65535);
    EXPECT_EQ(list.AddArea(5, k64x32), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(out.data()), 20),
              "20 C7 F8 D3 F2 49 44 20 35 20 D2 D1 B4 E6 D4 DA A3 A1 0A 20");
    EXPECT_EQ(list.areaCount(), 1);

    DynamicAreaListG6 empty;
    testing::internal::CaptureStdout();
    EXPECT_EQ(empty.AddPage(7, Params(0, 64), nullptr, 0), -1);
    const std::string missing = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(missing.data()), missing.size()),
              "20 C7 F8 D3 F2 49 44 20 37 20 B2 BB B4 E6 D4 DA A3 A1 CE DE B7 A8 D4 F6 BC D3 D2 B3 C3 E6 CA FD BE "
              "DD A3 A1 0A");
    // Pages go only to the last area added: the offsets depend on it.
    ASSERT_EQ(list.AddArea(6, k64x32), 0);
    EXPECT_EQ(list.AddPage(5, Params(0, 64), nullptr, 0), -1);
    EXPECT_EQ(list.AddPage(6, Params(0, 64), nullptr, 0), 0);
}

TEST(DynamicAreaListG6Failures, ProgramAndSoundAdds) {
    DynamicAreaListG6 list;
    ASSERT_EQ(list.AddAreaWithProgram(1, k64x32, 0, nullptr), 0);
    EXPECT_EQ(list.areas()[0]->m_cNoProgramList, 1);
    EXPECT_EQ(list.areas()[0]->m_cOptionByte2, 0);
    AreaSoundInfo sound;
    std::memset(&sound, 0, sizeof sound);
    sound.textLength = 3;
    sound.text = "abc";
    ASSERT_EQ(list.AddAreaWithSound(2, k64x32, sound), 0);  // enable 0: no sound
    EXPECT_EQ(list.areas()[1]->GetHeadSize(), 37u);
    sound.enable = 1;
    ASSERT_EQ(list.AddAreaWithSound(3, k64x32, sound), 0);
    EXPECT_EQ(list.areas()[2]->GetHeadSize(), 37u + 23);
    ByteBlock out;
    const uint16_t count = list.areaCount();
    DynamicInfosArgsG6 args;
    args.frame = &kNoFrame;
    args.programCount = 3;
    EXPECT_FALSE(list.BuildInfos(out, args, {}, {}));
    EXPECT_EQ(out.m_nDataLen, 0u);
    EXPECT_EQ(list.areaCount(), count);
    args.programCount = 0;
    ASSERT_TRUE(list.BuildInfos(out, args, {}, {}));
    EXPECT_EQ(ToHex(out.data(), 7), "01 A7 00 00 00 01 00");
    EXPECT_EQ(out.m_nDataLen, 44u);
}

// ---- Random lists against the simulated card's own decoder ----

namespace {

cardsim::ScreenFormat Format() { return cardsim::ScreenFormat::forController(1, 0x0062, 1); }

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

}  // namespace

TEST(DynamicAreaListG6Property, RandomListsDecodeAsBuilt) {
    const cardsim::ScreenFormat f = Format();
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        DynamicAreaListG6 list;
        struct Want {
            uint8_t id;
            AreaHeader h;
            std::vector<ByteBlock> pages;
            uint8_t effect;
            uint16_t last;
            bool sound;
            std::string text;
            std::vector<uint16_t> ids;
        };
        std::vector<Want> want;
        want.reserve(5);  // the list borrows each sound text: they must not move
        const int areas = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < areas; ++i) {
            want.emplace_back();
            Want& w = want.back();
            w.id = static_cast<uint8_t>(i * 37 + seed);
            w.h = AreaHeader{16, static_cast<uint16_t>(rng() % 100), static_cast<uint16_t>(rng() % 50),
                             static_cast<uint16_t>(1 + rng() % 70), static_cast<uint16_t>(1 + rng() % 20)};
            const size_t len = cardsim::packedSize(f, w.h.x, w.h.width, w.h.height);
            const int k = static_cast<int>(rng() % 4);
            for (int n = 0; n < k; ++n) w.pages.emplace_back(RandomBytes(rng, len));
            w.effect = rng() % 3 == 0 ? 38 : static_cast<uint8_t>(rng() % 8);
            w.last = static_cast<uint16_t>(rng() % (w.h.width + 1));
            w.sound = rng() % 2 == 0;
            w.text = std::string(rng() % 9, 'x');
            if (rng() % 2 == 0) w.ids = {static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng())};
            AreaSoundInfo sound;
            std::memset(&sound, 0, sizeof sound);
            sound.enable = w.sound ? 1 : 0;
            sound.settings[0] = static_cast<uint8_t>(seed);
            sound.textLength = static_cast<uint32_t>(w.text.size());
            sound.text = w.text.c_str();
            PageParamsG6 p = Params(w.effect, w.h.width);
            p.display[0] = static_cast<uint8_t>(rng());
            const uint16_t rc =
                w.ids.empty() && rng() % 2 == 0
                    ? list.AppendWithSound(w.id, w.h, p, w.pages, w.last, sound)
                    : list.AppendWithProgramSound(w.id, w.h, p, w.pages, w.last,
                                                  static_cast<uint16_t>(w.ids.size()), w.ids.data(), sound);
            ASSERT_EQ(rc, 0);
        }
        const ByteBlock payload = list.GetDataMulti();
        const cardsim::DynamicDecodeG6 d = cardsim::decodeDynamicAreasG6(payload.m_data, f);
        ASSERT_EQ(d.error, 0) << "seed " << seed << ": " << d.why;
        ASSERT_EQ(d.areas.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const cardsim::DynamicArea& a = d.areas[i];
            const Want& w = want[i];
            EXPECT_EQ(a.id, w.id);
            EXPECT_EQ(a.x, w.h.x);
            EXPECT_EQ(a.width, w.h.width);
            EXPECT_EQ(a.height, w.h.height);
            EXPECT_EQ(a.programIds, w.ids);
            EXPECT_EQ(a.soundFlag, w.sound ? 1 : 0);
            if (w.sound) {
                EXPECT_EQ(std::string(a.soundText.begin(), a.soundText.end()), w.text);
            }
            ASSERT_EQ(a.pages.size(), w.pages.size());
            const size_t k = w.pages.size();
            for (size_t n = 0; n < k; ++n) {
                const size_t idx = w.effect == 38 ? k - 1 - n : n;
                EXPECT_EQ(a.pages[n].pixels, w.pages[idx].m_data) << "seed " << seed;
                EXPECT_EQ(a.pages[n].width, n + 1 == k ? w.last : w.h.width);
                EXPECT_EQ(a.pages[n].effect, w.effect);
            }
        }
    }
}

TEST(DynamicAreaListG6Property, RandomInfoAreasDecodeAsBuilt) {
    const cardsim::ScreenFormat f = Format();
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed * 11);
        const uint8_t t = static_cast<uint8_t>(rng() % 4);
        const uint16_t w = static_cast<uint16_t>(2 * t + 1 + rng() % 60), h = static_cast<uint16_t>(2 * t + 1 + rng() % 20);
        const DynamicFrameInfoG6 frame{static_cast<uint8_t>(rng() % 3), {1, 2, 3, 4, t}, 0, "f.png"};
        const std::vector<uint8_t> framePixels = RandomBytes(rng, rng() % 300);
        const uint16_t x = static_cast<uint16_t>(rng() % 40);
        const int tt = frame.type == 1 ? t : 0;
        const size_t len = cardsim::packedSize(f, x + tt, w - 2 * tt, h - 2 * tt);
        std::vector<DynamicAreaInfo> infos;
        std::vector<PagedContent> contents;
        const int items = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < items; ++i) {
            infos.push_back(Info(rng() % 2 == 0 ? 38 : 4));
            PagedContent c;
            const int k = static_cast<int>(rng() % 4);
            for (int n = 0; n < k; ++n) c.pages.emplace_back(RandomBytes(rng, len));
            c.LastPageWidth = static_cast<uint16_t>(rng() % (2 * w));
            contents.push_back(std::move(c));
        }
        std::vector<const DynamicAreaInfo*> ptrs;
        for (auto& i : infos) ptrs.push_back(&i);
        const std::string text(rng() % 20, 'q');
        AreaSoundInfo sound;
        std::memset(&sound, 0, sizeof sound);
        sound.enable = static_cast<uint8_t>(rng() % 2);
        sound.textLength = static_cast<uint32_t>(text.size());
        sound.text = text.c_str();
        DynamicInfosArgsG6 args;
        args.areaId = static_cast<uint8_t>(seed);
        args.x = x;
        args.width = w;
        args.height = h;
        args.frame = &frame;
        args.framePixels = framePixels.data();
        args.framePixelLen = static_cast<uint32_t>(framePixels.size());
        args.sound = &sound;
        DynamicAreaListG6 list;
        ByteBlock payload;
        ASSERT_TRUE(list.BuildInfos(payload, args, ptrs, contents));
        const cardsim::DynamicDecodeG6 d = cardsim::decodeDynamicAreasG6(payload.m_data, f);
        ASSERT_EQ(d.error, 0) << "seed " << seed << ": " << d.why;
        ASSERT_EQ(d.areas.size(), 1u);
        const cardsim::DynamicArea& a = d.areas[0];
        EXPECT_EQ(a.frameFlag, frame.type);
        if (frame.type == 1) {
            EXPECT_EQ(a.framePixels, framePixels) << "seed " << seed;
        }
        EXPECT_EQ(a.soundFlag, sound.enable);
        size_t n = 0;
        for (size_t i = 0; i < contents.size(); ++i) {
            const size_t k = contents[i].pages.size();
            for (size_t j = 0; j < k; ++j, ++n) {
                const size_t idx = infos[i].effect == 38 ? k - 1 - j : j;
                ASSERT_LT(n, a.pages.size());
                EXPECT_EQ(a.pages[n].pixels, contents[i].pages[idx].m_data);
                EXPECT_EQ(a.pages[n].width, j + 1 == k ? std::min<uint16_t>(contents[i].LastPageWidth, w) : w);
            }
        }
        EXPECT_EQ(a.pages.size(), n);
    }
}
