/*
 * Answers request frames the way a card would and records each exchange it processes. process() is
 * the main path: it decodes the wire bytes, chooses an answer, takes a scripted fault, builds the
 * reply, then records and logs it; handle() flattens that reply to plain bytes. buildReply() is
 * shared with frameAnswer() and searchAnswerFrame(), which use no script, fault or recorder. One
 * recursive mutex guards the shared state and stays held while handlers and the logger run, so
 * these may call back into the object on the same thread.
 */
#include "cardsim/CardSim.h"

#include <cstdio>
#include <optional>

#include "cardsim/Codec.h"
#include "cardsim/DefaultAnswers.h"
#include "cardsim/Meaning.h"

namespace cardsim {

namespace {

// The first scripted entry that matches r, used up once (and dropped when
// used up entirely).
template <class Entries>
std::optional<typename Entries::value_type> takeFirstMatch(Entries& entries, const Request& r) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it->match.matches(r)) continue;
        // Copied before the countdown, because erase() ends the life of the entry that `it` points
        // to. With times 2 the first match leaves 1 and the second erases the entry; a times of 0
        // or less still serves one match.
        typename Entries::value_type e = *it;
        if (--it->times <= 0) entries.erase(it);
        return e;
    }
    return std::nullopt;
}

// An explicit framing wins over the identity; any other value follows the card's generation.
uint8_t layoutFor(Framing f, const Identity& id) {
    switch (f) {
    case Framing::G5: return kVersionG5;
    case Framing::G6: return kVersionG6;
    case Framing::Bulk: return kVersionBulk;
    default: return id.generation6() ? kVersionG6 : kVersionG5;
    }
}

}  // namespace

CardSim::CardSim(Identity id) { state_.identity = std::move(id); }

Identity CardSim::identity() const {
    std::lock_guard<std::recursive_mutex> lk(m_);
    return state_.identity;
}

void CardSim::setIdentity(const Identity& id) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    state_.identity = id;
}

void CardSim::on(uint8_t group, uint8_t code, Handler h) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    handlers_[{group, code}] = std::move(h);
}

void CardSim::off(uint8_t group, uint8_t code) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    handlers_.erase({group, code});
}

void CardSim::onInvalid(Handler h) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    invalidHandler_ = std::move(h);
}

void CardSim::setAnswer(uint8_t group, uint8_t code, Answer a) {
    // Goes through on(), so it replaces a handler already set for the pair, off() removes it, and
    // on() does the locking.
    on(group, code, [a](const Request&, CardState&) { return a; });
}

void CardSim::scriptAnswer(Match m, Answer a, int times) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    // Appended at the end, so of two entries matching the same request the earlier one is used up
    // first.
    script_.push_back({m, std::move(a), times});
}

void CardSim::injectFault(Match m, Fault f, int times) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    faults_.push_back({m, std::move(f), times});
}

// Handlers set through on(), setAnswer() and onInvalid() stay in place.
void CardSim::clearScript() {
    std::lock_guard<std::recursive_mutex> lk(m_);
    script_.clear();
    faults_.clear();
}

void CardSim::setLogger(Logger l) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    logger_ = std::move(l);
}

Answer CardSim::chooseAnswer(const Request& r) {
    // The script is asked before validity is tested, so it can answer an invalid frame too. A
    // matching entry of kind Default is still used up, but the choice then falls through to the
    // handlers.
    if (auto s = takeFirstMatch(script_, r); s && s->answer.kind != Answer::Kind::Default) return s->answer;
    if (!r.valid()) {
        if (invalidHandler_) {
            Answer a = invalidHandler_(r, state_);
            if (a.kind != Answer::Kind::Default) return a;
        }
        return Answer::none();
    }
    auto h = handlers_.find({r.group, r.code});
    if (h != handlers_.end()) {
        // A handler gets the live state and may change it; returning Default hands the request on
        // to defaultAnswer().
        Answer a = h->second(r, state_);
        if (a.kind != Answer::Kind::Default) return a;
    }
    return defaultAnswer(r, state_);
}

Fault CardSim::takeFault(const Request& r) {
    // Faults are counted apart from answers: a matching fault is used up even when the chosen
    // answer sends nothing.
    if (auto f = takeFirstMatch(faults_, r)) return f->fault;
    return Fault{};
}

// Reads state_.identity without locking, so callers must hold the mutex.
Reply CardSim::buildReply(const Request& r, const Answer& a, const Fault& f) const {
    Reply reply;
    // Timing, closing and leading bytes are copied before the early return below, so they take
    // effect even when no frame is sent.
    reply.delay = f.delay;
    reply.splitAt = f.splitAt;
    reply.splitPause = f.splitPause;
    reply.closeBefore = f.closeBefore;
    reply.closeAfter = f.closeAfter;
    reply.leading = f.leading;
    reply.leadingPause = f.leadingPause;
    if (f.closeBefore || f.noAnswer || a.kind == Answer::Kind::None) return reply;

    Bytes wire;
    if (a.kind == Answer::Kind::Raw) {
        wire = a.bytes;
    } else {
        const Identity& id = state_.identity;
        Bytes data;
        // These starting values make a plain acknowledgement, and a refusal changes the code to 1.
        // A data answer uses the request's group and its code plus 0x80, so code 0x02 is answered
        // with 0x82.
        uint8_t group = 0xA0, code = 0;
        uint16_t status = 0;
        if (a.kind == Answer::Kind::Data) {
            group = r.group;
            code = static_cast<uint8_t>(r.code + 0x80);
            data = a.bytes;
            status = a.status;
            for (size_t i = 0; i < f.extraData; ++i) data.push_back(static_cast<uint8_t>(0xE0 + i));
        } else if (a.kind == Answer::Kind::Refuse) {
            code = 1;
            status = a.errorCode;
        }
        // Comes after the defaults by kind, so an answer can override either value.
        if (a.group) group = *a.group;
        if (a.code) code = *a.code;

        AnswerFields fields;
        fields.layout = layoutFor(a.framing, id);
        fields.word0 = r.word2;
        fields.word2 = r.destination;
        fields.typeWord = id.typeWord;
        fields.byte5 = id.byte5;
        fields.byte9 = id.byte9;
        fields.serial = r.serial;
        if (id.frameVersion && *id.frameVersion != kVersionG5 && *id.frameVersion != kVersionG6)
            fields.versionByte = *id.frameVersion;
        // Set after the identity's own version byte, so the fault wins when both are present.
        if (f.version) fields.versionByte = *f.version;
        if (f.scrambleKey && fields.layout != kVersionBulk) {
            fields.scrambled = true;
            fields.key = *f.scrambleKey;
            fields.marker = f.scrambleMarker;
        }
        Bytes payload = makePayload(group, code, status, data);
        // Overwritten before the body is built around the payload, so the frame carries a length
        // that need not match its data.
        if (f.datalen) put16(payload, 7, *f.datalen);
        Bytes body = buildAnswerBody(fields, payload);
        if (f.badCrc) {
            if (fields.layout == kVersionBulk) {
                body[body.size() - 2] ^= 0xFF;
            } else {
                body[24] ^= 0xFF;  // the XOR covers the CRC: keep it matching
                const size_t x = xorOffset(fields.layout);
                body[x] = xorOf(body.data(), x);
            }
        }
        // Follows the CRC fault, which recomputes the XOR. With both faults set, the fresh XOR is
        // inverted here and both checks fail.
        if (f.badXor && fields.layout != kVersionBulk) body[xorOffset(fields.layout)] ^= 0xFF;
        // Escaping comes after the body faults, so bytes they changed are escaped like any others.
        wire = escapeFrame(body);
    }
    // These work on the finished wire bytes and so reach raw answers as well. The trailing bytes
    // are added afterwards, which keeps badEnd on the frame's own last byte.
    if (f.badStart && !wire.empty()) wire.front() = 0x00;
    if (f.badEnd && !wire.empty()) wire.back() = 0x00;
    wire.insert(wire.end(), f.trailing.begin(), f.trailing.end());
    reply.bytes = std::move(wire);
    return reply;
}

std::string CardSim::logLine(const Request& r, const Answer& a, const Reply& reply) const {
    // snprintf cuts longer text to fit the buffer; the request detail and the answer's note are
    // joined as strings and are not cut.
    char buf[256];
    std::string line;
    if (!r.valid()) {
        std::snprintf(buf, sizeof buf, "#%zu invalid frame (%s), %zu wire bytes", r.index,
                      r.error.c_str(), r.wire.size());
        line = buf;
    } else {
        const char* meaning = commandMeaning(r.group, r.code);
        std::snprintf(buf, sizeof buf, "#%zu %s %02X/%02X %s: %zu data byte%s", r.index,
                      kindName(r.kind), r.group, r.code, meaning ? meaning : "(unknown command)",
                      r.data.size(), r.data.size() == 1 ? "" : "s");
        line = buf;
        std::string detail = requestDetail(r);
        if (!detail.empty()) line += " [" + detail + "]";
        if (r.kind != RequestKind::Bulk) {
            std::snprintf(buf, sizeof buf, ", serial %u", r.serial);
            line += buf;
        }
    }
    const char* what = "no answer";
    // Closing is tested first because buildReply() leaves the bytes empty in that case, which
    // would otherwise read as "no answer".
    if (reply.closeBefore) what = "close";
    else if (!reply.bytes.empty()) {
        switch (a.kind) {
        case Answer::Kind::Data: what = "data"; break;
        case Answer::Kind::Refuse: what = "refused"; break;
        case Answer::Kind::Raw: what = "raw bytes"; break;
        default: what = "ack";
        }
    }
    std::snprintf(buf, sizeof buf, " -> %s", what);
    line += buf;
    if (!a.note.empty() && !reply.bytes.empty()) line += " [" + a.note + "]";
    if (!reply.bytes.empty()) {
        std::snprintf(buf, sizeof buf, " (%zu bytes)", reply.bytes.size());
        line += buf;
    }
    return line;
}

Reply CardSim::process(const Bytes& wire) {
    Request r = decodeRequest(wire);
    r.received = std::chrono::steady_clock::now();
    std::lock_guard<std::recursive_mutex> lk(m_);
    // Handlers run here, before the recorder has given the request its index.
    Answer a = chooseAnswer(r);
    Fault f = takeFault(r);
    Reply reply = buildReply(r, a, f);
    r.answer = reply.leading;
    r.answer.insert(r.answer.end(), reply.bytes.begin(), reply.bytes.end());
    // add() takes r by move, so the logger needs its own copy, completed with the index the
    // recorder returns.
    Request copy = r;
    size_t idx = recorder_.add(std::move(r));
    copy.index = idx;
    if (logger_) logger_(logLine(copy, a, reply));
    return reply;
}

Bytes CardSim::handle(const Bytes& wire) {
    Reply reply = process(wire);
    // A close before the answer yields nothing, not even the leading bytes. Delays, pauses and
    // split points are not acted on here.
    if (reply.closeBefore) return {};
    Bytes out = reply.leading;
    out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
    return out;
}

Bytes CardSim::frameAnswer(const Request& req, const Answer& a) const {
    std::lock_guard<std::recursive_mutex> lk(m_);
    return buildReply(req, a, Fault{}).bytes;
}

Bytes CardSim::heartbeatFrame(const Bytes& data) {
    std::lock_guard<std::recursive_mutex> lk(m_);
    // Steps before use, so the first heartbeat carries the starting serial plus 2. The cast wraps
    // at 65536: 65534 is followed by 0.
    heartbeatSerial_ = static_cast<uint16_t>(heartbeatSerial_ + 2);
    AnswerFields fields;
    fields.layout = state_.identity.generation6() ? kVersionG6 : kVersionG5;
    fields.typeWord = state_.identity.typeWord;
    fields.byte5 = state_.identity.byte5;
    fields.byte9 = state_.identity.byte9;
    fields.serial = heartbeatSerial_;
    return escapeFrame(buildAnswerBody(fields, makePayload(0xA4, 0x82, 0, data)));
}

Bytes CardSim::searchAnswerFrame(uint16_t serial) const {
    // Encodes and decodes a search request of its own, so that buildReply() gets a real Request
    // with this serial.
    Request req = decodeRequest(encodeSearchRequest(serial));
    std::lock_guard<std::recursive_mutex> lk(m_);
    return buildReply(req, Answer::data(state_.identity.searchAnswerData()), Fault{}).bytes;
}

}  // namespace cardsim
