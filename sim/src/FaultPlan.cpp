#include "cardsim/FaultPlan.h"

#include <climits>

#include "cardsim/CardSim.h"

namespace cardsim {

void FaultPlan::applyTo(CardSim& sim) const {
    if (at == 0) {
        const int always = INT_MAX;  // never used up in a run
        sim.injectFault(Match::any(), fault, always);
        if (refuse) sim.scriptAnswer(Match{}, Answer::refuse(*refuse), always);
        return;
    }
    // The requests before the nth use up entries that change nothing; scripts
    // are taken in order, so the nth request meets the real ones.
    const int before = at - 1 > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(at - 1);
    if (before > 0) {
        sim.injectFault(Match::any(), Fault{}, before);
        if (refuse) sim.scriptAnswer(Match::any(), Answer::pass(), before);
    }
    sim.injectFault(Match::any(), fault, 1);
    if (refuse) sim.scriptAnswer(Match::any(), Answer::refuse(*refuse), 1);
}

std::string FaultPlan::describe() const {
    std::string d;
    auto add = [&d](const std::string& part) { d += (d.empty() ? "" : ", ") + part; };
    if (fault.noAnswer) add("silent");
    if (fault.delay.count() > 0) add("delay " + std::to_string(fault.delay.count()) + " ms");
    if (refuse) add("refuse with error " + std::to_string(*refuse));
    if (fault.closeBefore) add("close");
    if (fault.badCrc) add("bad CRC");
    if (d.empty()) add("none");
    if (at == 0) return d + ", every request";
    return d + ", request " + std::to_string(at) + " only (logged as #" + std::to_string(at - 1) + ")";
}

}  // namespace cardsim
