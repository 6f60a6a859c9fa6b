#pragma once

// What the network views' fuzz target does with one input: a server on an in-memory transport,
// with one joined client (player 1), holds three views the client owns (a transform observed
// with delta compression, one observed unreliably, one observing nothing) and one it does not;
// the script RPC name "Fire" is registered. The input's first byte picks the form of the packet
// the client sends, the rest fills it: the rest as a whole packet; a state message of the kind
// and for the view the next two bytes pick, the rest its payload; or a call of "Fire", the rest
// its argument bits (a view ID, the mode, the relay and the arguments). Nothing may crash, hang
// or read outside the packet.
#include <cstddef>
#include <cstdint>

namespace NetworkViewsFuzzing
{
enum PacketForm : uint8_t
{
    kWholePacket = 0,
    kStateMessage = 1,
    kCallMessage = 2,
    kPacketFormCount = 3
};

// Needs the object model with the scene classes, the network manager and the network view; makes
// the server and its views on first use.
void Exercise(const uint8_t* data, size_t size);
// Deletes what the first Exercise made.
void Release();
}
