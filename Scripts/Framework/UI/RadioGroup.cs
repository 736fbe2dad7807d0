using System.Collections.Generic;
using OxbelEngine;

// The radio buttons under one parent transform, of which at most one is on. Each radio button class keeps its
// own list of groups, so buttons of two classes under one parent never share a group. A group whose parent was
// destroyed, or that lost its last member, leaves the list: root buttons (no parent) never join a group whose
// parent has gone.
public class RadioGroup
{
    public Transform parent;
    public List<object> members = new List<object>();
    // Whether the group was made for a parent at all; a rooted group whose parent now reads null lost it.
    private bool m_HadParent;

    public RadioGroup(Transform groupParent)
    {
        parent = groupParent;
        m_HadParent = groupParent != null;
    }

    // A group made for a parent that has since been destroyed.
    public bool IsStale
    {
        get { return m_HadParent && parent == null; }
    }

    // Puts the member into the group of that parent in the list, making the group when there is none; answers it.
    public static RadioGroup Join(List<RadioGroup> groups, object member, Transform groupParent)
    {
        groups.RemoveAll(delegate(RadioGroup g) { return g.IsStale || g.members.Count == 0; });
        foreach (RadioGroup group in groups)
        {
            if (group.parent == groupParent)
            {
                group.members.Add(member);
                return group;
            }
        }
        RadioGroup made = new RadioGroup(groupParent);
        made.members.Add(member);
        groups.Add(made);
        return made;
    }

    // Takes the member out of its group; an emptied group leaves the list.
    public static void Leave(List<RadioGroup> groups, RadioGroup group, object member)
    {
        if (group == null)
            return;
        group.members.Remove(member);
        if (group.members.Count == 0)
            groups.Remove(group);
    }
}
