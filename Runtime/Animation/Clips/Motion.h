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
    // The users link themselves here: a user of this motion alone with a node, a user of many
    // motions through LinkUser.
    UserList& GetUserList() { return m_ObjectUsers; }
    // Links a user's list of the motions it depends on with this motion's users, both ways.
    virtual void LinkUser(UserList& list) { m_ObjectUsers.AddLinkBothWays(list); }

private:
    UserList m_ObjectUsers;
};
