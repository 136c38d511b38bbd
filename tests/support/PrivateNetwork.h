#pragma once
// A private network for tests that broadcast or reach fixed addresses: the calling
// thread, and every thread it starts afterwards, leaves the host's network for a fresh
// namespace. Inside it:
//   veth0  10.77.0.1/24  the only adapter the library lists (its peer veth1 has no address)
//   lo     127.0.0.1 and the simulated hosts 10.77.0.2 (card), 10.77.0.3 (Wi-Fi module)
//          and 192.168.100.1 (the module's access point)
// Must be called before any other thread exists (refused otherwise). Returns "" once
// inside (also on later calls), else why it failed; callers must then fail instead of
// touching the host network.
#include <string>

namespace privnet {

constexpr const char* kLibraryAddress = "10.77.0.1";
constexpr const char* kCardAddress = "10.77.0.2";
constexpr const char* kModuleAddress = "10.77.0.3";
constexpr const char* kAccessPointAddress = "192.168.100.1";

std::string Enter();

}  // namespace privnet
