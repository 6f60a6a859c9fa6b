#pragma once

// A node embedded in its owner, for circular doubly linked lists with a sentinel head. A node
// is in at most one list; its links are null while it is in none. Destroying a linked node
// unlinks it.
template<class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    T* GetOwner() const { return m_Owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

private:
    template<class>
    friend class List;

    void InsertBefore(ListNode& position)
    {
        m_Prev = position.m_Prev;
        m_Next = &position;
        m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

// The head of a circular list of ListNode<T>. Destroying it unlinks every node; the owners stay.
template<class T>
class List
{
public:
    typedef ListNode<T> Node;

    List() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    ~List() { Clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool Empty() const { return m_Root.m_Next == &m_Root; }
    // The first node, or null when empty.
    Node* Front() const { return Empty() ? nullptr : m_Root.m_Next; }
    // For walks: a node's successor is End() after the last node.
    Node* Begin() const { return m_Root.m_Next; }
    const Node* End() const { return &m_Root; }

    // A node that is still linked somewhere is unlinked first.
    void PushBack(Node& node)
    {
        node.RemoveFromList();
        node.InsertBefore(m_Root);
    }
    void PushFront(Node& node)
    {
        node.RemoveFromList();
        node.InsertBefore(*m_Root.m_Next);
    }

    // Moves every node of other, in order, to the end of this list.
    void SpliceBack(List& other)
    {
        if (other.Empty())
            return;
        Node* first = other.m_Root.m_Next;
        Node* last = other.m_Root.m_Prev;
        first->m_Prev = m_Root.m_Prev;
        m_Root.m_Prev->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
        other.m_Root.m_Prev = other.m_Root.m_Next = &other.m_Root;
    }

    // Unlinks every node.
    void Clear()
    {
        while (!Empty())
            m_Root.m_Next->RemoveFromList();
    }

private:
    mutable Node m_Root;
};
