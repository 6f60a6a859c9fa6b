#pragma once

namespace NetKit
{
class NetPeerInterface;
class NetPacket;

enum PluginResult
{
    kPluginPassOn,  // the packet goes on to the next plug-in and the caller
    kPluginConsumed // the plug-in took it: nobody else sees it
};

// A part that works beside a peer's caller: it sees every packet first and is updated whenever
// the caller takes packets. Everything runs on the thread that calls Receive. The peer
// does not own its plug-ins; a plug-in is detached before it is destroyed.
class NetPlugin
{
public:
    virtual ~NetPlugin() = default;

    virtual void OnAttach(NetPeerInterface&) {}
    virtual void OnDetach(NetPeerInterface&) {}
    // Once per Receive call, before packets are handed out.
    virtual void Update(NetPeerInterface&) {}
    virtual PluginResult OnReceive(NetPeerInterface&, const NetPacket&) { return kPluginPassOn; }
};
}
