/*
 * Stores a link as two records that name each other by position, and corrects the partner's record
 * whenever an entry moves. Nodes join through AppendNode and leave through RemoveIndex; two lists
 * join through AddLinkBothWays. RemoveIndex leaves the removed entry's own partner untouched, so
 * its caller must reset or drop that end itself.
 */
#include "Runtime/Scene/UserList.h"

#include <algorithm>

#include "Runtime/Scene/MessageHandler.h"

void UserListNode::TargetList(UserList& list)
{
    Clear();
    list.AppendNode(*this);
}

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveIndex(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::AppendNode(UserListNode& node)
{
    node.m_List = this;
    node.m_Index = static_cast<int>(m_Entries.size());
    Entry entry;
    entry.node = &node;
    entry.targetIndex = -1;
    m_Entries.push_back(entry);
}

void UserList::AddLinkBothWays(UserList& other)
{
    Entry here;
    here.list = &other;
    here.targetIndex = static_cast<int>(other.m_Entries.size());
    Entry there;
    there.list = this;
    there.targetIndex = static_cast<int>(m_Entries.size());
    m_Entries.push_back(here);
    other.m_Entries.push_back(there);
}

void UserList::RemoveIndex(int index)
{
    const int last = static_cast<int>(m_Entries.size()) - 1;
    if (index != last)
    {
        // With 4 entries, removing entry 1 moves entry 3 into slot 1, and its partner must then
        // say 1 instead of 3.
        const Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.targetIndex == -1)
            moved.node->m_Index = index;
        else
            moved.list->m_Entries[moved.targetIndex].targetIndex = index;
    }
    m_Entries.pop_back();
}

void UserList::Clear()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.targetIndex == -1)
        {
            entry.node->m_List = nullptr;
            entry.node->m_Index = -1;
        }
        else
        {
            // The entries here stay until the loop ends: this removal may move another entry of
            // that list, whose partner in this list then gets a new targetIndex.
            entry.list->RemoveIndex(entry.targetIndex);
        }
    }
    m_Entries.clear_dealloc();
}

Object* UserList::TargetOwner(const Entry& entry) const
{
    return entry.targetIndex == -1 ? entry.node->GetOwner() : entry.list->GetOwner();
}

void UserList::SendMessage(const MessageIdentifier& message)
{
    for (int i = static_cast<int>(m_Entries.size()) - 1; i >= 0;)
    {
        Object* receiver = TargetOwner(m_Entries[i]);
        if (receiver != nullptr)
        {
            MessageData data;
            SendMessageToObject(*receiver, message, data);
        }
        // If the receiver at i = 5 leaves only 2 entries, the walk goes on at min(4, 1) = 1.
        i = std::min(i - 1, static_cast<int>(m_Entries.size()) - 1);
    }
}
