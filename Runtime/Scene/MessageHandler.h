#pragma once

#include <map>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Utilities/EngineString.h"

class Object;

typedef void (*MessageCallback)(Object* receiver, int messageID, MessageData& data);
// Whether the receiver really has a method for the message (the catch-all's companion).
typedef bool (*CanHandleMessageCallback)(Object* receiver, int messageID, MessageData& data);

// The callback that calls receiver->Method(data) on a receiver of class T.
template<class T, void (T::*Method)(MessageData&)>
void ForwardMessage(Object* receiver, int, MessageData& data)
{
    (static_cast<T*>(receiver)->*Method)(data);
}

// The handlers of one class, indexed by message ID.
struct ClassMessageTable
{
    std::vector<MessageCallback, stl_allocator<MessageCallback, kMemBaseObject>> callbacks;
    std::vector<int, stl_allocator<int, kMemBaseObject>> parameterTypes;  // 0: any parameter type
    MessageCallback catchAll = nullptr;
    CanHandleMessageCallback catchAllQuery = nullptr;

    bool HasOwnCallback(int messageID) const
    {
        return static_cast<size_t>(messageID) < callbacks.size() && callbacks[messageID] != nullptr;
    }
    // The own callback when there is one, else the catch-all.
    void HandleMessage(Object* receiver, int messageID, MessageData& data) const
    {
        if (HasOwnCallback(messageID))
            callbacks[messageID](receiver, messageID, data);
        else
            catchAll(receiver, messageID, data);
    }
};

typedef std::vector<ClassMessageTable, stl_allocator<ClassMessageTable, kMemBaseObject>> ClassMessageTables;

// One message's row of the message-by-class bit table: a send to many components tests each
// class without working out the row again. It reads the table as it is at each test, so that
// classes switched on or off by a handler meanwhile count.
class MessageReceiverClasses
{
public:
    MessageReceiverClasses(const DynamicBitset& table, size_t rowStart) : m_Table(&table), m_RowStart(rowStart) {}

    bool Contains(int classID) const { return m_Table->Test(m_RowStart + static_cast<size_t>(classID)); }

private:
    const DynamicBitset* m_Table;
    size_t m_RowStart;
};

// Numbers the messages, holds every class's handlers with those of its bases, and a
// message-by-class bit table so that a send costs one bit test.
class MessageHandler
{
public:
    // Numbers every identifier of the global list without kMessageOptionNoID in byte order of the
    // names; a second definition of a name that differs is reported and ignored.
    void InitializeMessages();
    // Takes the final per-class tables and builds the bit table, checking parameter types.
    void InitializeClasses(ClassMessageTables& tables);

    bool HasMessageCallback(int classID, int messageID) const
    {
        return m_SupportedMessages.Test(SupportBit(classID, messageID));
    }
    // The classes HasMessageCallback is true for with this message.
    MessageReceiverClasses GetReceiverClasses(int messageID) const
    {
        return MessageReceiverClasses(m_SupportedMessages, SupportBit(0, messageID));
    }
    void HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const
    {
        m_ClassTables[classID].HandleMessage(receiver, messageID, data);
    }
    // Switches a class's delivery of a message off, or back on where the class takes it.
    void SetMessageEnabled(int classID, int messageID, bool enabled);
    // Whether any class that objects are made of takes the message as things stand: a sender to
    // many objects that finds none can leave out every search. Abstract classes, which take the
    // messages of their bases but have no objects, do not count.
    bool HasReceiverClasses(int messageID) const;
    // An own callback, else the catch-all query for a message delivered to scripts.
    bool WillHandleMessage(Object* receiver, int classID, int messageID) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    const char* GetMessageName(int messageID) const { return m_Messages[messageID].name; }
    int GetMessageParameterType(int messageID) const { return m_Messages[messageID].parameterType; }
    MessageIdentifier GetMessageIdentifier(int messageID) const { return m_Messages[messageID]; }
    // -1 for a name that is not numbered.
    int MessageNameToID(const char* name) const;

private:
    // The bit table holds one row of classes per message.
    size_t SupportBit(int classID, int messageID) const
    {
        return static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageID;
    }
    // An own callback of the message's parameter type (or of none), else a catch-all for a
    // message delivered to scripts.
    bool ClassTakesMessage(int classID, int messageID) const;

    DynamicBitset m_SupportedMessages;
    ClassMessageTables m_ClassTables;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier, stl_allocator<MessageIdentifier, kMemBaseObject>> m_Messages;
    std::map<EngineString, int, std::less<>, stl_allocator<std::pair<const EngineString, int>, kMemBaseObject>> m_NameToID;
};

// The handler exists from CreateMessageHandler (engine start-up, right after class registration)
// to DestroyMessageHandler (the game object class's clean-up).
MessageHandler& GetMessageHandler();
void CreateMessageHandler();
void DestroyMessageHandler();

// Registration, from the class initialize callbacks until FinishMessageRegistration; later
// registrations have no effect, and so have those of unnumbered messages. parameterType 0
// accepts the message whatever its parameter.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterType = kMessageParamNone);
void RegisterAllMessagesCallback(int classID, MessageCallback catchAll, CanHandleMessageCallback catchAllQuery);
// Lets every class inherit its bases' handlers (the nearest base wins) and builds the tables.
void FinishMessageRegistration();

// Delivers the message when the receiver's class takes it; nothing otherwise.
void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data);
