/*
 * Checks the intrusive circular list, where a ListHead is the sentinel, so inserting before it
 * appends. Nodes are moved between lists, swapped, spliced and cleared. Walk follows next links
 * from the head and checks each prev link against the node before it, so every comparison of its
 * result also checks both directions of the ring.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/ListNode.h"

namespace
{
// The nodes of a list in order, checking every link on the way.
std::vector<ListNode*> Walk(ListNode& head)
{
    std::vector<ListNode*> nodes;
    ListNode* previous = &head;
    // The ring leads back to the head, so an empty list yields no nodes.
    for (ListNode* node = head.GetNext(); node != &head; node = node->GetNext())
    {
        EXPECT_EQ(node->GetPrev(), previous);
        nodes.push_back(node);
        previous = node;
    }
    // The head's prev closes the ring at the last node, or at the head itself when the list is
    // empty.
    EXPECT_EQ(head.GetPrev(), previous);
    return nodes;
}
} // namespace

TEST(ListNode, InsertBeforeTheHeadAppendsAndRemoveUnlinks)
{
    ListHead head;
    int owner = 0;
    ListNode a(&owner), b, c;
    EXPECT_FALSE(a.IsInList());
    ListNode::InsertBefore(head, a);
    ListNode::InsertBefore(head, c);
    // Inserting before c puts b between a and c.
    ListNode::InsertBefore(c, b);
    EXPECT_EQ(Walk(head), (std::vector<ListNode*>{&a, &b, &c}));
    EXPECT_EQ(a.GetData(), &owner);

    ListNode::RemoveFromList(b);
    // Removing a node that is already unlinked does nothing.
    ListNode::RemoveFromList(b);
    EXPECT_FALSE(b.IsInList());
    // A removed node's links are set to null.
    EXPECT_EQ(b.GetNext(), nullptr);
    EXPECT_EQ(Walk(head), (std::vector<ListNode*>{&a, &c}));

    // Inserting a node before itself leaves the list as it was.
    ListNode::InsertBeforeChecked(a, a);
    EXPECT_EQ(ListNode::CountList(head), 2);
    ListNode::InsertBefore(head, a); // re-inserting moves it to the end
    EXPECT_EQ(Walk(head), (std::vector<ListNode*>{&c, &a}));
}

TEST(ListNode, InsertingANodeOfAnotherListTakesItOut)
{
    ListHead listA, listB;
    ListNode x, y, z;
    ListNode::InsertBefore(listA, x);
    ListNode::InsertBefore(listA, y);
    ListNode::InsertBefore(listB, z);
    // x is taken out of listA before it joins listB ahead of z.
    ListNode::InsertBefore(z, x);
    EXPECT_EQ(Walk(listA), (std::vector<ListNode*>{&y}));
    EXPECT_EQ(Walk(listB), (std::vector<ListNode*>{&x, &z}));
}

TEST(ListNode, SwapWithAnEmptyListMovesEveryNode)
{
    ListHead empty, full;
    ListNode a, b, c;
    ListNode::InsertBefore(full, a);
    ListNode::InsertBefore(full, b);
    ListNode::InsertBefore(full, c);

    ListNode::SwapLists(empty, full);
    EXPECT_EQ(Walk(empty), (std::vector<ListNode*>{&a, &b, &c}));
    EXPECT_TRUE(full.IsEmptyList());
    // The emptied head points back at itself, which is the empty-list form.
    EXPECT_EQ(full.GetPrev(), &full);

    ListHead other;
    ListNode d;
    ListNode::InsertBefore(other, d);
    // Swapping two non-empty lists exchanges their contents.
    ListNode::SwapLists(empty, other);
    EXPECT_EQ(Walk(empty), (std::vector<ListNode*>{&d}));
    EXPECT_EQ(Walk(other), (std::vector<ListNode*>{&a, &b, &c}));
}

TEST(ListNode, MoveAndClearLists)
{
    ListHead target, source;
    ListNode a, b, c;
    ListNode::InsertBefore(target, a);
    ListNode::InsertBefore(source, b);
    ListNode::InsertBefore(source, c);
    // Every node of source is spliced in before a, in its old order, and source is left empty.
    ListNode::MoveListBefore(a, source);
    EXPECT_EQ(Walk(target), (std::vector<ListNode*>{&b, &c, &a}));
    EXPECT_TRUE(source.IsEmptyList());

    // Clearing unlinks each node, not only the head.
    ListNode::ClearList(target);
    EXPECT_TRUE(target.IsEmptyList());
    EXPECT_EQ(ListNode::CountList(target), 0);
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(b.IsInList());
    EXPECT_FALSE(c.IsInList());
}
