using System.Collections;
using OxbelEngine;

// The level's shot list in firing order: read from the level file's shot-list entry and handed to the launcher.
// In the authoring tool a scene's own list is handed over at wake-up instead.
public class LevelShotList : MonoBehaviour
{
    public Shot[] shots = new Shot[0];

    void Awake()
    {
        if (Application.isEditor)
            ShotLauncher.shots = shots;
    }

    public void ReadEntry(Hashtable entry)
    {
        int count = LevelEntry.ReadInt(entry, GameLiterals.LevelFile.ShotCount);
        if (count < 0)
            throw new System.FormatException("Level file: the shot count " + count + " is negative");
        shots = new Shot[count];
        for (int i = 0; i < count; i++)
        {
            string name = entry[GameLiterals.LevelFile.ShotPrefix + i] as string;
            shots[i] = name != null ? Resources.Load(name, typeof(Shot)) as Shot : null;
            if (shots[i] == null)
                throw new System.FormatException("Level file: shot " + i + " (\"" + name + "\") is no shot prefab");
        }
        ShotLauncher.shots = (Shot[])shots.Clone();
    }

    public Hashtable WriteEntry()
    {
        Hashtable entry = new Hashtable();
        entry[GameLiterals.LevelFile.ObjectName] = gameObject.name;
        entry[GameLiterals.LevelFile.ShotCount] = shots.Length;
        for (int i = 0; i < shots.Length; i++)
            entry[GameLiterals.LevelFile.ShotPrefix + i] = shots[i].gameObject.name;
        return entry;
    }
}
