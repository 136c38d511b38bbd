#pragma once
// IPv4 addresses of the local network adapters, for sending broadcasts from each.
#include <string>
#include <vector>

struct AdapterAddress {
    std::string name;     // interface name
    std::string address;  // dotted IPv4 text
    bool loopback = false;
};

// Keeps, in list order, the first address of each interface; drops loopback
// interfaces and the unconfigured address "0.0.0.0" (exact match only).
std::vector<std::string> SelectAdapterAddresses(const std::vector<AdapterAddress>& all);

// Fills out with the selected addresses of this host; 0 or the errno of the query.
int ListLocalAdapterAddresses(std::vector<std::string>& out);
