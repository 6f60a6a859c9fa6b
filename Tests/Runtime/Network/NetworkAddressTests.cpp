/*
 * Checks which IPv4 texts count as public and which of the machine's own addresses are reported.
 * The first two tests work on fixed texts. The last two ask the real interfaces, so they compare
 * against whatever GetInterfaceAddresses returns, which may be an empty list.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/NetworkAddresses.h"

namespace
{
TEST(NetworkAddresses, PrivateLinkLocalLoopbackAndSharedAddressesAreNotPublic)
{
    const struct
    {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"10.0.0.1", false},       {"10.255.255.254", false}, {"10.0.0.0", true},         {"10.255.255.255", true},
        {"172.16.0.1", false},     {"172.31.255.254", false}, {"172.32.0.1", true},       {"169.254.3.4", false},
        {"192.168.1.20", false},   {"192.168.0.0", true},     {"127.0.0.1", false},       {"127.8.9.10", false},
        {"100.64.0.1", false},     {"100.127.255.255", false}, {"100.128.0.1", true},     {"8.8.4.4", true},
        {"not an address", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPublicIPv4(c.address), c.isPublic) << c.address;
}

TEST(NetworkAddresses, AnyPublicInterfaceAddressCounts)
{
    EXPECT_FALSE(HavePublicAddress(AddressTexts{}));
    EXPECT_TRUE(HavePublicAddress(AddressTexts{"203.0.113.5", "192.168.1.20"}));
    EXPECT_TRUE(HavePublicAddress(AddressTexts{"192.168.1.20", "203.0.113.5"}));
    EXPECT_FALSE(HavePublicAddress(AddressTexts{"192.168.1.20", "10.1.1.1"}));
}

TEST(NetworkAddresses, InterfaceAddressesLeaveOutLoopbackAndAreAtMostTen)
{
    const AddressTexts addresses = GetInterfaceAddresses();
    EXPECT_LE(addresses.size(), kMaxInterfaceAddresses);
    for (const EngineString& address : addresses)
        EXPECT_NE(address, "127.0.0.1");
}

TEST(NetworkAddresses, TheLocalAddressIsTheOneTowardsTheProbe)
{
    // Loopback answers here although GetInterfaceAddresses leaves it out.
    EXPECT_EQ(GetLocalIP("127.0.0.1"), "127.0.0.1");
    // A broadcast address cannot be connected to without permission: the first interface
    // address answers, or none.
    const AddressTexts addresses = GetInterfaceAddresses();
    EXPECT_EQ(GetLocalIP("255.255.255.255"), addresses.empty() ? EngineString("0.0.0.0") : addresses.front());
    // Text that is no address takes the same fallback, down to 0.0.0.0.
    EXPECT_EQ(GetLocalIP("no address"), addresses.empty() ? EngineString("0.0.0.0") : addresses.front());
}
}
