using System;
using System.Globalization;
using System.Threading;
using OxbelEngine;
using Object = OxbelEngine.Object;
using Random = OxbelEngine.Random;

// Probes of the managed value types and the application services; each answers with a text the C++ tests check.
public static class ValueProbe
{
    private static string F(float value)
    {
        return value.ToString("0.#####", CultureInfo.InvariantCulture);
    }

    private static string Raise(Action action)
    {
        try
        {
            action();
            return "no exception";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    public static string Vectors()
    {
        Vector3 a = new Vector3(1, 2, 3);
        Vector3 near = new Vector3(1, 2, 3.000001F);
        Vector3 apart = new Vector3(2e-5F, 0, 0);
        Vector3 close = new Vector3(5e-6F, 0, 0);
        Vector3 nan = new Vector3(float.NaN, 0, 0);
        return (a == near) + "," + a.Equals(near) + "," + (apart == Vector3.zero) + "," + (apart != Vector3.zero) + "," +
               (close == Vector3.zero) + "," + (nan == Vector3.zero) + "," + (nan != Vector3.zero) + "," +
               F(Vector3.Normalize(new Vector3(1e-6F, 0, 0)).x) + "," + F(Vector3.Normalize(new Vector3(2e-5F, 0, 0)).x) +
               "," + F(nan.normalized.x) + "," + ((Vector3)new Vector4(1, 2, 3, 4)).z + "," + new Vector4(1, 2).w + "," +
               ((Vector2)new Vector3(1, 2, 3)).y + "," + ((Vector3)new Vector2(1, 2)).z + "," +
               (new Vector3(0, 0, -0.0F).GetHashCode() != Vector3.zero.GetHashCode()) + "," +
               new Vector3(1, 2, 3).Equals(new Vector2(1, 2));
    }

    public static string Mathfs()
    {
        return F(Mathf.Round(2.5F)) + "," + F(Mathf.Round(3.5F)) + "," + F(Mathf.Clamp(5, 10, 0)) + "," +
               F(Mathf.DeltaAngle(350, 10)) + "," + F(Mathf.DeltaAngle(10, 350)) + "," + F(Mathf.Repeat(-1, 360)) + "," +
               Mathf.FloorToInt(-0.5F) + "," + Mathf.Approximately(1, 1.0000001F) + "," + Mathf.Approximately(0, 1e-44F) +
               "," + Mathf.Approximately(0, 1e-43F) + "," + F(Mathf.Lerp(0, 10, 2)) + "," + F(Mathf.Clamp01(float.NaN));
    }

    public static string SmoothDampNeverPassesTheTarget()
    {
        // A fast start would carry the value past the target: it stops there instead, at rest.
        float velocity = 100;
        float value = Mathf.SmoothDamp(0, 1, ref velocity, 1.0F, float.PositiveInfinity, 1.0F);
        return F(value) + "," + F(velocity);
    }

    public static string Rotations()
    {
        Quaternion axis = Quaternion.AngleAxis(90, new Vector3(0, 2, 0));
        Quaternion zero = Quaternion.AngleAxis(45, Vector3.zero);
        Quaternion inverse = Quaternion.Inverse(new Quaternion(0.5F, 0.5F, 0.5F, 0.5F));
        Vector3 turned = new Quaternion(0, 0, 0.70710677F, 0.70710677F) * new Vector3(1, 0, 0);
        Quaternion euler = Quaternion.Euler(90, 0, 0);
        Vector3 back = euler.eulerAngles;
        Quaternion q = Quaternion.Euler(10, 20, 30);
        Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, new Vector3(2, 2, 2));
        Matrix4x4 inv = trs.inverse;
        Quaternion look = Quaternion.LookRotation(Vector3.up);
        return F(axis.y) + "," + F(axis.w) + "," + F(zero.w) + "," + F(inverse.x) + "," + F(inverse.w) + "," +
               F(turned.x) + "," + F(turned.y) + "," + F(euler.x) + "," + F(back.x) + "," + (q != q) + "," + (q != new Quaternion(-q.x, -q.y, -q.z, -q.w)) +
               "," + F(trs.MultiplyPoint3x4(Vector3.one).x) + "," + F(inv.MultiplyPoint(new Vector3(3, 4, 5)).x) + "," +
               F(trs[0, 3]) + "," + Raise(delegate { float f = trs[16]; }) + "," + F((look * Vector3.forward).y) + "," +
               F(Quaternion.FromToRotation(new Vector3(1e-6F, 0, 0), Vector3.up).w);
    }

    public static string SmallTypes()
    {
        Color32 c = new Color(1, 0.5F, 0, 2);
        Rect r = new Rect(10, 0, 20, 5);
        r.xMin = 15;
        Rect edge = new Rect(0, 0, 10, 10);
        Plane plane = new Plane(new Vector3(0, 2, 0), new Vector3(0, 1, 0));
        float enter;
        bool parallel = plane.Raycast(new Ray(Vector3.zero, Vector3.right), out enter);
        Bounds bounds = new Bounds(Vector3.zero, new Vector3(2, 2, 2));
        bounds.Encapsulate(new Vector3(3, 0, 0));
        return c.r + "," + c.g + "," + c.b + "," + c.a + "," + F(r.x) + "," + F(r.width) + "," +
               edge.Contains(new Vector2(10, 5)) + "," + edge.Contains(new Vector2(0, 5)) + "," + F(plane.normal.y) + "," +
               F(plane.distance) + "," + parallel + "," + F(enter) + "," + F(bounds.max.x) + "," + F(bounds.min.x) + "," +
               F(Color.Lerp(Color.black, Color.white, 2).r) + "," + (int)(LayerMask)5;
    }

    public static string Randoms()
    {
        string result = Random.Range(5, 5) + "," + Random.Range(0, 1);
        bool inRange = true;
        for (int i = 0; i < 200; i++)
        {
            int v = Random.Range(3, 0);
            float f = Random.Range(2.0F, 1.0F);
            inRange = inRange && v >= 1 && v <= 3 && f >= 1.0F && f <= 2.0F && Random.insideUnitSphere.sqrMagnitude <= 1.0001F;
        }
        return result + "," + inRange;
    }

    public static string TimeAndApplication()
    {
        float before = Time.timeScale;
        Time.timeScale = 100;
        float refused = Time.timeScale;
        Time.timeScale = 0;
        float zero = Time.timeScale;
        Time.timeScale = before;
        return F(refused) + "," + F(zero) + "," + Application.platform + "," + Application.isPlaying + "," +
               Application.isEditor + "," + Application.isPlayer + "," + Application.oxbelVersion + "," +
               Application.systemLanguage + "," + Application.webSecurityEnabled + "," + Application.streamedBytes + "," +
               F(Application.GetStreamProgressForLevel("anything")) + "," + Application.dataPath.EndsWith("/Data");
    }

    public static string StreamedLevels()
    {
        return Application.CanStreamedLevelBeLoaded("FIRST") + "," +
               Application.CanStreamedLevelBeLoaded("Ghost") + "," +
               Application.CanStreamedLevelBeLoaded("Nowhere");
    }

    public static string Preferences()
    {
        PlayerPrefs.SetInt("probe.int", 42);
        PlayerPrefs.SetString("probe.text", "h\u00e9llo");
        return PlayerPrefs.GetInt("probe.int") + "," + PlayerPrefs.GetString("probe.text") + "," +
               PlayerPrefs.GetInt("probe.missing") + "," + PlayerPrefs.GetInt("probe.missing", 7) + ",'" +
               PlayerPrefs.GetString("probe.missing") + "'," + PlayerPrefs.HasKey("probe.int") + "," +
               PlayerPrefs.HasKey("probe.missing");
    }

    public static string InputsAndDevice()
    {
        return Input.touchCount + "," + Raise(delegate { Input.GetTouch(Input.touchCount); }) + "," +
               Input.GetMouseButton(0) + "," + Input.GetMouseButton(-4) + "," + Input.GetButton("NoSuchAxis") + "," +
               iPhoneSettings.internetReachability + "," + (iPhoneSettings.model != null);
    }

    public static void Logs()
    {
        Debug.Log("probe log");
        Debug.LogWarning("probe warning");
        Debug.LogError("probe error");
        Debug.Log(null);
    }

    private static string s_Heard = "";

    private static void Heard(string condition, string stackTrace, LogType type)
    {
        lock (typeof(ValueProbe))
            s_Heard += condition + ":" + (int)type + ";";
    }

    public static void ListenToLogs(bool threaded)
    {
        s_Heard = "";
        if (threaded)
            Application.RegisterLogCallbackThreaded(Heard);
        else
            Application.RegisterLogCallback(Heard);
    }

    public static string StopListening()
    {
        Application.RegisterLogCallback(null);
        return s_Heard;
    }

    public static string ExternalCalls()
    {
        Application.ExternalCall("f", 1, 2.5);
        Application.ExternalEval("g()");
        return "ok";
    }

    public static string ResourcesAndText()
    {
        return (Resources.Load("Nothing/There") == null) + "," + Raise(delegate { Resources.Load("x", null); });
    }
}

// Opens the on-screen keyboard from a script and reads it back.
public static class KeyboardProbe
{
    private static iPhoneKeyboard s_Keyboard;

    public static string Open()
    {
        s_Keyboard = iPhoneKeyboard.Open("typed", 0, true, false, false);
        s_Keyboard.text = "changed";
        string result = s_Keyboard.text + "," + s_Keyboard.done;
        s_Keyboard.active = false;
        return result + "," + s_Keyboard.done;
    }

    public static void Drop()
    {
        s_Keyboard = null;
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }
}
