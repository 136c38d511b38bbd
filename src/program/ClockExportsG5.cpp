// Generation-5 clock exports. They serve the clocks of either generation:
// a generation-6 clock takes the generation-5 setters as well.
#include <cstring>

#include "areas/TimeArea.h"
#include "program/ProgramExport.h"
#include "zm_sdk_dual_server.h"

using program_export::areaOf;
using program_export::run;

namespace {

enum class ContentBy { Family, Path, Kept };

int setContent(const char* name, uint16_t areaId, const ClockContent* content, ContentBy by) {
    if (content == nullptr) return -1;
    return run(name, ProgramClass::G5, [&](ProgramObj& p) {
        TimeArea* clock = areaOf<TimeArea>(p, areaId);
        if (clock == nullptr) return -1;
        switch (by) {
        case ContentBy::Family: return clock->AddContent(content);
        case ContentBy::Path: return clock->AddContentFontPath(content);
        case ContentBy::Kept: break;
        }
        return clock->ChangeContent(content);
    });
}

// Runs op on the clock with the id; -1 when there is none.
template <class Op>
int onClock(const char* name, uint16_t areaId, Op&& op) {
    return run(name, ProgramClass::G5, [&](ProgramObj& p) {
        TimeArea* clock = areaOf<TimeArea>(p, areaId);
        return clock == nullptr ? -1 : op(*clock);
    });
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_timeAreaAddContent(uint16_t areaId, const ClockContent* content) {
    return setContent("zmDual_program_timeAreaAddContent", areaId, content, ContentBy::Family);
}

ZMDUAL_API int zmDual_program_fontPath_timeAreaAddContent(uint16_t areaId,
                                                          const ClockContent* content) {
    return setContent("zmDual_program_fontPath_timeAreaAddContent", areaId, content,
                      ContentBy::Path);
}

ZMDUAL_API int zmDual_program_timeAreaChangeContent(uint16_t areaId, const ClockContent* content) {
    return setContent("zmDual_program_timeAreaChangeContent", areaId, content, ContentBy::Kept);
}

ZMDUAL_API int zmDual_program_timeAreaGetOnePage(uint16_t areaId, OnePageImage* out) {
    if (out == nullptr) return -1;
    std::memset(out, 0, sizeof *out);
    return onClock("zmDual_program_timeAreaGetOnePage", areaId,
                   [&](TimeArea& clock) { return clock.GetOnePage(out); });
}

ZMDUAL_API int zmDual_program_timeAreaAddAnalogClock(uint16_t areaId, const ClockHandsG5* hands,
                                                     int dialStyle,
                                                     const ClockDialColors* colors) {
    if (hands == nullptr || colors == nullptr) return -1;
    return onClock("zmDual_program_timeAreaAddAnalogClock", areaId, [&](TimeArea& clock) {
        return clock.SetAnalogClock(reinterpret_cast<const uint8_t*>(hands), dialStyle,
                                    reinterpret_cast<const uint8_t*>(colors));
    });
}

ZMDUAL_API int zmDual_program_timeAreaChangeAnalogClock(uint16_t areaId,
                                                        const ClockHandsG5* hands, int dialStyle,
                                                        const ClockDialColors* colors) {
    return zmDual_program_timeAreaAddAnalogClock(areaId, hands, dialStyle, colors);
}

ZMDUAL_API int zmDual_program_timeAreaChangeDialPic(uint16_t areaId, const char* pngPath) {
    if (pngPath == nullptr) return -1;
    return onClock("zmDual_program_timeAreaChangeDialPic", areaId,
                   [&](TimeArea& clock) { return clock.ChangeDialPic(pngPath); });
}

ZMDUAL_API int zmDual_program_timeAreaChangeDialPicAdd_G56(uint16_t areaId, const uint8_t* png,
                                                           int length) {
    if (png == nullptr || length <= 0) return -1;
    return onClock("zmDual_program_timeAreaChangeDialPicAdd_G56", areaId,
                   [&](TimeArea& clock) { return clock.ChangeDialPicAdd(png, length); });
}

ZMDUAL_API int zmDual_program_timeAreaRemoveDialPic(uint16_t areaId) {
    return onClock("zmDual_program_timeAreaRemoveDialPic", areaId, [](TimeArea& clock) {
        clock.RemoveDialPic();
        return 0;
    });
}

}  // extern "C"
