#pragma once
// The simulated card, independent of any transport: decodes a request, records
// it, picks the answer (one-shot script, registered handler, built-in default)
// and applies a scripted fault. Transports feed it frames and write the Reply.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "cardsim/Answer.h"
#include "cardsim/CardState.h"
#include "cardsim/Fault.h"
#include "cardsim/Recorder.h"
#include "cardsim/Request.h"

namespace cardsim {

// What a transport writes for one request.
struct Reply {
    Bytes leading;            // written first (then leadingPause)
    Millis leadingPause{0};
    Bytes bytes;              // the answer, trailing bytes included
    Millis delay{0};          // before anything is written
    size_t splitAt = 0;       // 0: one write
    Millis splitPause{0};
    bool closeBefore = false; // close the connection, write nothing
    bool closeAfter = false;
    bool silent() const { return leading.empty() && bytes.empty(); }
};

class CardSim {
public:
    using Handler = std::function<Answer(const Request&, CardState&)>;
    using Logger = std::function<void(const std::string&)>;

    explicit CardSim(Identity id = Identity::gen6());

    Identity identity() const;
    void setIdentity(const Identity& id);

    // ---- answers ----
    // Handler for one command; replaces an earlier one for the pair. Returning
    // Answer::pass() falls through to the built-in default.
    void on(uint8_t group, uint8_t code, Handler h);
    void off(uint8_t group, uint8_t code);
    // Handler for frames that fail to decode (default: no answer).
    void onInvalid(Handler h);
    // Always answer this pair with a (a handler returning a).
    void setAnswer(uint8_t group, uint8_t code, Answer a);
    // One-shot answers, taken in order by the first matching request(s).
    void scriptAnswer(Match m, Answer a, int times = 1);
    // One-shot faults, taken in order by the first matching request(s).
    void injectFault(Match m, Fault f, int times = 1);
    void clearScript();  // scripted answers and faults

    // ---- processing ----
    // One request frame as received -> what to write.
    Reply process(const Bytes& wire);
    // The same without timing: leading bytes and answer concatenated, empty
    // when the card stays silent (for datagram transports).
    Bytes handle(const Bytes& wire);

    // ---- codec on this card's identity ----
    Bytes frameAnswer(const Request& req, const Answer& a) const;
    Bytes heartbeatFrame(const Bytes& data = {});
    Bytes searchAnswerFrame(uint16_t serial = 2) const;

    // ---- records ----
    Recorder& recorder() { return recorder_; }
    std::vector<Request> requests() const { return recorder_.all(); }
    bool waitForRequests(size_t n, Millis timeout = Millis{5000}) const {
        return recorder_.waitFor(n, timeout);
    }
    void clearRequests() { recorder_.clear(); }

    // ---- state shared with handlers ----
    template <class F>
    auto withState(F&& f) {
        std::lock_guard<std::recursive_mutex> lk(m_);
        return f(state_);
    }
    // One line per request (default: none).
    void setLogger(Logger l);

private:
    struct Scripted {
        Match match;
        Answer answer;
        int times;
    };
    struct Injected {
        Match match;
        Fault fault;
        int times;
    };
    Answer chooseAnswer(const Request& r);
    Fault takeFault(const Request& r);
    Reply buildReply(const Request& r, const Answer& a, const Fault& f) const;
    std::string logLine(const Request& r, const Answer& a, const Reply& reply) const;

    mutable std::recursive_mutex m_;
    CardState state_;
    std::map<std::pair<uint8_t, uint8_t>, Handler> handlers_;
    Handler invalidHandler_;
    std::deque<Scripted> script_;
    std::deque<Injected> faults_;
    Logger logger_;
    uint16_t heartbeatSerial_ = 0;
    Recorder recorder_;
};

}  // namespace cardsim
