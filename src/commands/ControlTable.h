#pragma once
// Every one-request card command: its group, code and answer room. The
// exports differ only in the request data they build and what they take
// from the answer, so they all run through runControl.
#include <cstdint>

#include "commands/CardCall.h"
#include "commands/Payload.h"

enum class Control : uint8_t {
    Search,
    SysReset,
    CoerceOnOff,
    CancelTimingOnOff,
    SetBrightness,
    ReadControllerID,
    ScreenLock,
    ProgramLock,
    ControllerStatus,
    SetPassword,
    DeletePassword,
    SetDelayTime,
    SetBtnFunc,
    SetTimingReset,
    SetDispMode,
    GetStopwatch,
    GetSensorBrightness,
    SetSpeedAdjust,
    SetScreenAddress,
    SetExternalRelay,
    SetGlobalVolume,
    NetworkInfo6G,
    FirmwareActivate,
    OfsFormat,
    OfsStartFileTransf,
    OfsEndFileTransf,
    OfsGetMemoryVolume,
    OfsStartReedFile,
    ConfStartReedFile,
    OfsGetTransStatus,
};

struct ControlCommand {
    Control which;
    uint8_t group;
    uint8_t code;
    int16_t capacity;  // answer room; the answer goes to the caller's buffer or a local one
};

const ControlCommand& controlCommand(Control which);

// Runs one command. out == nullptr drops the answer into a zeroed local
// buffer; otherwise out must hold the command's capacity. capacityOut, when
// given, receives what the exchange left in the capacity word.
int runControl(const CardLink& link, Control which, const Payload& data, uint8_t* out = nullptr,
               int16_t* capacityOut = nullptr);
