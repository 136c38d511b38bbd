// The simulated card without a transport: answers, scripting, faults, state.
#include <gtest/gtest.h>

#include "cardsim/CardSim.h"
#include "cardsim/Codec.h"

using namespace cardsim;

namespace {

// Host-side requests written out by hand.
const char* kG5Reset =
    "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 37 01 A2 01 00 00 5A";
// The search request has a shorter header than the other kinds: type word 0x01FE sits at body
// offset 6, serial 2 at 8, length 4 at 10, CRC at 12 and XOR at 14. The command A2 00 00 00
// follows directly, without a leading 01.
const char* kSearch = "A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A";

// Sets byte 5 to 0x11 where the default identity sends 00, so the expected answer shows that this
// header byte is taken from the identity.
Identity g5Card() {
    Identity id = Identity::gen5(0x0051, "G5CARD000001");
    id.byte5 = 0x11;
    return id;
}

TEST(SimCard, AcknowledgesAGeneration5Command) {
    CardSim sim(g5Card());
    Bytes answer = sim.handle(fromHex(kG5Reset));
    // The answer swaps the first two header words (FE FF 00 80 becomes 00 80 FE FF) and repeats
    // the request's serial 2. Its payload is nine bytes, 01 A0 and seven zeros, hence the length
    // field 09 00.
    EXPECT_EQ(hex(answer),
              hex(fromHex("A5*8 00 80 FE FF 05 11 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 09 00 07 E8 32 "
                          "01 A0 00 00 00 00 00 00 00 5A")));
    ASSERT_EQ(sim.requests().size(), 1u);
    Request r = sim.requests()[0];
    // The record holds the request exactly as it arrived, start and end bytes included, together
    // with the same answer that handle returned.
    EXPECT_EQ(hex(r.wire), hex(fromHex(kG5Reset)));
    EXPECT_EQ(r.answer, answer);
    EXPECT_EQ(r.index, 0u);
}

TEST(SimCard, SearchAnswerCarriesIdentity) {
    Identity id = Identity::gen6(0x0062, "ABCDEFGHIJKLMNOP");
    CardSim sim(id);
    Bytes wire = sim.handle(fromHex(kSearch));
    Bytes body = unescapeFrame(wire);
    // A generation 6 header is 28 bytes, the payload head 9 and the identity data 52, so the body
    // is 89 bytes. Check the size before the fixed offsets below are read.
    ASSERT_EQ(body.size(), 28u + 9 + 52);
    EXPECT_EQ(body[4], 7);
    EXPECT_EQ(get16(body, 6), 0x0062);
    EXPECT_EQ(get16(body, 10), 2);  // the request's serial
    // The reply code is the request code plus 0x80, here 00 + 0x80 = 80. The last two bytes, 34
    // 00, are the data length with the low byte first: 0x34 = 52.
    EXPECT_EQ(hex(Bytes(body.begin() + 28, body.begin() + 37)), "01 A2 80 00 00 00 00 34 00");
    Bytes data(body.begin() + 37, body.end());
    EXPECT_EQ(get16(data, 0), 0x0062);
    // Byte 30 of the data flags a barcode; its 16 characters fill bytes 31 to 46.
    EXPECT_EQ(data[30], 1);
    EXPECT_EQ(std::string(data.begin() + 31, data.begin() + 47), "ABCDEFGHIJKLMNOP");

    Identity g5 = Identity::gen5(0x0151, "X");
    CardSim sim5(g5);
    Bytes b5 = unescapeFrame(sim5.handle(fromHex(kSearch)));
    EXPECT_EQ(b5[4], 5);
    EXPECT_EQ(get16(b5, 6), 0x0151);
    // The generation 5 header is one byte shorter, so the same flag sits at 27 + 9 + 30 = 66.
    EXPECT_EQ(b5[27 + 9 + 30], 0);  // no barcode flag on generation 5

    Identity odd = Identity::gen5(0x0051);
    // Setting frameVersion replaces the version byte in the answer header although the type word
    // still belongs to generation 5.
    odd.frameVersion = 6;
    CardSim simOdd(odd);
    EXPECT_EQ(unescapeFrame(simOdd.handle(fromHex(kSearch)))[4], 6);
}

// Each listed command is sent with no data to one card that has no script or handler, so only the
// built-in answers can reply.
TEST(SimCard, DefaultAnswersOfTheControlCommands) {
    CardSim sim(Identity::gen6());
    RequestFields f;
    f.typeWord = 0x0062;
    struct Case {
        uint8_t group, code;
        int dataLen;  // -1: acknowledgement
    } cases[] = {
        {0xA2, 0x01, -1}, {0xA2, 0x02, -1}, {0xA2, 0x05, -1}, {0xA2, 0x06, -1}, {0xA2, 0x07, -1},
        {0xA2, 0x08, -1}, {0xA2, 0x0A, 8},  {0xA2, 0x0D, -1}, {0xA2, 0x0E, -1}, {0xA2, 0x0F, 61},
        {0xA2, 0x10, -1}, {0xA2, 0x11, -1}, {0xA2, 0x12, -1}, {0xA2, 0x13, -1}, {0xA2, 0x14, -1},
        {0xA2, 0x15, -1}, {0xA2, 0x17, 20}, {0xA2, 0x18, 4},  {0xA2, 0x19, 2},  {0xA2, 0x1A, -1},
        {0xA2, 0x1B, -1}, {0xA2, 0x32, -1}, {0xA2, 0x35, -1}, {0xA4, 0x03, 342}, {0xA4, 0x02, 40},
    };
    for (const auto& c : cases) {
        Bytes body = unescapeFrame(sim.handle(encodeRequest(7, f, c.group, c.code, {})));
        // An answer without data is 28 + 9 = 37 bytes, so this also covers every fixed offset read
        // below, the last being 35 and 36.
        ASSERT_GE(body.size(), 37u);
        if (c.dataLen < 0) {
            EXPECT_EQ(body[29], 0xA0) << int(c.code);
            EXPECT_EQ(body[30], 0x00) << int(c.code);
        } else {
            EXPECT_EQ(body[29], c.group) << int(c.code);
            // A data answer repeats the group and adds 0x80 to the code. For A2/0A that gives
            // 0x8A, a length of 8 and a body of 37 + 8 = 45 bytes.
            EXPECT_EQ(body[30], c.code + 0x80) << int(c.code);
            EXPECT_EQ(get16(body, 35), c.dataLen) << int(c.code);
            EXPECT_EQ(body.size(), 37u + c.dataLen) << int(c.code);
        }
    }
}

// A matching scripted answer is used before the handler, and the handler before the built-in
// default. The requests below are identical, so the order of the calls decides which layer
// replies.
TEST(SimCard, ScriptedAnswersHandlersAndFallThrough) {
    CardSim sim(Identity::gen6());
    RequestFields f;
    f.typeWord = 0x0062;
    Bytes req = encodeRequest(7, f, 0xA2, 0x0A, {});
    auto answerCode = [&](const Bytes& wire) { return unescapeFrame(wire)[30]; };

    int calls = 0;
    sim.on(0xA2, 0x0A, [&](const Request& r, CardState& s) {
        ++calls;
        EXPECT_EQ(r.code, 0x0A);
        EXPECT_EQ(s.identity.typeWord, 0x0062);
        // The first call refuses; later calls return pass, which hands the request on to the
        // built-in default.
        return calls == 1 ? Answer::refuse(0x0102) : Answer::pass();
    });
    sim.scriptAnswer(Match::command(0xA2, 0x0A), Answer::data(fromHex("01 02")), 1);
    // Matches another code, so it must stay queued without affecting the A2/0A requests.
    sim.scriptAnswer(Match::command(0xA2, 0x0B), Answer::none(), 1);  // never matches

    Bytes first = unescapeFrame(sim.handle(req));  // the one-shot script
    EXPECT_EQ(hex(Bytes(first.begin() + 37, first.end())), "01 02");
    // The script answered, so the handler was not even called.
    EXPECT_EQ(calls, 0);
    Bytes second = unescapeFrame(sim.handle(req));  // the handler refuses
    EXPECT_EQ(second[29], 0xA0);
    EXPECT_EQ(second[30], 0x01);
    // A refusal is an A0 payload with code 01. The status word is at payload offset 5, which is
    // body offset 33 after the 28-byte header.
    EXPECT_EQ(get16(second, 33), 0x0102);
    EXPECT_EQ(answerCode(sim.handle(req)), 0x8A);  // handler passes: built-in default
    EXPECT_EQ(calls, 2);

    // Takes the place of the handler for this command; an answer of none makes handle return an
    // empty byte string. The off call then brings the built-in default back.
    sim.setAnswer(0xA2, 0x0A, Answer::none());
    EXPECT_TRUE(sim.handle(req).empty());
    sim.off(0xA2, 0x0A);
    EXPECT_EQ(answerCode(sim.handle(req)), 0x8A);

    // answers in another framing, with a chosen group and code
    Answer odd = Answer::ack();
    odd.framed(Framing::Bulk).withGroupCode(0xA7, 0x80);
    sim.scriptAnswer(Match::any(), odd);
    Bytes bulk = unescapeFrame(sim.handle(req));
    // The bulk header is 16 bytes with F0 as version byte, so the payload starts at 16 and its
    // group and code are at 17 and 18, not 29 and 30.
    EXPECT_EQ(bulk[4], 0xF0);
    EXPECT_EQ(bulk[17], 0xA7);
    EXPECT_EQ(bulk[18], 0x80);
}

TEST(SimCard, InvalidFramesAreRecordedAndIgnored) {
    CardSim sim(Identity::gen6());
    EXPECT_TRUE(sim.handle(fromHex("A5*8 01 02 03 5A")).empty());
    EXPECT_TRUE(sim.handle(fromHex("41 54")).empty());
    ASSERT_EQ(sim.requests().size(), 2u);
    // Frames that fail to decode still enter the record with their wire bytes, so a test can see
    // what arrived even though nothing was answered.
    EXPECT_FALSE(sim.requests()[0].valid());
    EXPECT_EQ(hex(sim.requests()[1].wire), "41 54");
    sim.onInvalid([](const Request& r, CardState&) { return Answer::raw(r.wire); });
    EXPECT_EQ(hex(sim.handle(fromHex("41 54"))), "41 54");
}

TEST(SimCard, Faults) {
    RequestFields f;
    f.typeWord = 0x0051;
    const Bytes req = encodeRequest(5, f, 0xA2, 0x0A, {});
    CardSim plain(Identity::gen5());
    // The reference answer comes from a separate card without faults. The checks capture it by
    // reference, so it has to outlive the table below.
    const Bytes good = plain.handle(req);
    const Bytes goodBody = unescapeFrame(good);

    struct Case {
        const char* name;
        Fault fault;
        std::function<void(const Reply&)> check;
    } cases[] = {
        {"silence", Fault::silence(), [](const Reply& r) { EXPECT_TRUE(r.silent()); }},
        {"delay", Fault::delayed(Millis(300)), [&](const Reply& r) {
             // Delay and split leave the bytes whole and only set timing fields in the reply, so
             // the frame must equal the reference.
             EXPECT_EQ(r.delay, Millis(300));
             EXPECT_EQ(r.bytes, good);
         }},
        {"split", Fault::split(10, Millis(150)), [&](const Reply& r) {
             EXPECT_EQ(r.splitAt, 10u);
             EXPECT_EQ(r.splitPause, Millis(150));
             EXPECT_EQ(r.bytes, good);
         }},
        {"start", Fault::wrongStart(), [&](const Reply& r) {
             // Only the first of the eight start bytes is overwritten; the rest of the frame is
             // unchanged.
             EXPECT_EQ(r.bytes[0], 0x00);
             EXPECT_EQ(Bytes(r.bytes.begin() + 1, r.bytes.end()), Bytes(good.begin() + 1, good.end()));
         }},
        {"end", Fault::wrongEnd(), [&](const Reply& r) {
             // The end byte is replaced, not dropped, so the size stays the same.
             EXPECT_EQ(r.bytes.back(), 0x00);
             EXPECT_EQ(r.bytes.size(), good.size());
         }},
        {"xor", Fault::wrongXor(), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             // Inverts the XOR byte alone and leaves the CRC as it was.
             EXPECT_EQ(b[26], goodBody[26] ^ 0xFF);
             EXPECT_EQ(get16(b, 24), get16(goodBody, 24));
         }},
        {"crc", Fault::wrongCrc(), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             EXPECT_NE(get16(b, 24), get16(goodBody, 24));
             // The XOR byte is recomputed over the 26 bytes before it, wrong CRC included, so the
             // CRC is the only check that fails. The version fault below does the same.
             EXPECT_EQ(b[26], xorOf(b.data(), 26));
         }},
        {"version", Fault::wrongVersion(6), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             EXPECT_EQ(b[4], 6);
             EXPECT_EQ(b[26], xorOf(b.data(), 26));
         }},
        {"scrambled", Fault::scrambled(3), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             // Byte 14 changes from 0x96 to 0x00 to mark a scrambled payload, and byte 15 carries
             // the key. The CRC covers the payload as sent, so it is checked before the scrambling
             // is undone.
             EXPECT_EQ(b[14], 0x00);
             EXPECT_EQ(b[15], 3);
             Bytes payload(b.begin() + 27, b.end());
             EXPECT_EQ(get16(b, 24), crc16Arc(payload));
             scramblePayload(3, payload.data(), payload.size());
             EXPECT_EQ(payload, Bytes(goodBody.begin() + 27, goodBody.end()));
         }},
        {"longer", Fault::longer(5), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             // Payload offset 7 holds the data length, body offset 34 in generation 5. The default
             // answer has 8 data bytes, so the field becomes 13 and the body really grows by 5.
             EXPECT_EQ(get16(b, 34), 8 + 5);
             EXPECT_EQ(b.size(), goodBody.size() + 5);
         }},
        {"lying length", Fault::lyingLength(0x4000), [&](const Reply& r) {
             Bytes b = unescapeFrame(r.bytes);
             // The field claims 16384 bytes while the body keeps its size. The CRC is computed
             // again over the changed payload, so it still matches.
             EXPECT_EQ(get16(b, 34), 0x4000);
             EXPECT_EQ(b.size(), goodBody.size());
             EXPECT_EQ(get16(b, 24), crc16Arc(Bytes(b.begin() + 27, b.end())));
         }},
        {"close", Fault::close(), [](const Reply& r) {
             EXPECT_TRUE(r.closeBefore);
             EXPECT_TRUE(r.bytes.empty());
         }},
        {"extra bytes", Fault::extraBytes(fromHex("01 02 03")), [&](const Reply& r) {
             // The extra bytes follow the end byte, outside the frame, and are not escaped.
             Bytes expect = good;
             expect.insert(expect.end(), {1, 2, 3});
             EXPECT_EQ(r.bytes, expect);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardSim sim(Identity::gen5());
        sim.injectFault(Match::command(0xA2, 0x0A), c.fault);
        c.check(sim.process(req));
        // A fault injected without a count is used up by one matching request, so the same request
        // now gets the reference answer.
        EXPECT_EQ(sim.process(req).bytes, good);  // one-shot
    }
}

TEST(SimCard, FaultsPickTheirRequest) {
    CardSim sim(Identity::gen6());
    RequestFields f;
    f.typeWord = 0x0062;
    // The count of 2 is spent by matching requests only: A2/01 uses none of it, and the data of
    // the A2/05 requests plays no part.
    sim.injectFault(Match::command(0xA2, 0x05), Fault::silence(), 2);
    EXPECT_FALSE(sim.process(encodeRequest(7, f, 0xA2, 0x01, {})).silent());
    EXPECT_TRUE(sim.process(encodeRequest(7, f, 0xA2, 0x05, {1})).silent());
    EXPECT_TRUE(sim.process(encodeRequest(7, f, 0xA2, 0x05, {0})).silent());
    EXPECT_FALSE(sim.process(encodeRequest(7, f, 0xA2, 0x05, {0})).silent());
    sim.injectFault(Match::any(), Fault::silence());
    // clearScript also drops faults that have not fired yet.
    sim.clearScript();
    EXPECT_FALSE(sim.process(encodeRequest(7, f, 0xA2, 0x01, {})).silent());
}

// State owned by the test. The first ext call finds no earlier object and starts from this
// default, so the type must be default constructible.
struct FileStore {
    int writes = 0;
};

TEST(SimCard, HandlersKeepTheirOwnState) {
    CardSim sim(Identity::gen6());
    sim.on(0xA1, 0x03, [](const Request&, CardState& s) {
        ++s.ext<FileStore>().writes;
        return Answer::ack();
    });
    RequestFields f;
    f.typeWord = 0x0062;
    sim.handle(encodeRequest(7, f, 0xA1, 0x03, {1, 2}));
    sim.handle(encodeRequest(7, f, 0xA1, 0x03, {3}));
    // The value 2 shows that both requests reached the same object; withState passes on what the
    // callback returns.
    EXPECT_EQ(sim.withState([](CardState& s) { return s.ext<FileStore>().writes; }), 2);
}

// Both generations send the same nine payload bytes, and so the same CRC, A4 13. Generation 6 adds
// a zero byte before the XOR.
TEST(SimCard, HeartbeatFrames) {
    CardSim g6(Identity::gen6());
    EXPECT_EQ(hex(g6.heartbeatFrame()),
              hex(fromHex("A5*8 00 80 FE FF 07 00 62 00 00 00 02 00 FF 00 96 00 00 00 00 00 00 00 09 00 A4 13 00 31 "
                          "01 A4 82 00 00 00 00 00 00 5A")));
    CardSim g5(Identity::gen5());
    EXPECT_EQ(hex(g5.heartbeatFrame()),
              hex(fromHex("A5*8 00 80 FE FF 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 09 00 A4 13 7B "
                          "01 A4 82 00 00 00 00 00 00 5A")));
}

TEST(SimCard, LogLines) {
    CardSim sim(Identity::gen5());
    std::vector<std::string> lines;
    sim.setLogger([&](const std::string& l) { lines.push_back(l); });
    sim.handle(fromHex(kG5Reset));
    sim.handle(fromHex("A5*8 01 5A"));
    RequestFields f;
    f.typeWord = 0x0051;
    f.serial = 4;
    // The clock data is in decimal digits with the low year byte first: 21 20 is 2021, then month,
    // day, hour, minute, second and weekday.
    sim.handle(encodeRequest(5, f, 0xA2, 0x02, fromHex("21 20 06 01 14 10 05 02")));
    sim.handle(encodeRequest(5, f, 0xA2, 0x0E, fromHex("01 02 50 30 30 31 04 03 02 01")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "#0 v5 A2/01 reset the card: 0 data bytes, serial 2 -> ack (45 bytes)");
    // The wire count includes the framing: eight start bytes, one body byte and the end byte make
    // 10.
    EXPECT_EQ(lines[1], "#1 invalid frame (frame too short), 10 wire bytes -> no answer");
    EXPECT_EQ(lines[2], "#2 v5 A2/02 set the clock: 8 data bytes [2021-06-01 14:10:05 weekday 2], serial 4 -> ack (45 bytes)");
    EXPECT_EQ(lines[3], "#3 v5 A2/0E program lock: 10 data bytes [program \"P001\"], serial 4 -> ack (45 bytes)");
}

TEST(SimCard, RecorderLimitAndClear) {
    CardSim sim(Identity::gen5());
    sim.recorder().setLimit(3);
    for (int i = 0; i < 5; ++i) sim.handle(fromHex(kG5Reset));
    auto reqs = sim.requests();
    ASSERT_EQ(reqs.size(), 3u);
    // Requests 0 to 4 were handled and the limit of 3 drops the oldest, leaving 2, 3 and 4.
    EXPECT_EQ(reqs.front().index, 2u);
    // The wait counts requests that the limit has already dropped: 5 is reached with 3 stored.
    // Clearing resets that count, but numbering goes on, so the next request is 5.
    EXPECT_TRUE(sim.waitForRequests(5, Millis(0)));
    sim.clearRequests();
    EXPECT_FALSE(sim.waitForRequests(1, Millis(0)));
    sim.handle(fromHex(kSearch));
    EXPECT_TRUE(sim.recorder().waitUntil(
        [](const std::vector<Request>& v) { return !v.empty() && v.back().kind == RequestKind::Search; },
        Millis(0)));
    EXPECT_EQ(sim.requests().front().index, 5u);
}

}  // namespace
