#include "platform/LocalAdapters.h"

#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

std::vector<std::string> SelectAdapterAddresses(const std::vector<AdapterAddress>& all) {
    std::vector<std::string> seen;
    std::vector<std::string> out;
    for (const AdapterAddress& a : all) {
        if (std::find(seen.begin(), seen.end(), a.name) != seen.end()) {
            continue;
        }
        seen.push_back(a.name);
        if (a.loopback || a.address == "0.0.0.0") {
            continue;
        }
        out.push_back(a.address);
    }
    return out;
}

int ListLocalAdapterAddresses(std::vector<std::string>& out) {
    out.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return errno != 0 ? errno : -1;
    }
    std::vector<AdapterAddress> all;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET || it->ifa_name == nullptr) {
            continue;
        }
        const auto* sin = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) == nullptr) {
            continue;
        }
        AdapterAddress a;
        a.name = it->ifa_name;
        a.address = text;
        a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        all.push_back(std::move(a));
    }
    freeifaddrs(list);
    out = SelectAdapterAddresses(all);
    return 0;
}
