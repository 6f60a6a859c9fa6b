/*
 * Numbers the messages by name and works out which classes take which message.
 * CreateMessageHandler comes first, as it gives the linked identifiers their numbers. Classes then
 * register callbacks into tables indexed by class ID and message number. FinishMessageRegistration
 * copies base class callbacks down to derived classes and moves the tables into the handler, which
 * keeps one support bit for each pair of message and class. SendMessageToObject asks the handler
 * about the receiver's class before passing a message on.
 */
#include "Runtime/Scene/MessageHandler.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/Log.h"

namespace
{
OwnedPtr<MessageHandler, kMemBaseObject> s_MessageHandler;
// Filled between CreateMessageHandler and FinishMessageRegistration, and empty afterwards.
OwnedPtr<ClassMessageTables, kMemBaseObject> s_Registrations;
int s_HighestComponentClassID = -1;

// Start-up checks report without a file name.
void LogMessageError(const char* text)
{
    LogStringToConsole(text, 0, "", 0, kError);
}

int HighestRegisteredClassDerivedFrom(int baseClassID)
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::FindAllDerivedClasses(baseClassID, classIDs, 0);
    int highest = -1;
    for (int classID : classIDs)
        highest = classID > highest ? classID : highest;
    return highest;
}

// Sizes the list for the highest component class at once, so that components can register in any
// order without growing it each time: with a highest ID of 50, registering class 20 makes 51
// tables. A higher class ID grows it further. A later call may resize the list, so the reference
// must not be kept.
ClassMessageTable& RegistrationTable(int classID)
{
    if (s_HighestComponentClassID < 0)
        s_HighestComponentClassID = HighestRegisteredClassDerivedFrom(ClassID(Component));
    const size_t needed = static_cast<size_t>(classID > s_HighestComponentClassID ? classID : s_HighestComponentClassID) + 1;
    if (s_Registrations->size() < needed)
        s_Registrations->resize(needed);
    return (*s_Registrations)[classID];
}

// Messages the class has no callback for take the base's, with its parameter type; a class
// without a catch-all takes the base's.
void InheritFrom(ClassMessageTable& table, const ClassMessageTable& base)
{
    if (table.callbacks.size() < base.callbacks.size())
    {
        table.callbacks.resize(base.callbacks.size(), nullptr);
        table.parameterTypes.resize(base.callbacks.size(), 0);
    }
    for (size_t id = 0; id < base.callbacks.size(); ++id)
    {
        // The class's own callback wins. As the caller goes from the nearest base outwards, a
        // nearer base also wins over a farther one.
        if (table.callbacks[id] == nullptr && base.callbacks[id] != nullptr)
        {
            table.callbacks[id] = base.callbacks[id];
            table.parameterTypes[id] = base.parameterTypes[id];
        }
    }
    if (table.catchAll == nullptr)
    {
        table.catchAll = base.catchAll;
        table.catchAllQuery = base.catchAllQuery;
    }
}
}

// Sorting by name makes the numbers independent of the order in which the identifiers are linked.
// Identifiers named B, A, B give A number 0 and both B nodes number 1.
void MessageHandler::InitializeMessages()
{
    typedef std::map<EngineString, const MessageIdentifier*, std::less<>,
                     stl_allocator<std::pair<const EngineString, const MessageIdentifier*>, kMemTempAlloc>>
        SortedMessages;
    SortedMessages sorted;
    MessageIdentifierNode* const head = GetMessageIdentifierList();
    for (MessageIdentifierNode* node = head->next; node != head; node = node->next)
    {
        const MessageIdentifier& message = *node->identifier;
        if ((message.options & kMessageOptionNoID) != 0)
            continue;
        const auto [entry, inserted] = sorted.emplace(EngineString(message.name), &message);
        if (inserted)
            continue;
        const MessageIdentifier& first = *entry->second;
        const EngineString conflict = EngineString("There are conflicting definitions of the message: ") + message.name +
                                      ". The parameter of one message has to be the same across all definitions of that message.";
        // A conflict is only logged. The definition met first in the list stays the one copied
        // into m_Messages.
        if (first.parameterType != message.parameterType)
            LogMessageError(conflict.c_str());
        if (first.scriptParameterName != message.scriptParameterName)
            LogMessageError(conflict.c_str());
        if (first.options != message.options)
            LogMessageError((EngineString("There are conflicting options of the message: ") + message.name).c_str());
    }

    m_Messages.clear();
    m_NameToID.clear();
    int nextID = 0;
    for (const auto& [name, message] : sorted)
    {
        m_NameToID.emplace(name, nextID);
        m_Messages.push_back(*message);
        m_Messages.back().messageID = nextID;
        ++nextID;
    }

    // Duplicates get the number too, since registering and sending read it from whichever
    // identifier they are given. The option is tested again because an identifier without an ID
    // may share its name with a numbered one.
    for (MessageIdentifierNode* node = head->next; node != head; node = node->next)
    {
        const auto found = m_NameToID.find(std::string_view(node->identifier->name));
        if (found != m_NameToID.end() && (node->identifier->options & kMessageOptionNoID) == 0)
            node->identifier->messageID = found->second;
    }
}

void MessageHandler::InitializeClasses(ClassMessageTables& tables)
{
    m_ClassTables.swap(tables);
    tables.clear();
    m_MessageCount = static_cast<int>(m_NameToID.size());
    m_ClassCount = static_cast<int>(m_ClassTables.size());
    m_SupportedMessages.Resize(0);
    m_SupportedMessages.Resize(static_cast<size_t>(m_ClassCount) * m_MessageCount, false);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const ClassMessageTable& table = m_ClassTables[classID];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const bool takes = ClassTakesMessage(classID, messageID);
            // With an own callback, a differing parameter type is the sole ground for refusal, so
            // this pair means just that. The error is logged and the bit stays clear.
            if (!takes && table.HasOwnCallback(messageID))
            {
                const MessageIdentifier& message = m_Messages[messageID];
                char text[4096];
                snprintf(text, sizeof(text),
                         "The message: %s in the class with classID: %d uses a parameter type that is different "
                         "from the message's parameter type: %d != %d.",
                         message.name, classID, table.parameterTypes[messageID], message.parameterType);
                LogMessageError(text);
            }
            m_SupportedMessages.Assign(SupportBit(classID, messageID), takes);
        }
    }
}

// An own callback decides alone, so a mismatch is not made up for by the catch-all. For a message
// of parameter type 5, callbacks registered with 0 or 5 are accepted and one with 7 is refused.
bool MessageHandler::ClassTakesMessage(int classID, int messageID) const
{
    const ClassMessageTable& table = m_ClassTables[classID];
    const MessageIdentifier& message = m_Messages[messageID];
    if (table.HasOwnCallback(messageID))
    {
        const int registeredType = table.parameterTypes[messageID];
        return registeredType == 0 || registeredType == message.parameterType;
    }
    return table.catchAll != nullptr && (message.options & kMessageOptionScripts) != 0;
}

void MessageHandler::SetMessageEnabled(int classID, int messageID, bool enabled)
{
    // Enabling cannot go beyond what the class tables allow: without a fitting callback the bit
    // stays clear.
    m_SupportedMessages.Assign(SupportBit(classID, messageID), enabled && ClassTakesMessage(classID, messageID));
}

bool MessageHandler::HasReceiverClasses(int messageID) const
{
    // The row a word at a time: most of its words are empty.
    const uint32_t* const words = m_SupportedMessages.Words();
    const size_t rowStart = SupportBit(0, messageID);
    const size_t rowEnd = SupportBit(m_ClassCount, messageID);
    // A row may start and end inside a word. With 40 classes, message 1 has bits 40 to 79: the
    // first pass takes 24 bits from word 1 (classes 0 to 23), the second 16 bits from word 2
    // (classes 24 to 39).
    for (size_t bit = rowStart; bit < rowEnd;)
    {
        const size_t shift = bit & 31;
        const size_t taken = std::min<size_t>(32 - shift, rowEnd - bit);
        uint32_t classes = words[bit >> 5] >> shift;
        // Cuts off the next message's bits. A full word skips this, since shifting a 32-bit value
        // by 32 is undefined.
        if (taken < 32)
            classes &= (1u << taken) - 1u;
        for (; classes != 0; classes &= classes - 1u)
        {
            const int classID = static_cast<int>(bit - rowStart) + std::countr_zero(classes);
            const ClassRecord* const record = Object::FindClassRecord(classID);
            // An abstract class has no instances to receive anything, so the search goes on past
            // it. A class ID without a record counts as a receiver.
            if (record == nullptr || !record->isAbstract)
                return true;
        }
        bit += taken;
    }
    return false;
}

// Answers from the class tables, not the support bits, so SetMessageEnabled has no influence here.
// A catch-all is asked about this particular receiver, with empty data because nothing is being
// sent.
bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageID) const
{
    const ClassMessageTable& table = m_ClassTables[classID];
    if (table.HasOwnCallback(messageID))
        return true;
    if (table.catchAll == nullptr || (m_Messages[messageID].options & kMessageOptionScripts) == 0)
        return false;
    MessageData none;
    return table.catchAllQuery(receiver, messageID, none);
}

int MessageHandler::MessageNameToID(const char* name) const
{
    const auto found = m_NameToID.find(std::string_view(name));
    return found != m_NameToID.end() ? found->second : -1;
}

MessageHandler& GetMessageHandler()
{
    // Valid only between CreateMessageHandler and DestroyMessageHandler.
    return *s_MessageHandler;
}

void CreateMessageHandler()
{
    s_MessageHandler = TAMSO_NEW_OWNED(MessageHandler, kMemBaseObject)();
    s_Registrations = TAMSO_NEW_OWNED(ClassMessageTables, kMemBaseObject)();
    s_HighestComponentClassID = -1;
    // Must precede every registration: RegisterMessageCallback drops a message whose number is
    // still negative.
    s_MessageHandler->InitializeMessages();
}

void DestroyMessageHandler()
{
    DestroyOwned(s_MessageHandler);
    DestroyOwned(s_Registrations);
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback, int parameterType)
{
    if (message.messageID < 0)
        return;
    ClassMessageTable& table = RegistrationTable(classID);
    const size_t index = static_cast<size_t>(message.messageID);
    // Both arrays grow together, so one index serves both; skipped messages get a null callback
    // and type 0. Registering the same class and message again replaces the earlier entry.
    if (table.callbacks.size() <= index)
    {
        table.callbacks.resize(index + 1, nullptr);
        table.parameterTypes.resize(index + 1, 0);
    }
    table.callbacks[index] = callback;
    table.parameterTypes[index] = parameterType;
}

// Both functions belong together: WillHandleMessage calls the query without a null test once a
// catch-all is set.
void RegisterAllMessagesCallback(int classID, MessageCallback catchAll, CanHandleMessageCallback catchAllQuery)
{
    ClassMessageTable& table = RegistrationTable(classID);
    table.catchAll = catchAll;
    table.catchAllQuery = catchAllQuery;
}

void FinishMessageRegistration()
{
    const int highest = HighestRegisteredClassDerivedFrom(ClassID(Object));
    // Gives classes that registered nothing a table as well, so that they can inherit and be
    // looked up by ID.
    s_Registrations->resize(highest >= 0 ? static_cast<size_t>(highest) + 1 : 1);

    for (int classID = 0; classID < static_cast<int>(s_Registrations->size()); ++classID)
    {
        if (Object::FindClassRecord(classID) == nullptr)
            continue;
        // Stops before Object, so callbacks registered for Object itself are not handed down.
        // Tables may be completed in any class order, because inheriting fills gaps only.
        for (int base = Object::GetSuperClassID(classID); base != ClassID(Object); base = Object::GetSuperClassID(base))
            InheritFrom((*s_Registrations)[classID], (*s_Registrations)[base]);
    }

    s_MessageHandler->InitializeClasses(*s_Registrations);
    // Swapping with a temporary also releases storage that clearing may have kept.
    ClassMessageTables().swap(*s_Registrations);
}

void SendMessageToObject(Object& receiver, const MessageIdentifier& message, MessageData& data)
{
    // The lookup uses the receiver's exact class, which works for inherited callbacks because they
    // were copied into its table. A message the class does not take is dropped without an error.
    const int classID = receiver.GetClassID();
    if (s_MessageHandler->HasMessageCallback(classID, message.messageID))
        s_MessageHandler->HandleMessage(&receiver, classID, message.messageID, data);
}
