#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"

struct MessageIdentifier;

// The base of the assets the animator plays. A motion knows the objects that play it and tells
// them of its changes.
class Motion : public NamedObject
{
    TAMSO_OBJECT_CLASS(Motion, NamedObject)

public:
    Motion(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_ObjectUsers(this) {}

    // Sends the message, without parameter, to every user, last user first.
    void NotifyObjectUsers(const MessageIdentifier& message) { m_ObjectUsers.SendMessage(message); }
    // The users link themselves here.
    UserList& GetUserList() { return m_ObjectUsers; }

private:
    UserList m_ObjectUsers;
};
