using OxbelEngine;

// Plays one of several sequences of animated sprites (SuperSpriteAnim), one at a time: hiding a playing super
// sprite pauses it and showing it resumes. When a sequence has played out the super sprite tells its listener
// and carries out the sequence's end action.
public class SuperSprite : MonoBehaviour
{
    public delegate void SuperSpriteCallback(SuperSprite sprite);

    public SuperSpriteAnim[] sequences = new SuperSpriteAnim[0];
    protected SuperSpriteAnim current;
    protected SuperSpriteCallback finishedCallback;
    public bool autoPlay;
    public int autoPlayIndex;
    protected bool playing;

    public virtual void Start()
    {
        if (sequences == null)
            sequences = new SuperSpriteAnim[0];
        for (int i = 0; i < sequences.Length; ++i)
            if (sequences[i] != null)
                sequences[i].Prepare(i, OnAnimDone);
        if (autoPlay)
            Play(autoPlayIndex);
    }

    // The current sequence is hidden first.
    public void Play(SuperSpriteAnim sequence)
    {
        if (sequence == null)
            return;
        if (current != null)
            current.SetHidden(true);
        current = sequence;
        current.Rewind();
        playing = true;
        current.Play();
    }

    public void Play(int index)
    {
        Play(FindSequence(index));
    }

    public void Play(string sequenceName)
    {
        Play(FindSequence(sequenceName));
    }

    public void PlayUnlessPlaying(SuperSpriteAnim sequence)
    {
        if (!(sequence == current && playing))
            Play(sequence);
    }

    public void PlayUnlessPlaying(int index)
    {
        PlayUnlessPlaying(FindSequence(index));
    }

    public void PlayUnlessPlaying(string sequenceName)
    {
        PlayUnlessPlaying(FindSequence(sequenceName));
    }

    public void Stop()
    {
        if (current != null)
            current.Stop();
        playing = false;
    }

    public void Pause()
    {
        if (current != null)
            current.Pause();
        playing = false;
    }

    public bool Resume()
    {
        if (current == null)
            return false;
        current.Resume();
        playing = true;
        return true;
    }

    // While playing, hiding pauses the current sequence and showing resumes it.
    public void SetHidden(bool hide)
    {
        if (current == null)
            return;
        current.SetHidden(hide);
        if (!playing)
            return;
        if (hide)
            current.Pause();
        else
            current.Resume();
    }

    public bool GetHidden()
    {
        return current != null && current.GetHidden();
    }

    public SuperSpriteAnim Current
    {
        get { return current; }
    }

    public AnimatedSpriteBase CurrentTarget
    {
        get { return current != null ? current.CurrentTarget : null; }
    }

    public bool IsPlaying
    {
        get { return playing; }
    }

    // Null outside the sequences.
    public SuperSpriteAnim FindSequence(int index)
    {
        return index >= 0 && index < sequences.Length ? sequences[index] : null;
    }

    public SuperSpriteAnim FindSequence(string sequenceName)
    {
        foreach (SuperSpriteAnim sequence in sequences)
            if (sequence != null && sequence.name == sequenceName)
                return sequence;
        return null;
    }

    public void SetFinishedCallback(SuperSpriteCallback callback)
    {
        finishedCallback = callback;
    }

    public void OnAnimDone(SuperSpriteAnim sequence)
    {
        playing = false;
        if (finishedCallback != null)
            finishedCallback(this);
        if (current == null)
            return;
        switch (current.endAction)
        {
        case SuperSpriteAnim.ANIM_END_ACTION.PlayAutoPlay:
            Play(autoPlayIndex);
            break;
        case SuperSpriteAnim.ANIM_END_ACTION.DeactivateObject:
            gameObject.SetActiveRecursively(false);
            break;
        case SuperSpriteAnim.ANIM_END_ACTION.DestroyObject:
            foreach (SuperSpriteAnim each in sequences)
                if (each != null)
                    each.DestroySprites();
            Destroy(gameObject);
            break;
        }
    }
}
