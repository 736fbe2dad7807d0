using System.Collections;
using OxbelEngine;

// A platform a switch sends between where the level puts it and its end marker. Its anchor (a part that must
// not move with it) is left behind when the level is built.
public class MovingPlatform : LevelObject
{
    public Component anchor;
    public Transform endMarker;
    public float moveTime = 4.0f;
    public Vector3 startPosition;
    public Vector3 endPosition;

    public override void Activate()
    {
        startPosition = transform.position;
        endPosition = endMarker.position;
        if (anchor != null)
            anchor.transform.parent = null;
    }

    // Moves to the end position (on) or back to the start (off), from wherever the platform is.
    public void SetOn(bool on)
    {
        TweenComponent.PositionTo(gameObject, TweenComponent.MakeArgTable(
            TweenKeys.Position, on ? endPosition : startPosition, TweenKeys.Duration, moveTime,
            TweenKeys.Ease, EaseKind.Linear));
    }

    public override Hashtable WriteEntry()
    {
        Hashtable entry = base.WriteEntry();
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.TargetX, GameLiterals.LevelFile.TargetY,
                               GameLiterals.LevelFile.TargetZ, endMarker.position);
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.AnchorX, GameLiterals.LevelFile.AnchorY,
                               GameLiterals.LevelFile.AnchorZ, anchor.transform.position);
        entry[GameLiterals.LevelFile.MoveTime] = moveTime;
        return entry;
    }

    public override void ReadEntry(Hashtable entry)
    {
        base.ReadEntry(entry);
        endMarker.position = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.TargetX,
                                                   GameLiterals.LevelFile.TargetY, GameLiterals.LevelFile.TargetZ);
        anchor.transform.position = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.AnchorX,
                                                          GameLiterals.LevelFile.AnchorY, GameLiterals.LevelFile.AnchorZ);
        moveTime = LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.MoveTime);
    }
}
