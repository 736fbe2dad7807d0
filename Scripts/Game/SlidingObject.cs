using System.Collections;
using OxbelEngine;

// A level object that slides back and forth for ever between where the level puts it and its target marker,
// taking time seconds each way.
public class SlidingObject : LevelObject
{
    public Transform target;
    public float time = 4;
    public Vector3 targetPosition;

    public override void ReadEntry(Hashtable entry)
    {
        base.ReadEntry(entry);
        target.position = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.TargetX, GameLiterals.LevelFile.TargetY,
                                                GameLiterals.LevelFile.TargetZ);
        time = LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.MoveTime);
    }

    public override Hashtable WriteEntry()
    {
        Hashtable entry = base.WriteEntry();
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.TargetX, GameLiterals.LevelFile.TargetY,
                               GameLiterals.LevelFile.TargetZ, target.position);
        entry[GameLiterals.LevelFile.MoveTime] = time;
        return entry;
    }

    public override void Activate()
    {
        targetPosition = target.position;
        TweenComponent.PositionTo(gameObject, TweenComponent.MakeArgTable(
            TweenKeys.Position, targetPosition, TweenKeys.Duration, time, TweenKeys.Loop, LoopKind.BackAndForth,
            TweenKeys.Ease, EaseKind.Linear));
    }
}
