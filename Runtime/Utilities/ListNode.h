#pragma once

// Node of an intrusive doubly linked list; the object it stands for is in its data pointer (set by the owner,
// unused by the list). A node in no list has null links. A list is a head of the same shape whose links point
// to itself when empty: the first element is head.next, the last head.previous.
// Nodes do not unlink themselves: an owner unlinks its node before it dies.
class ListNode
{
public:
    explicit ListNode(void* data = nullptr) : m_Prev(nullptr), m_Next(nullptr), m_Data(data) {}
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    void* GetData() const { return m_Data; }
    void SetData(void* data) { m_Data = data; }
    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }
    bool IsInList() const { return m_Next != nullptr; }

    // Makes this node an empty list head.
    void InitializeHead() { m_Prev = m_Next = this; }
    bool IsEmptyList() const { return m_Next == this; }

    // Links node just before position (at the end when position is a head), unlinking it first. Inline: the
    // update walks move every member once a frame.
    static void InsertBefore(ListNode& position, ListNode& node)
    {
        RemoveFromList(node);
        node.m_Prev = position.m_Prev;
        node.m_Next = &position;
        position.m_Prev->m_Next = &node;
        position.m_Prev = &node;
    }
    // The same, doing nothing when node and position are one node.
    static void InsertBeforeChecked(ListNode& position, ListNode& node);
    // No effect on an unlinked node.
    static void RemoveFromList(ListNode& node)
    {
        if (!node.IsInList())
            return;
        node.m_Prev->m_Next = node.m_Next;
        node.m_Next->m_Prev = node.m_Prev;
        node.m_Prev = node.m_Next = nullptr;
    }
    // Unlinks every node and leaves the head empty.
    static void ClearList(ListNode& head);
    // Moves every node of the source list, in order, to before position; the source ends empty.
    static void MoveListBefore(ListNode& position, ListNode& sourceHead);
    static void SwapLists(ListNode& headA, ListNode& headB);
    static int CountList(const ListNode& head);

private:
    ListNode* m_Prev;
    ListNode* m_Next;
    void* m_Data;
};

// A list head that starts empty.
class ListHead : public ListNode
{
public:
    ListHead() { InitializeHead(); }
};
