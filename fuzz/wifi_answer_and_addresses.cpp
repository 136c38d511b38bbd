// Module answers and caller address texts of any content: no read or write outside
// the answer, the 64-byte outputs or the records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "commands/NetworkRecord.h"
#include "commands/WifiAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char slots[kWifiOutputs][kWifiFieldMax];
    char* outs[kWifiOutputs];
    for (size_t i = 0; i < kWifiOutputs; ++i) outs[i] = slots[i];
    TakeModuleParameters(data, size, outs);
    TakeSsidPassword(data, size, slots[0], slots[1]);

    const std::string text(reinterpret_cast<const char*>(data), size);
    uint8_t address[4];
    uint8_t mac[kMacSize];
    ParseDottedAddress(text.c_str(), address);
    ParseMacText(text.c_str(), mac);
    if (IsSafeWifiText(text.c_str())) {
        const std::string command = BuildAccessPointCommand(text.c_str(), text.c_str());
        if (command.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    }
    return 0;
}
