using System.Collections;
using System.Globalization;
using System.Threading;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Builds level objects from entries written here and reads their state back for the C++ tests.
public static class LevelObjectProbe
{
    private static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    private static string V(Vector3 v)
    {
        return F(v.x) + "," + F(v.y) + "," + F(v.z);
    }

    private static Hashtable Entry(string name, params object[] pairs)
    {
        Hashtable entry = new Hashtable();
        entry[GameLiterals.LevelFile.ObjectName] = name;
        for (int i = 0; i + 1 < pairs.Length; i += 2)
            entry[pairs[i]] = pairs[i + 1];
        return entry;
    }

    private static Hashtable Placement(string name, object x, object y)
    {
        return Entry(name, "x", x, "y", y, "z", 0.0, "rx", 0.0, "ry", 0.0, "rz", "0.7071068", "rw", 0.7071068);
    }

    // Numbers and texts holding numbers read alike, with a point as decimal separator under any language; a
    // malformed or missing value is refused naming entry and key.
    public static string ReadsNumbersAndNumericTexts()
    {
        CultureInfo saved = Thread.CurrentThread.CurrentCulture;
        Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
        try
        {
            GameObject block = new GameObject("Block");
            BoxCollider box = block.AddComponent<BoxCollider>();
            BoxLevelObject levelObject = block.AddComponent<BoxLevelObject>();
            Hashtable entry = Placement("Block", 1.5, "-2.25");
            entry["sx"] = "4.5";
            entry["sy"] = 1.0;
            entry["sz"] = "2";
            entry["cx"] = 0.0;
            entry["cy"] = "0.5";
            entry["cz"] = 0.0;
            levelObject.ReadEntry(entry);
            string read = V(block.transform.position) + "|" + F(block.transform.eulerAngles.z) + "|" + V(box.size) +
                          "|" + V(box.center);
            Hashtable written = levelObject.WriteEntry();
            string writtenText = written["name"] + ":" + F((float)written["x"]) + ":" + F((float)written["sx"]) + ":" +
                                 F((float)written["cy"]);
            entry["sy"] = "1,5";
            string comma = GameLogicProbe.Raise(delegate { levelObject.ReadEntry(entry); });
            entry.Remove("sy");
            string missing = "";
            try
            {
                levelObject.ReadEntry(entry);
            }
            catch (System.FormatException e)
            {
                missing = e.Message;
            }
            Object.DestroyImmediate(block);
            return read + "|" + writtenText + "|" + comma + "|" + missing;
        }
        finally
        {
            Thread.CurrentThread.CurrentCulture = saved;
        }
    }

    public static GameObject MakeSlider()
    {
        GameObject slider = new GameObject("Slider");
        SlidingObject sliding = slider.AddComponent<SlidingObject>();
        sliding.target = new GameObject("SliderTarget").transform;
        sliding.target.parent = slider.transform;
        Hashtable entry = Placement("Slider", 0.0, 0.0);
        entry["tx"] = "4";
        entry["ty"] = 0.0;
        entry["tz"] = 0.0;
        entry["time"] = 2.0;
        sliding.ReadEntry(entry);
        Hashtable written = sliding.WriteEntry();
        ScriptLog.Add("slider " + F((float)written["tx"]) + " " + F((float)written["time"]));
        sliding.Activate();
        return slider;
    }

    public static GameObject MakePlatform()
    {
        GameObject platform = new GameObject("Platform");
        MovingPlatform moving = platform.AddComponent<MovingPlatform>();
        moving.endMarker = new GameObject("End").transform;
        moving.endMarker.parent = platform.transform;
        moving.anchor = new GameObject("Anchor").transform;
        moving.anchor.transform.parent = platform.transform;
        Hashtable entry = Placement("Platform", 1.0, 1.0);
        entry["tx"] = 1.0;
        entry["ty"] = "5";
        entry["tz"] = 0.0;
        entry["ax"] = -3.0;
        entry["ay"] = 1.0;
        entry["az"] = 0.0;
        entry["time"] = "1";
        moving.ReadEntry(entry);
        Hashtable written = moving.WriteEntry();
        ScriptLog.Add("platform " + F((float)written["tx"]) + "," + F((float)written["ty"]) + " anchor " +
                      F((float)written["ax"]) + " time " + F((float)written["time"]));
        moving.Activate();
        ScriptLog.Add("anchor parent " + (moving.anchor.transform.parent == null));
        return platform;
    }

    public static void SetPlatform(GameObject platform, bool on)
    {
        ((MovingPlatform)platform.GetComponent(typeof(MovingPlatform))).SetOn(on);
    }

    public static string Position(GameObject gameObject)
    {
        return V(gameObject.transform.position);
    }
}
