// Which local addresses the broadcast transport sends from.
#include <gtest/gtest.h>

#include "platform/LocalAdapters.h"

TEST(LocalAdapters, FirstAddressPerInterfaceWithoutLoopbackOrUnconfigured) {
    const std::vector<AdapterAddress> all = {
        {"lo", "127.0.0.1", true},     {"eth0", "10.0.0.0", false},  {"eth0", "10.0.0.7", false},
        {"eth1", "0.0.0.0", false},    {"eth1", "172.16.0.2", false}, {"wlan0", "100.0.0.0", false},
        {"lo", "192.168.100.1", true}, {"eth2", "110.0.0.0", false},
    };
    const std::vector<std::string> expected = {"10.0.0.0", "100.0.0.0", "110.0.0.0"};
    EXPECT_EQ(SelectAdapterAddresses(all), expected);
    EXPECT_TRUE(SelectAdapterAddresses({}).empty());
}
