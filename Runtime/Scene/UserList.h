#pragma once

#include <cstddef>

#include "Runtime/Utilities/dynamic_array.h"

class Object;
class UserList;
struct MessageIdentifier;

// Links between objects that depend on each other, kept consistent from both ends so that
// either side can be destroyed first: every entry at position i of a list L is referred back
// to as (L, i) by its other end. A dependency embeds a UserList and tells all its users at once
// with an engine message; a user of exactly one dependency embeds a UserListNode. Both unlink
// themselves when destroyed.

// A user's link into the list of the one object it depends on.
class UserListNode
{
public:
    explicit UserListNode(Object* owner) : m_Owner(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Leaves the list it is in, then joins the end of this one.
    void TargetList(UserList& list);
    void Clear();

    Object* GetOwner() const { return m_Owner; }
    UserList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }  // -1 when not linked

private:
    friend class UserList;

    Object* m_Owner;
    UserList* m_List = nullptr;
    int m_Index = -1;
};

class UserList
{
public:
    explicit UserList(Object* owner) : m_Owner(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Links both lists to each other: each gets an entry referring to the other's new entry.
    void AddLinkBothWays(UserList& other);
    // Removes entry i, moving the last entry into its place (the order is not kept).
    void RemoveIndex(int index);
    // Unlinks every node and drops the back entry of every linked list; frees the entries.
    void Clear();
    void Reserve(size_t count) { m_Entries.reserve(count); }

    // Sends the message without parameter to the owner of every entry's other end, last entry
    // first. Receivers may unlink entries meanwhile: the walk stays inside the list, and a
    // receiver that unlinks itself makes it visit no entry twice.
    void SendMessage(const MessageIdentifier& message);

    Object* GetOwner() const { return m_Owner; }
    size_t GetSize() const { return m_Entries.size(); }

private:
    friend class UserListNode;

    struct Entry
    {
        union
        {
            UserListNode* node;  // targetIndex -1
            UserList* list;      // otherwise: that list's entry at targetIndex refers back here
        };
        int targetIndex;
    };

    void AppendNode(UserListNode& node);
    Object* TargetOwner(const Entry& entry) const;

    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};
