using System;
using System.Collections.Generic;
using OxbelEngine;

// One sequence of a SuperSprite: its entries play one after another, each on its own animated sprite, and only
// the entry that plays is shown. It repeats repeatCount times (-1 for ever), optionally running back at its
// end, and tells its owner when it has played out.
[Serializable]
public class SuperSpriteAnim
{
    public delegate void SuperSpriteAnimCallback(SuperSpriteAnim anim);

    public enum ANIM_END_ACTION
    {
        None = 0,
        PlayAutoPlay = 1,
        DeactivateObject = 2,
        DestroyObject = 3,
    }

    public string name;
    public SuperSpriteEntry[] entries = new SuperSpriteEntry[0];
    [NonSerialized]
    public SuperSpriteAnimCallback finishedCallback;
    [HideInInspector]
    public int index;
    // Plays after the first; -1 for ever.
    public int repeatCount;
    public bool backAndForth;
    public ANIM_END_ACTION endAction;
    // Entries are hidden by deactivating their objects (with their children when includeChildren is set).
    public bool deactivateInsteadOfHide;
    public bool includeChildren;
    protected int position;
    // +1 forwards, -1 backwards.
    protected int step = 1;
    protected int cyclesDone;
    protected bool playing;

    // Keeps the entries that have a sprite, finds their animations and hides them all.
    public void Prepare(int sequenceIndex, SuperSpriteAnimCallback callback)
    {
        finishedCallback = callback;
        index = sequenceIndex;
        List<SuperSpriteEntry> kept = new List<SuperSpriteEntry>();
        foreach (SuperSpriteEntry entry in entries ?? new SuperSpriteEntry[0])
            if (entry != null && entry.target != null)
                kept.Add(entry);
        entries = kept.ToArray();
        foreach (SuperSpriteEntry entry in entries)
        {
            entry.Prepare();
            SetTargetHidden(entry.target, true);
        }
    }

    // Back to the first entry, the only one left visible.
    public void Rewind()
    {
        Stop();
        position = 0;
        step = 1;
        cyclesDone = 0;
        for (int i = 1; i < entries.Length; ++i)
            SetTargetHidden(entries[i].target, true);
    }

    public void Play()
    {
        playing = true;
        if (!ValidPosition())
            return;
        SuperSpriteEntry entry = entries[position];
        entry.target.SetAnimEndListener(OnEntryDone);
        SetTargetHidden(entry.target, false);
        entry.Play();
    }

    public void Stop()
    {
        playing = false;
        if (!ValidPosition())
            return;
        entries[position].target.StopPlaying();
        entries[position].target.SetAnimEndListener(null);
    }

    public void Pause()
    {
        playing = false;
        if (ValidPosition())
            entries[position].target.StopAnimationUpdates();
    }

    public void Resume()
    {
        playing = true;
        if (ValidPosition())
            entries[position].target.ResumePlaying();
    }

    public bool IsPlaying
    {
        get { return playing; }
    }

    public AnimatedSpriteBase CurrentTarget
    {
        get { return ValidPosition() ? entries[position].target : null; }
    }

    public void SetHidden(bool hide)
    {
        if (ValidPosition())
            SetTargetHidden(entries[position].target, hide);
    }

    public bool GetHidden()
    {
        return ValidPosition() && entries[position].target.IsHidden();
    }

    public void SetTargetHidden(AnimatedSpriteBase sprite, bool hide)
    {
        if (!deactivateInsteadOfHide)
            sprite.Hide(hide);
        else if (includeChildren)
            sprite.gameObject.SetActiveRecursively(!hide);
        else
            sprite.gameObject.active = !hide;
    }

    public void DestroySprites()
    {
        foreach (SuperSpriteEntry entry in entries)
        {
            if (entry.target == null)
                continue;
            entry.target.OnDestroy();
            OxbelEngine.Object.Destroy(entry.target);
        }
    }

    private bool ValidPosition()
    {
        return position >= 0 && position < entries.Length;
    }

    // The entry sprite's animation ended: the next entry plays, or the sequence turns, loops or has played out.
    public void OnEntryDone(SpriteBase sprite)
    {
        int next = position + step;
        if (next >= 0 && next < entries.Length)
        {
            sprite.SetAnimEndListener(null);
            SetTargetHidden(entries[position].target, true);
            position = next;
        }
        else if (TurnOrLoop(sprite))
            return;
        SuperSpriteEntry entry = entries[position];
        SetTargetHidden(entry.target, false);
        entry.target.SetAnimEndListener(OnEntryDone);
        if (step > 0)
            entry.Play();
        else
            entry.PlayInReverse();
    }

    // At an end of the entries: true when the sequence turned in place or played out, false when it starts
    // again from the first entry. The turn plays the current entry's sprite, which is typed as an animated
    // sprite, rather than casting the sprite that reported.
    private bool TurnOrLoop(SpriteBase sprite)
    {
        AnimatedSpriteBase current = entries[position].target;
        if (step > 0 && backAndForth)
        {
            step = -1;
            // From the last frame but one: the turn does not show the end frame twice.
            current.PlayBackwards(entries[position].resolved, LastFrame(position) - 1);
            return true;
        }
        if (cyclesDone + 1 > repeatCount && repeatCount != -1)
        {
            playing = false;
            sprite.SetAnimEndListener(null);
            if (finishedCallback != null)
                finishedCallback(this);
            return true;
        }
        ++cyclesDone;
        if (backAndForth)
        {
            current.Play(entries[position].resolved, 1);
            step = -step;
            return true;
        }
        SetTargetHidden(current, true);
        sprite.SetAnimEndListener(null);
        position = 0;
        return false;
    }

    private int LastFrame(int entry)
    {
        SpriteFrameAnimation anim = entries[entry].resolved;
        return anim != null ? anim.GetFrameCount() - 1 : 0;
    }
}
