using System.Collections;
using OxbelEngine;

// A level object whose box collider's size and centre come from its entry (walls, blocks); its game object has a
// box collider.
public class BoxLevelObject : LevelObject
{
    public override void ReadEntry(Hashtable entry)
    {
        base.ReadEntry(entry);
        BoxCollider box = (BoxCollider)collider;
        box.size = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.SizeX, GameLiterals.LevelFile.SizeY,
                                         GameLiterals.LevelFile.SizeZ);
        box.center = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.CenterX, GameLiterals.LevelFile.CenterY,
                                           GameLiterals.LevelFile.CenterZ);
    }

    public override Hashtable WriteEntry()
    {
        Hashtable entry = base.WriteEntry();
        BoxCollider box = (BoxCollider)collider;
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.SizeX, GameLiterals.LevelFile.SizeY,
                               GameLiterals.LevelFile.SizeZ, box.size);
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.CenterX, GameLiterals.LevelFile.CenterY,
                               GameLiterals.LevelFile.CenterZ, box.center);
        return entry;
    }
}
