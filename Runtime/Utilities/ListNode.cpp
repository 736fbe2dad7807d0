/*
 * Out-of-line list operations that splice and unlink by rewriting the prev and next links; none of
 * them reads or changes a node's data.
 */
#include "Runtime/Utilities/ListNode.h"

void ListNode::InsertBeforeChecked(ListNode& position, ListNode& node)
{
    // Without this check, InsertBefore would unlink the node and then follow the null link it just
    // cleared.
    if (&position != &node)
        InsertBefore(position, node);
}

void ListNode::ClearList(ListNode& head)
{
    ListNode* node = head.m_Next;
    while (node != &head)
    {
        ListNode* next = node->m_Next;
        // Cleared links make IsInList false for each former member.
        node->m_Prev = node->m_Next = nullptr;
        node = next;
    }
    head.InitializeHead();
}

void ListNode::MoveListBefore(ListNode& position, ListNode& sourceHead)
{
    if (sourceHead.IsEmptyList() || &position == &sourceHead)
        return;
    ListNode* first = sourceHead.m_Next;
    ListNode* last = sourceHead.m_Prev;
    sourceHead.InitializeHead();
    first->m_Prev = position.m_Prev;
    last->m_Next = &position;
    position.m_Prev->m_Next = first;
    position.m_Prev = last;
}

void ListNode::SwapLists(ListNode& headA, ListNode& headB)
{
    // Holds A's nodes while B's move into A, then hands them to B; it ends empty when it goes out
    // of scope.
    ListHead temporary;
    MoveListBefore(temporary, headA);
    MoveListBefore(headA, headB);
    MoveListBefore(headB, temporary);
}

int ListNode::CountList(const ListNode& head)
{
    int count = 0;
    for (const ListNode* node = head.m_Next; node != &head; node = node->m_Next)
        ++count;
    return count;
}
