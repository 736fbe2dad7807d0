using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OxbelEngine;

// Script classes whose serialized fields the field tests write, read, remap and list.
public enum ByteBacked : byte { Low, High = 7 }
public enum IntBacked { Small, Large = 300 }
public enum ShortBacked : short { P, Q }

[Serializable]
public class InnerValues
{
    public int value = 5;
    public string label = "in";
}

public class FieldSelection : MonoBehaviour
{
    public int kept;
    private int hidden = 3;
    [SerializeField] private int shown = 4;
    protected int guarded;
    internal int assemblyOnly;
    public static int shared;
    public const int constant = 1;
    public readonly int readOnly = 2;
    [NonSerialized] public int notSerialized;
    public long wide;
    public char letter;
    public short half;
    public uint unsigned;
    public ShortBacked unsupported;
    public KeyValuePair<int, int> userStruct;
    public int last;
}

[SerializePrivateVariables]
public class PrivateBase : MonoBehaviour
{
    private int basePrivate = 11;
    protected int baseProtected = 12;
}

public class PrivateDerived : PrivateBase
{
    private int derivedPrivate = 13;
    public int derivedPublic = 14;
}

public class BoolThenDouble : MonoBehaviour
{
    public bool flag = true;
    public double precise = 2.5;
    public int after = 9;
}

public class IntList : MonoBehaviour
{
    public List<int> values = new List<int>(8);
}

public class IntArray : MonoBehaviour
{
    public int[] values;
}

public class EmptyHolders : MonoBehaviour
{
    public InnerValues inner;
    public List<int> list;
    public int[] plain;
    public Transform[] references;
    public List<Transform> referenceList;

    public string Describe()
    {
        return (inner == null ? "null" : inner.value.ToString()) + "|" + (list == null ? "null" : list.Count.ToString()) +
               "|" + (plain == null ? "null" : plain.Length.ToString()) + "|" +
               (references == null ? "null" : references.Length.ToString()) + "|" +
               (referenceList == null ? "null" : referenceList.Count.ToString());
    }
}

public class AllKinds : MonoBehaviour
{
    public bool flag;
    public byte small;
    public ByteBacked byteEnum;
    public int number;
    public IntBacked intEnum;
    public float ratio;
    public double precise;
    public string text;
    public string missing;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Rect area;
    public Quaternion turn;
    public Matrix4x4 matrix;
    public Color tint;
    public LayerMask mask;
    public Transform target;
    public AllKinds other;
    public InnerValues inner;
    public int[] ints;
    public List<int> intList;
    public bool[] flags;
    public string[] texts;
    public Transform[] targets;
    public InnerValues[] inners;
    public List<Vector3> points;
    public List<InnerValues> innerList;

    public void Fill()
    {
        flag = true;
        small = 200;
        byteEnum = ByteBacked.High;
        number = -7;
        intEnum = IntBacked.Large;
        ratio = 0.5F;
        precise = 1.0 / 3.0;
        text = "h\u00e9llo";
        v2 = new Vector2(1, 2);
        v3 = new Vector3(3, 4, 5);
        v4 = new Vector4(6, 7, 8, 9);
        area = new Rect(1, 2, 3, 4);
        turn = new Quaternion(0, 0, 0.70710677F, 0.70710677F);
        matrix = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one);
        tint = new Color(0.25F, 0.5F, 0.75F, 1);
        mask = 1 << 5;
        target = transform;
        other = this;
        inner = new InnerValues();
        inner.value = 42;
        ints = new int[] { 1, 2, 3 };
        intList = new List<int>(new int[] { 4, 5 });
        flags = new bool[] { true, false, true };
        texts = new string[] { "a", null, "ccc" };
        targets = new Transform[] { transform, null };
        inners = new InnerValues[] { new InnerValues(), null };
        points = new List<Vector3>(new Vector3[] { Vector3.up });
        innerList = new List<InnerValues>();
        innerList.Add(new InnerValues());
        innerList[0].label = "listed";
    }

    private static string F(double value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    private static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    public string Describe()
    {
        StringBuilder s = new StringBuilder();
        s.Append(flag).Append(',').Append(small).Append(',').Append(byteEnum).Append(',').Append(number).Append(',');
        s.Append(intEnum).Append(',').Append(F(ratio)).Append(',').Append(F(precise)).Append(',').Append(text).Append(',');
        s.Append(missing == null ? "null" : "'" + missing + "'").Append(',');
        s.Append(F(v2.x)).Append(F(v2.y)).Append(',').Append(F(v3.x)).Append(F(v3.y)).Append(F(v3.z)).Append(',');
        s.Append(F(v4.w)).Append(',').Append(F(area.width)).Append(',').Append(F(turn.z)).Append(',');
        s.Append(F(matrix.m13)).Append(',').Append(F(tint.b)).Append(',').Append((int)mask).Append(',');
        s.Append(target == transform).Append(',').Append(other != null).Append(',');
        s.Append(inner == null ? "null" : inner.value.ToString()).Append(',');
        s.Append(ints == null ? "null" : String.Join(" ", Array.ConvertAll(ints, i => i.ToString()))).Append(',');
        s.Append(intList == null ? "null" : intList.Count + ":" + (intList.Count > 0 ? intList[intList.Count - 1] : 0)).Append(',');
        s.Append(flags == null ? "null" : flags.Length + ":" + flags[2]).Append(',');
        s.Append(texts == null ? "null" : texts.Length + ":'" + texts[1] + "'" + texts[2]).Append(',');
        s.Append(targets == null ? "null" : targets.Length + ":" + (targets[0] == transform) + (targets[1] == null)).Append(',');
        s.Append(inners == null ? "null" : inners.Length + ":" + (inners[1] == null ? "null" : inners[1].label)).Append(',');
        s.Append(points == null ? "null" : points.Count + ":" + (points.Count > 0 ? F(points[0].y) : "")).Append(',');
        s.Append(innerList == null ? "null" : innerList.Count + ":" + (innerList.Count > 0 ? innerList[0].label : ""));
        return s.ToString();
    }
}

// Nine nested levels: level 8 stops at its first nesting field, so its tail and level 9 are not stored.
[Serializable] public class Level9 { public int value = 9; }
[Serializable] public class Level8 { public int value = 8; public Level9 next; public int tail = 80; }
[Serializable] public class Level7 { public int value = 7; public Level8 next; }
[Serializable] public class Level6 { public int value = 6; public Level7 next; }
[Serializable] public class Level5 { public int value = 5; public Level6 next; }
[Serializable] public class Level4 { public int value = 4; public Level5 next; }
[Serializable] public class Level3 { public int value = 3; public Level4 next; }
[Serializable] public class Level2 { public int value = 2; public Level3 next; }
[Serializable] public class Level1 { public int value = 1; public Level2 next; public Level1 self; }

public class DeepNesting : MonoBehaviour
{
    public Level1 root;
    public int after = 100;
}

public class ReferenceHolder : MonoBehaviour
{
    public Transform single;
    public Transform[] many;
    public int[] numbers;

    public string Describe()
    {
        return (single == null ? "null" : single.name) + "|" + (many == null ? "null" : many.Length.ToString()) + "|" +
               (numbers == null ? "null" : numbers.Length.ToString());
    }
}

public class AVeryLongScriptClassNameThatGoesOnAndOnWellPastTheOneHundredAndTwentyCharactersAFixedBufferWouldHoldInTheEngine : MonoBehaviour
{
    public AVeryLongScriptClassNameThatGoesOnAndOnWellPastTheOneHundredAndTwentyCharactersAFixedBufferWouldHoldInTheEngine self;
}

public static class FieldProbe
{
    public static void Fill(AllKinds kinds)
    {
        kinds.Fill();
    }

    public static void SetList(IntList holder, int count)
    {
        holder.values.Clear();
        for (int i = 0; i < count; i++)
            holder.values.Add(i * 10);
    }

    public static void SetArray(IntArray holder, int count)
    {
        holder.values = new int[count];
        for (int i = 0; i < count; i++)
            holder.values[i] = i * 10;
    }

    public static string DescribeList(IntList holder)
    {
        return holder.values.Count + "|" + holder.values.Capacity;
    }
}

public class CurveHolder : MonoBehaviour
{
    public AnimationCurve curve;
    public int after = 7;

    public void Fill()
    {
        curve = new AnimationCurve(new Keyframe(0f, 1f, 0f, 0f), new Keyframe(2f, 5f, 0f, 0f));
        curve.postWrapMode = WrapMode.Loop;
        after = 9;
    }

    public string Describe()
    {
        if (curve == null)
            return "null|" + after;
        return curve.length + "|" + curve.Evaluate(1f).ToString("R") + "|" + curve.postWrapMode + "|" + after;
    }
}
