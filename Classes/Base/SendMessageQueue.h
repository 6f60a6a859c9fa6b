#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

// Messages from native plug-in code to the game's scripts: any thread queues (object path,
// method name, argument) through TamsoSendMessage; once per frame the player loop delivers the
// queue on the main thread as script messages.

// A tagged argument; kinds other than 2..5 convert like 1 (none).
struct MessageArgument
{
    enum Kind
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5
    };

    int32_t kind = kNone;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    EngineString stringValue;
    std::vector<MessageArgument, stl_allocator<MessageArgument, kMemString>> arrayValue;
};

struct QueuedMessage
{
    EngineString objectName;  // a path: names separated by '/', a leading '/' for a root object
    EngineString methodName;
    MessageArgument argument;
};

// The queue of the process. Producers on any thread wait only for each other and for the
// moment a drain takes the queued messages; the lock is never held while scripts run.
class SendMessageQueue
{
public:
    typedef void (*Delivery)(const QueuedMessage& message);

    void Push(QueuedMessage message);
    // Delivers, in arrival order, every message queued before the drain began; messages queued
    // while it delivers (by the receivers too) wait for the next drain. A drain started from a
    // delivery does nothing. The storage is kept for the next frame.
    void Drain(Delivery deliver);
    int GetCount();

private:
    typedef std::vector<QueuedMessage, stl_allocator<QueuedMessage, kMemString>> MessageList;

    Mutex m_Lock;
    MessageList m_Messages;
    MessageList m_Delivering;
    bool m_Draining = false;
};

// Created on first use, also when that comes from two threads at once.
SendMessageQueue& GetSendMessageQueue();
// The player loop's once per frame, main thread: every message through DeliverQueuedMessage.
void DrainSendMessageQueue(SendMessageQueue& queue);
// Finds the object through the active-transform path search and sends the method with the
// converted argument to its scripts; "SendMessage: object %s not found!\n" and "SendMessage:
// object %s does not have receiver for function %s!\n" otherwise.
void DeliverQueuedMessage(const QueuedMessage& message);
// The managed value of an argument: boxed Int32 or Single, a string (invalid UTF-8 gives the
// empty string), an object array converted element by element; null for none, for any other
// kind and for values nested deeper than ten levels (the top-level argument is level 1).
ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument);

// The plug-ins' entry point: queues a string argument; null texts are queued as empty ones.
extern "C" __attribute__((visibility("default"))) void TamsoSendMessage(const char* objectName,
                                                                         const char* methodName, const char* message);
