using System;
using OxbelEngine;

// One step of a super sprite's sequence: a named frame animation played on one animated sprite.
[Serializable]
public class SuperSpriteEntry
{
    public AnimatedSpriteBase target;
    public string clipName;
    // The target's runtime animation of that name, found when the super sprite starts.
    [NonSerialized]
    public SpriteFrameAnimation resolved;

    // Finds the animation; an inactive target is woken for the look-up (so that it has built its animations)
    // and put back to sleep.
    public void Prepare()
    {
        if (target == null)
            return;
        GameObject holder = target.gameObject;
        bool wasActive = holder.active;
        if (!wasActive)
            holder.active = true;
        resolved = target.FindAnim(clipName);
        if (!wasActive)
            holder.active = false;
        if (resolved == null)
            Debug.LogError("Super sprite step: no animation \"" + clipName + "\" on \"" + holder.name + "\"");
    }

    // Nothing plays when the animation was not found.
    public void Play()
    {
        if (resolved != null)
            target.Play(resolved);
    }

    public void PlayInReverse()
    {
        if (resolved != null)
            target.PlayBackwards(resolved);
    }
}
