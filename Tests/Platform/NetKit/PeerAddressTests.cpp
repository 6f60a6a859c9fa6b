/*
 * Checks how peer addresses and GUIDs compare, print and parse. The parsing tests reuse one object
 * on purpose, because what it held before matters: a missing port keeps the old one, and a refused
 * text must change nothing.
 */
#include <gtest/gtest.h>

#include "Platform/NetKit/PeerAddress.h"

using NetKit::PeerAddress;
using NetKit::PeerGuid;

TEST(NetKitPeerAddress, EqualityIgnoresTheSystemIndex)
{
    PeerAddress a = PeerAddress::FromDotted("192.168.1.7", 25000);
    PeerAddress b = a;
    b.systemIndex = 3;
    EXPECT_EQ(a, b);
    // Port and host both take part in the comparison, unlike the index.
    b.port = 25001;
    EXPECT_NE(a, b);
    PeerAddress c = PeerAddress::FromDotted("192.168.1.8", 25000);
    EXPECT_NE(a, c);
}

TEST(NetKitPeerAddress, TextsOfSetAndUnassignedAddresses)
{
    EXPECT_EQ(PeerAddress::Unassigned().ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    EXPECT_EQ(PeerAddress::Unassigned().ToString(false), "UNASSIGNED_SYSTEM_ADDRESS");
    const PeerAddress address = PeerAddress::FromDotted("10.0.0.1", 25000);
    EXPECT_EQ(address.ToString(), "10.0.0.1:25000");
    EXPECT_EQ(address.ToString(false), "10.0.0.1");
    EXPECT_TRUE(PeerAddress::FromDotted("not an address", 1).IsUnassigned());
}

TEST(NetKitPeerAddress, TextParsingTakesAnOptionalPortAndLocalhostWithoutALookup)
{
    PeerAddress address;
    // Set first because a text without a port leaves this one in place. Likewise "localhost"
    // further down keeps 23470 from the parse before it.
    address.port = 50005;
    ASSERT_TRUE(address.SetFromText("10.0.0.1"));
    EXPECT_EQ(address.ToString(), "10.0.0.1:50005");
    ASSERT_TRUE(address.SetFromText("127.0.0.1:23470"));
    EXPECT_EQ(address.ToString(), "127.0.0.1:23470");
    ASSERT_TRUE(address.SetFromText("localhost"));
    EXPECT_EQ(address.ToString(), "127.0.0.1:23470");
    ASSERT_TRUE(address.SetFromText("LocalHost:9"));
    EXPECT_EQ(address.ToString(), "127.0.0.1:9");

    // An empty port, one above 65535, trailing letters, a missing host and a name that would need
    // a lookup are all refused.
    for (const char* bad : {"", "10.0.0.1:", "10.0.0.1:70000", "10.0.0.1:12x", ":80", "host.invalid"})
    {
        PeerAddress kept = PeerAddress::FromDotted("1.2.3.4", 5);
        EXPECT_FALSE(kept.SetFromText(bad)) << bad;
        EXPECT_EQ(kept.ToString(), "1.2.3.4:5") << bad;
    }
}

TEST(NetKitPeerGuid, GuidsPrintAsDecimal)
{
    EXPECT_EQ(PeerGuid::Unassigned().ToString(), "18446744073709551615");
    PeerGuid guid;
    guid.value = 1234567890123ull;
    EXPECT_EQ(guid.ToString(), "1234567890123");
    PeerGuid parsed;
    // The largest 64-bit value is itself the unassigned GUID, so it parses and yields that.
    ASSERT_TRUE(parsed.SetFromText("18446744073709551615"));
    EXPECT_TRUE(parsed.IsUnassigned());
    ASSERT_TRUE(parsed.SetFromText("42"));
    EXPECT_EQ(parsed.value, 42u);
    // The third text is 2 to the power of 64, one more than fits.
    for (const char* bad : {"", "-1", "18446744073709551616", "12a", " 1"})
    {
        EXPECT_FALSE(parsed.SetFromText(bad)) << bad;
        EXPECT_EQ(parsed.value, 42u);
    }
}
