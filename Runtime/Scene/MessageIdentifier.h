#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/BaseClasses/ScriptingTypes.h"

class Object;

// Parameter types above the class-ID range; a class ID means a pointer to an object of that class.
enum MessageParameterType
{
    kMessageParamNone = 0,
    kMessageParamInt = 100000,
    kMessageParamBool = 100001,
    kMessageParamFloat = 100002,
    kMessageParamControllerColliderHit = 100003,
    kMessageParamCollision = 100004,
    kMessageParamVelocityChange = 100005,
    kMessageParamAnimatorMove = 100006,
    kMessageParamCollision2D = 100007
};

enum MessageOptions
{
    kMessageOptionScripts = 1,       // also delivered to script behaviours
    kMessageOptionNoID = 2,          // never numbered: cannot be registered or sent through the tables
    kMessageOptionSkipDisabled = 4   // not delivered to a script behaviour that is not in its managers
};

// The parameter of one send, built on the sender's stack. The data word holds an int, bool or
// float in its low 32 bits, or a pointer to a native object.
struct MessageData
{
    int type = kMessageParamNone;
    intptr_t data = 0;
    ScriptingObjectPtr scriptingObject = nullptr;
    // The instance ID of an object parameter made by FromObject; 0 for none.
    int objectID = 0;

    MessageData() = default;

    static MessageData FromInt(int value)
    {
        MessageData message;
        message.type = kMessageParamInt;
        message.data = static_cast<intptr_t>(static_cast<uint32_t>(value));
        return message;
    }
    static MessageData FromBool(bool value)
    {
        MessageData message;
        message.type = kMessageParamBool;
        message.data = value ? 1 : 0;
        return message;
    }
    static MessageData FromFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        MessageData message;
        message.type = kMessageParamFloat;
        message.data = static_cast<intptr_t>(bits);
        return message;
    }
    // type is the parameter type of the message: a class ID or one of the record codes.
    static MessageData FromPointer(const void* pointer, int type)
    {
        MessageData message;
        message.type = type;
        message.data = reinterpret_cast<intptr_t>(pointer);
        return message;
    }

    // An object of the scene as the parameter, found again by its instance ID when a receiver
    // reads it: an earlier receiver of the same send may have destroyed it.
    static MessageData FromObject(const Object* object, int classID);

    // The object parameter: the pointer, or for one made by FromObject the object its ID still
    // names (null once it went).
    Object* GetObject() const;

    int GetInt() const { return static_cast<int>(static_cast<uint32_t>(data)); }
    bool GetBool() const { return (data & 1) != 0; }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(data);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    template<class T>
    T* GetPointer() const { return reinterpret_cast<T*>(data); }
};

// A named notification with at most one parameter. Each message is one global object; the
// message handler numbers them at start-up.
struct MessageIdentifier
{
    const char* name;
    const char* scriptParameterName;  // managed parameter type of the script method, or null
    int messageID;                    // -1 until numbered, for ever with kMessageOptionNoID
    int parameterType;
    int options;

    // Appends the identifier to the global list; for static globals only.
    MessageIdentifier(const char* name, int options = 0, int parameterType = kMessageParamNone,
                      const char* scriptParameterName = nullptr);
    // Copies (the handler's table, a send by value) are not entered in the list.
    MessageIdentifier(const MessageIdentifier&) = default;
    MessageIdentifier& operator=(const MessageIdentifier&) = default;
};

// The global list of every identifier constructed, in construction order.
struct MessageIdentifierNode
{
    MessageIdentifierNode* prev;
    MessageIdentifierNode* next;
    MessageIdentifier* identifier;  // null in the head
};

MessageIdentifierNode* GetMessageIdentifierList();
// Frees every node and the head (engine clean-up); identifiers constructed later start a new list.
void DestroyMessageIdentifierList();
