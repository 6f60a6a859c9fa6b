/*
 * Keeps the circular list that identifiers enter as they are constructed, and ties object
 * parameters to an instance ID. The head node carries no identifier, so appending needs no test
 * for an empty list.
 */
#include "Runtime/Scene/MessageIdentifier.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
// Constant-initialised to null, so it is valid before any global identifier's constructor runs,
// whatever the order of static initialisation.
MessageIdentifierNode* s_MessageIdentifierList = nullptr;
}

MessageData MessageData::FromObject(const Object* object, int classID)
{
    MessageData message = FromPointer(object, classID);
    message.objectID = object != nullptr ? object->GetInstanceID() : 0;
    return message;
}

Object* MessageData::GetObject() const
{
    // An ID of 0 means a plain pointer parameter or a null object, whose data word is null anyway.
    return objectID != 0 ? Object::IDToPointer(objectID) : GetPointer<Object>();
}

MessageIdentifier::MessageIdentifier(const char* inName, int inOptions, int inParameterType,
                                     const char* inScriptParameterName)
    : name(inName), scriptParameterName(inScriptParameterName), messageID(-1), parameterType(inParameterType),
      options(inOptions)
{
    MessageIdentifierNode* head = GetMessageIdentifierList();
    // Goes between the last node and the head: with A listed, adding B gives head, A, B, head.
    MessageIdentifierNode* node = TAMSO_NEW(MessageIdentifierNode, kMemPermanent){head->prev, head, this};
    head->prev->next = node;
    head->prev = node;
}

MessageIdentifierNode* GetMessageIdentifierList()
{
    if (s_MessageIdentifierList == nullptr)
    {
        s_MessageIdentifierList = TAMSO_NEW(MessageIdentifierNode, kMemPermanent){nullptr, nullptr, nullptr};
        s_MessageIdentifierList->prev = s_MessageIdentifierList->next = s_MessageIdentifierList;
    }
    return s_MessageIdentifierList;
}

void DestroyMessageIdentifierList()
{
    MessageIdentifierNode* head = s_MessageIdentifierList;
    if (head == nullptr)
        return;
    for (MessageIdentifierNode* node = head->next; node != head;)
    {
        // Read before the delete, which takes the link with it.
        MessageIdentifierNode* next = node->next;
        TAMSO_DELETE(node, kMemPermanent);
        node = next;
    }
    TAMSO_DELETE(head, kMemPermanent);
    s_MessageIdentifierList = nullptr;
}
