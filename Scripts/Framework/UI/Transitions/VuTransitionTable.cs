using System;

// A control's or panel's transitions, one per state (a panel's: 0 and 1 bring it in, 2 and 3 dismiss it), with
// the copies between states and between controls that the editing tools make.
[Serializable]
public class VuTransitionTable
{
    public VuTransition[] transitions = new VuTransition[0];

    public VuTransitionTable()
    {
    }

    public VuTransitionTable(VuTransition[] entries)
    {
        transitions = entries;
    }

    // Copies one entry's elements into every other entry. Without force an empty source copies nothing and
    // hand-edited entries are kept; a source index past the end does nothing.
    public void SpreadFrom(int sourceIndex, bool force)
    {
        if (transitions == null || sourceIndex < 0 || sourceIndex >= transitions.Length)
            return;
        VuTransition source = transitions[sourceIndex];
        if (source == null || (!force && (source.elementKinds == null || source.elementKinds.Length == 0)))
            return;
        for (int i = 0; i < transitions.Length; ++i)
        {
            if (i == sourceIndex || transitions[i] == null || (!force && transitions[i].modified))
                continue;
            transitions[i].CopyFrom(source);
        }
    }

    public void SpreadFrom(int sourceIndex)
    {
        SpreadFrom(sourceIndex, false);
    }

    public void SpreadFromForced(int sourceIndex)
    {
        SpreadFrom(sourceIndex, true);
    }

    public void MarkAllModified()
    {
        if (transitions == null)
            return;
        foreach (VuTransition transition in transitions)
            if (transition != null)
                transition.modified = true;
    }

    // The entries' names in order; null without entries.
    public string[] TransitionNames()
    {
        if (transitions == null)
            return null;
        string[] names = new string[transitions.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = transitions[i] != null ? transitions[i].name : null;
        return names;
    }

    // Every entry of the target that has a counterpart here takes its elements (and, with the flag, its
    // hand-edited mark).
    public void CopyInto(VuTransitionTable target, bool copyModified)
    {
        if (target == null || target.transitions == null || transitions == null)
            return;
        int count = Math.Min(transitions.Length, target.transitions.Length);
        for (int i = 0; i < count; ++i)
        {
            if (target.transitions[i] == null || transitions[i] == null)
                continue;
            target.transitions[i].CopyFrom(transitions[i]);
            if (copyModified)
                target.transitions[i].modified = transitions[i].modified;
        }
    }

    public void CopyInto(VuTransitionTable target)
    {
        CopyInto(target, false);
    }

    // Replaces the target's entries by new ones named as these, then copies into them.
    public void CopyIntoNew(VuTransitionTable target, bool copyModified)
    {
        if (target == null || target.transitions == null || transitions == null)
            return;
        target.transitions = new VuTransition[transitions.Length];
        for (int i = 0; i < transitions.Length; ++i)
            target.transitions[i] = new VuTransition(transitions[i] != null ? transitions[i].name : "");
        CopyInto(target, copyModified);
    }

    public void CopyIntoNew(VuTransitionTable target)
    {
        CopyIntoNew(target, false);
    }
}
