#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/LinkCipher.h"

using namespace NetKit;

namespace
{
JoinTranscript MakeTranscript()
{
    JoinTranscript transcript;
    EXPECT_TRUE(FillRandom(transcript.connectorNonce.data(), kJoinNonceSize));
    EXPECT_TRUE(FillRandom(transcript.acceptorNonce.data(), kJoinNonceSize));
    transcript.connectorGuid = 11;
    transcript.acceptorGuid = 22;
    return transcript;
}

PasswordProof Proof(const std::string& password, const JoinTranscript& transcript)
{
    return ComputePasswordProof(reinterpret_cast<const uint8_t*>(password.data()), password.size(), transcript);
}

// Two ends of one link, keyed as a join keys them.
struct LinkPair
{
    LinkPair()
    {
        KeyPair acceptor;
        KeyPair connector;
        EXPECT_TRUE(GenerateKeyPair(acceptor));
        EXPECT_TRUE(GenerateKeyPair(connector));
        SecretKey atConnector;
        SecretKey atAcceptor;
        EXPECT_TRUE(ComputeSharedSecret(connector.secretKey, acceptor.publicKey, atConnector));
        EXPECT_TRUE(ComputeSharedSecret(acceptor.secretKey, connector.publicKey, atAcceptor));
        EXPECT_EQ(atConnector, atAcceptor);
        const JoinTranscript transcript = MakeTranscript();
        const SessionKeys keys = DeriveSessionKeys(atConnector, transcript);
        EXPECT_NE(keys.connectorToAcceptor, keys.acceptorToConnector);
        connectorEnd.emplace(keys.connectorToAcceptor, keys.acceptorToConnector);
        acceptorEnd.emplace(keys.acceptorToConnector, keys.connectorToAcceptor);
    }

    NetBytes Seal(const std::string& text)
    {
        NetBytes sealed(text.size() + LinkCipher::kOverhead);
        connectorEnd->Seal(reinterpret_cast<const uint8_t*>(text.data()), text.size(), sealed.data());
        return sealed;
    }

    bool Open(const NetBytes& sealed, std::string* text = nullptr)
    {
        NetBytes plain(sealed.size() >= LinkCipher::kOverhead ? sealed.size() - LinkCipher::kOverhead : 0);
        if (!acceptorEnd->Open(sealed.data(), sealed.size(), plain.data()))
            return false;
        if (text != nullptr)
            text->assign(plain.begin(), plain.end());
        return true;
    }

    std::optional<LinkCipher> connectorEnd;
    std::optional<LinkCipher> acceptorEnd;
};
}

TEST(NetKitPasswordProof, OnlyTheSamePasswordOverTheSameJoinGivesTheSameProof)
{
    const JoinTranscript transcript = MakeTranscript();
    EXPECT_TRUE(ProofsEqual(Proof("secret", transcript), Proof("secret", transcript)));
    EXPECT_FALSE(ProofsEqual(Proof("secret", transcript), Proof("Secret", transcript)));
    EXPECT_FALSE(ProofsEqual(Proof("secret", transcript), Proof("", transcript)));
    JoinTranscript other = transcript;
    other.acceptorNonce[0] ^= 1;
    EXPECT_FALSE(ProofsEqual(Proof("secret", transcript), Proof("secret", other)));
    other = transcript;
    other.connectorGuid = 12;
    EXPECT_FALSE(ProofsEqual(Proof("secret", transcript), Proof("secret", other)));
}

TEST(NetKitKeys, SmallOrderPublicKeysGiveNoSharedSecret)
{
    KeyPair keys;
    ASSERT_TRUE(GenerateKeyPair(keys));
    SecretKey shared;
    EXPECT_FALSE(ComputeSharedSecret(keys.secretKey, PublicKey{}, shared));
}

TEST(NetKitLinkCipher, SealedPacketsOpenOnTheOtherEndOnly)
{
    LinkPair link;
    const NetBytes sealed = link.Seal("state update");
    EXPECT_EQ(sealed.size(), std::string("state update").size() + LinkCipher::kOverhead);
    EXPECT_EQ(std::memcmp(sealed.data() + 8, "state update", 12) == 0, false);
    std::string text;
    ASSERT_TRUE(link.Open(sealed, &text));
    EXPECT_EQ(text, "state update");

    // The connector cannot open its own packets: each direction has its key.
    const NetBytes own = link.Seal("own");
    NetBytes plain(3);
    EXPECT_FALSE(link.connectorEnd->Open(own.data(), own.size(), plain.data()));
}

TEST(NetKitLinkCipher, AlteredReplayedAndStalePacketsAreRefused)
{
    LinkPair link;
    const NetBytes first = link.Seal("first");
    for (size_t i = 0; i < first.size(); ++i)
    {
        NetBytes altered = first;
        altered[i] ^= 0x01;
        EXPECT_FALSE(link.Open(altered)) << "byte " << i;
    }
    EXPECT_FALSE(link.Open(NetBytes(first.begin(), first.begin() + 10)));
    ASSERT_TRUE(link.Open(first));
    EXPECT_FALSE(link.Open(first));

    // Out of order within the window is fine, once each; beyond it, refused.
    std::vector<NetBytes> later;
    for (int i = 0; i < 1100; ++i)
        later.push_back(link.Seal("n"));
    ASSERT_TRUE(link.Open(later[1099]));
    ASSERT_TRUE(link.Open(later[500]));
    EXPECT_FALSE(link.Open(later[500]));
    EXPECT_TRUE(link.Open(later[1099 - 1023]));
    EXPECT_FALSE(link.Open(later[1099 - 1024]));
    EXPECT_FALSE(link.Open(later[0]));
}
