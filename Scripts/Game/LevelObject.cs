using System.Collections;
using OxbelEngine;

// The base of every object a level file creates: it reads its placement (and what the kinds add) from its
// entry, writes them back into a new entry for making level files, and has a hook run once the level is built.
public class LevelObject : MonoBehaviour
{
    public virtual void ReadEntry(Hashtable entry)
    {
        transform.position = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.PositionX,
                                                   GameLiterals.LevelFile.PositionY, GameLiterals.LevelFile.PositionZ);
        transform.rotation = new Quaternion(LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.RotationX),
                                            LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.RotationY),
                                            LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.RotationZ),
                                            LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.RotationW));
    }

    public virtual Hashtable WriteEntry()
    {
        Hashtable entry = new Hashtable();
        entry[GameLiterals.LevelFile.ObjectName] = gameObject.name;
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.PositionX, GameLiterals.LevelFile.PositionY,
                               GameLiterals.LevelFile.PositionZ, transform.position);
        Quaternion rotation = transform.rotation;
        entry[GameLiterals.LevelFile.RotationX] = rotation.x;
        entry[GameLiterals.LevelFile.RotationY] = rotation.y;
        entry[GameLiterals.LevelFile.RotationZ] = rotation.z;
        entry[GameLiterals.LevelFile.RotationW] = rotation.w;
        return entry;
    }

    public virtual void Activate()
    {
    }
}
