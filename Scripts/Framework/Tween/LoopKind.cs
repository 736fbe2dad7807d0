// What a tween does at the end of a run: end, run again from the start, or run back the other way.
public enum LoopKind
{
    None = 0,
    Restart = 1,
    BackAndForth = 2,
}
