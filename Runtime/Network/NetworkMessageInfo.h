#pragma once

#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"

// What scripts are told about an arriving state update, call or instantiation.
struct NetworkMessageInfo
{
    double timeStamp = -1.0;        // the send time in seconds; -1 when the message had none
    NetworkPlayer sender = kNoPlayer;
    NetworkViewID viewID;
};
