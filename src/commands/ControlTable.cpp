#include "commands/ControlTable.h"

#include <cstring>

namespace {

constexpr uint8_t kControl = 0xA2;
constexpr uint8_t kFiles = 0xA1;
constexpr uint8_t kNetwork = 0xA4;

constexpr ControlCommand kCommands[] = {
    {Control::Search, kControl, 0x00, kAnswerRoom},
    {Control::SysReset, kControl, 0x01, kAnswerRoom},
    {Control::CoerceOnOff, kControl, 0x05, kAnswerRoom},
    {Control::CancelTimingOnOff, kControl, 0x08, kAnswerRoom},
    {Control::SetBrightness, kControl, 0x07, kAnswerRoom},
    {Control::ReadControllerID, kControl, 0x0A, 8},
    {Control::ScreenLock, kControl, 0x0D, kAnswerRoom},
    {Control::ProgramLock, kControl, 0x0E, kAnswerRoom},
    {Control::ControllerStatus, kControl, 0x0F, 61},
    {Control::SetPassword, kControl, 0x10, kAnswerRoom},
    {Control::DeletePassword, kControl, 0x11, kAnswerRoom},
    {Control::SetDelayTime, kControl, 0x12, kAnswerRoom},
    {Control::SetBtnFunc, kControl, 0x13, kAnswerRoom},
    {Control::SetTimingReset, kControl, 0x14, kAnswerRoom},
    {Control::SetDispMode, kControl, 0x15, kAnswerRoom},
    {Control::GetStopwatch, kControl, 0x18, kAnswerRoom},
    {Control::GetSensorBrightness, kControl, 0x19, kAnswerRoom},
    {Control::SetSpeedAdjust, kControl, 0x1A, kAnswerRoom},
    {Control::SetScreenAddress, kControl, 0x1B, kAnswerRoom},
    {Control::SetExternalRelay, kControl, 0x32, kAnswerRoom},
    {Control::SetGlobalVolume, kControl, 0x35, kAnswerRoom},
    {Control::NetworkInfo6G, kNetwork, 0x03, 342},
    {Control::FirmwareActivate, kControl, 0x03, kAnswerRoom},
    {Control::OfsFormat, kFiles, 0x00, kAnswerRoom},
    {Control::OfsStartFileTransf, kFiles, 0x08, kAnswerRoom},
    {Control::OfsEndFileTransf, kFiles, 0x09, kAnswerRoom},
    {Control::OfsGetMemoryVolume, kFiles, 0x12, 8},
    {Control::OfsStartReedFile, kFiles, 0x04, 12},
    {Control::ConfStartReedFile, kFiles, 0x0D, 12},
    {Control::OfsGetTransStatus, kFiles, 0x13, 13},
};

constexpr bool tableInEnumOrder() {
    for (size_t i = 0; i < sizeof kCommands / sizeof kCommands[0]; ++i) {
        if (static_cast<size_t>(kCommands[i].which) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableInEnumOrder(), "command table follows the Control order");

}  // namespace

const ControlCommand& controlCommand(Control which) {
    return kCommands[static_cast<size_t>(which)];
}

int runControl(const CardLink& link, Control which, const Payload& data, uint8_t* out,
               int16_t* capacityOut) {
    if (!data.ok()) {
        return -1;
    }
    const ControlCommand& cmd = controlCommand(which);
    uint8_t dropped[kAnswerRoom];
    if (out == nullptr) {
        std::memset(dropped, 0, sizeof dropped);
        out = dropped;
    }
    return withCard(link, [&](KS_command& card) {
        int16_t capacity = cmd.capacity;
        int rc = exchange(card, cmd.group, cmd.code, data.data(), data.size(), out, capacity);
        if (capacityOut != nullptr) {
            *capacityOut = capacity;
        }
        return rc;
    });
}
