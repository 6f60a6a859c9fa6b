#pragma once

#include "Platform/NetKit/NetKitTypes.h"
#include "Tools/NetServices/NetService.h"

namespace NetServices
{
// Introduces peers joined to it to each other: a punch-through request for a GUID joined here
// makes both sides hear where the other is (70); a GUID joined nowhere here is answered by 69.
class NatFacilitator : public NetService
{
public:
    size_t GetMemberCount() const { return m_Members.size(); }

protected:
    void Handle(const NetKit::NetPacket& packet) override;

private:
    struct Member
    {
        NetKit::PeerGuid guid;
        NetKit::PeerAddress address;
    };

    const Member* FindMember(const NetKit::PeerGuid& guid) const;
    void Forget(const NetKit::PeerAddress& address);

    NetKit::NetVector<Member> m_Members;
};
}
