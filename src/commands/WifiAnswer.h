#pragma once
// Texts for the Wi-Fi module and the cutting of its read-back answers into the
// caller's outputs.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kWifiFieldMax = 64;
constexpr size_t kWifiTextLimit = 256;
constexpr size_t kWifiOutputs = 11;

// An SSID or password that can travel inside "AT+AP=": shorter than 256 bytes and
// free of "," and control bytes, which would change the command.
bool IsSafeWifiText(const char* text);
// "AT+AP=" ssid "," security "," password ",11"; security "0" for an empty password.
std::string BuildAccessPointCommand(const char* ssid, const char* password);

// Answer of "AT+INQUIRY": field 1 to ssid, field 2 to password.
void TakeSsidPassword(const uint8_t* answer, size_t n, char* ssid, char* password);
// Answer of "AT+CHECKPAR": fields to outputs (outs[0] is output 1) by the mode in field 1.
void TakeModuleParameters(const uint8_t* answer, size_t n, char* const outs[kWifiOutputs]);
