// Generation-6 clock exports: each has its own body, so that its missing-area
// line carries its own name.
#include <cstring>

#include "areas/TimeArea_G6.h"
#include "program/ProgramExportG6.h"
#include "zm_sdk_dual_server.h"

using program_export::areaOf;
using program_export::areaOrMessage;
using program_export::run;

namespace {

// Runs op on the generation-6 clock with the id; else the export's line and -1.
template <class Op>
int onClock(const char* name, uint16_t areaId, Op&& op) {
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        TimeArea_G6* clock = areaOrMessage<TimeArea_G6>(p, areaId, name);
        return clock == nullptr ? -1 : op(*clock);
    });
}

int addAnalog(const char* name, uint16_t areaId, const ClockHandsG6* hands, int dialStyle,
              const ClockDialColors* colors) {
    if (hands == nullptr || colors == nullptr) return -1;
    return onClock(name, areaId, [&](TimeArea_G6& clock) {
        return clock.AddAnalogClock(reinterpret_cast<const uint8_t*>(hands), dialStyle,
                                    reinterpret_cast<const uint8_t*>(colors));
    });
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_timeAreaSetBattleTime_G6(uint16_t areaId,
                                                       const ClockBattleTime* battle) {
    if (battle == nullptr) return -1;
    return onClock("zmDual_program_timeAreaSetBattleTime_G6", areaId,
                   [&](TimeArea_G6& clock) { return clock.SetBattleTime(battle->bytes); });
}

ZMDUAL_API int zmDual_program_timeAreaCancleBattleTime_G6(uint16_t areaId) {
    return onClock("zmDual_program_timeAreaCancleBattleTime_G6", areaId, [](TimeArea_G6& clock) {
        clock.CancelBattleTime();
        return 0;
    });
}

ZMDUAL_API int zmDual_program_timeAreaAddContent_G6(uint16_t areaId, const ClockContent* content) {
    if (content == nullptr) return -1;
    return onClock("zmDual_program_timeAreaAddContent_G6", areaId,
                   [&](TimeArea_G6& clock) { return clock.AddContent(content); });
}

ZMDUAL_API int zmDual_program_fontPath_timeAreaAddContent_G6(uint16_t areaId,
                                                             const ClockContent* content) {
    if (content == nullptr) return -1;
    return onClock("zmDual_program_fontPath_timeAreaAddContent_G6", areaId,
                   [&](TimeArea_G6& clock) { return clock.AddContentFontPath(content); });
}

ZMDUAL_API int zmDual_program_timeAreaChangeContent_G6(uint16_t areaId,
                                                       const ClockContent* content) {
    if (content == nullptr) return -1;
    return onClock("zmDual_program_timeAreaChangeContent_G6", areaId,
                   [&](TimeArea_G6& clock) { return clock.ChangeContent(content); });
}

ZMDUAL_API int zmDual_program_timeAreaAddAnalogClock_G6(uint16_t areaId, const ClockHandsG6* hands,
                                                        int dialStyle,
                                                        const ClockDialColors* colors) {
    return addAnalog("zmDual_program_timeAreaAddAnalogClock_G6", areaId, hands, dialStyle, colors);
}

ZMDUAL_API int zmDual_program_timeAreaChangeAnalogClock_G6(uint16_t areaId,
                                                           const ClockHandsG6* hands,
                                                           int dialStyle,
                                                           const ClockDialColors* colors) {
    return addAnalog("zmDual_program_timeAreaChangeAnalogClock_G6", areaId, hands, dialStyle,
                     colors);
}

ZMDUAL_API int zmDual_program_timeAreaAddCounterTimer_G6(uint16_t areaId,
                                                         const ClockCounter* counter,
                                                         const char* dayWord, const char* hourWord,
                                                         const char* minuteWord,
                                                         const char* secondWord,
                                                         const char* counterText) {
    if (counter == nullptr) return -1;
    return run("zmDual_program_timeAreaAddCounterTimer_G6", ProgramClass::G6, [&](ProgramObj& p) {
        TimeArea_G6* clock = areaOf<TimeArea_G6>(p, areaId);
        if (clock == nullptr) {
            std::printf("Error:zmDual_program_timeAreaAddCounterTimer_G6==>Can not find the area. "
                        "please check areaID.\n");
            return -1;
        }
        // The 14-byte record, then 14 as a u64, then zeros.
        uint8_t params[TimeArea_G6::kCounterParamsSize] = {};
        std::memcpy(params, counter, sizeof *counter);
        params[sizeof *counter] = sizeof *counter;
        if (clock->AddCounterTimer(params, counterText) != 0) return -1;
        clock->SetCounterWords(dayWord, hourWord, minuteWord, secondWord);
        return 0;
    });
}

ZMDUAL_API int zmDual_program_timeAreaChangeDialPic_G6(uint16_t areaId, const char* pngPath) {
    if (pngPath == nullptr) return -1;
    return onClock("zmDual_program_timeAreaChangeDialPic_G6", areaId,
                   [&](TimeArea_G6& clock) { return clock.ChangeDialPic(pngPath); });
}

ZMDUAL_API int zmDual_program_timeAreaRemoveDialPic_G6(uint16_t areaId) {
    return onClock("zmDual_program_timeAreaRemoveDialPic_G6", areaId, [](TimeArea_G6& clock) {
        clock.RemoveDialPic();
        return 0;
    });
}

}  // extern "C"
