using System;
using System.Runtime.CompilerServices;
using OxbelEngine;

// Managed targets of the scripting host tests.
public class CallTarget
{
    public int lastInt;
    public float lastFloat;
    public string lastText;

    public void Empty()
    {
    }

    public int TakesInt(int value)
    {
        lastInt = value;
        return value;
    }

    public void TakesFloat(float value)
    {
        lastFloat = value;
    }

    public void TakesText(string text)
    {
        lastText = text;
    }

    public void TakesTwo(int a, int b)
    {
    }

    public void Throws()
    {
        throw new InvalidOperationException("thrown on purpose");
    }

    private void PrivateMethod()
    {
        lastInt = -7;
    }

    public bool ReturnsTrue()
    {
        return true;
    }

    public static int StaticDouble(int value)
    {
        return value * 2;
    }

    public static void StaticThrows()
    {
        throw new ArgumentException("static failure");
    }

    public static void ThrowsWithInner()
    {
        try
        {
            throw new InvalidOperationException("inner failure");
        }
        catch (Exception inner)
        {
            throw new ApplicationException("outer failure", inner);
        }
    }
}

public class DefaultConstructed
{
    public static int constructed;

    public DefaultConstructed()
    {
        constructed++;
    }
}

public class OnlyParameterizedConstructor
{
    public static int constructed;

    public OnlyParameterizedConstructor(int value)
    {
        constructed += value;
    }
}

public class StringProbe
{
    public static string Echo(string text)
    {
        return text;
    }

    public static string Repeat(char c, int count)
    {
        return new string(c, count);
    }
}

// Internal calls the tests register themselves, to drive the argument conversions from managed code.
public class InternalCallProbe
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int ResolveInstanceID(OxbelEngine.Object target);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int Nop(int value);

    public static string CallResolve(OxbelEngine.Object target)
    {
        try
        {
            return "resolved " + ResolveInstanceID(target);
        }
        catch (NullReferenceException e)
        {
            return "NullReferenceException:" + e.Message;
        }
    }

    public static void WriteLog(string text)
    {
        OxbelLogWriter.WriteStringToOxbelLog(text);
    }

    public static int CallNop(int count)
    {
        int sum = 0;
        for (int i = 0; i < count; i++)
            sum += Nop(i);
        return sum;
    }
}

// Native entry points imported from the executable itself.
public class InternalImports
{
    [System.Runtime.InteropServices.DllImport("__Internal")]
    private static extern int OxbelTestRegisteredEntry(int value);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    private static extern int OxbelTestExportedEntry(int value);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    private static extern int OxbelTestMissingEntry(int value);

    public static int CallRegistered(int value)
    {
        return OxbelTestRegisteredEntry(value);
    }

    public static int CallExported(int value)
    {
        return OxbelTestExportedEntry(value);
    }

    public static string CallMissing()
    {
        try
        {
            OxbelTestMissingEntry(1);
            return "returned";
        }
        catch (EntryPointNotFoundException)
        {
            return "EntryPointNotFoundException";
        }
    }
}

// An enumerator whose Current is an explicit interface implementation.
public class ExplicitEnumerator : System.Collections.IEnumerator
{
    object System.Collections.IEnumerator.Current
    {
        get { return null; }
    }

    public bool MoveNext()
    {
        return false;
    }

    public void Reset()
    {
    }
}

// Owns a native record that its finalizer releases, as the engine's curve, style and request classes do.
public class FinalizedRecordOwner
{
    private IntPtr m_Ptr;

    public FinalizedRecordOwner(IntPtr record)
    {
        m_Ptr = record;
    }

    ~FinalizedRecordOwner()
    {
        ReleaseRecord(m_Ptr);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void ReleaseRecord(IntPtr record);

    private static void CreateGarbage(int count, IntPtr record)
    {
        for (int i = 0; i < count; i++)
            new FinalizedRecordOwner(record);
    }

    public static void CreateAndCollect(int count, IntPtr record)
    {
        CreateGarbage(count, record);
        GC.Collect();
        GC.WaitForPendingFinalizers();
    }
}

// Uses the 3.5 class library surface (System.Core), which the runtime loads from the assembly folder.
public class CoreLibraryUser
{
    public static int CountAbove(int limit)
    {
        int[] values = { 1, 5, 9, 12 };
        return System.Linq.Enumerable.Count(values, v => v > limit);
    }

    public static string CoreLocation()
    {
        return typeof(System.Linq.Enumerable).Assembly.Location;
    }
}

// Formats and parses numbers through the class library, which reaches native helpers of the runtime. The
// invariant culture keeps the texts independent of the machine's locale.
public class NumberText
{
    static readonly System.Globalization.CultureInfo Invariant = System.Globalization.CultureInfo.InvariantCulture;

    public static string Format()
    {
        double d = 3.25;
        float f = -0.5F;
        return d.ToString(Invariant) + "|" + string.Format(Invariant, "{0:F2}", 1.5) + "|" +
               f.ToString("0.000", Invariant) + "|" + (1e21).ToString(Invariant) + "|" +
               int.MinValue.ToString(Invariant) + "|" + (12345.678).ToString("N1", Invariant);
    }

    public static string Parse()
    {
        double d = double.Parse("2.5e3", Invariant);
        float f = float.Parse("-0.125", Invariant);
        int i = int.Parse("  -42 ", Invariant);
        double ignored;
        bool parsedGarbage = double.TryParse("not a number", System.Globalization.NumberStyles.Float, Invariant, out ignored);
        return string.Format(Invariant, "{0}|{1}|{2}|{3}", d, f, i, parsedGarbage);
    }
}

// Float expressions whose value depends on where they are rounded: once, where the value is stored, or after
// every step. Fields keep the compiler from folding them.
public class FloatPrecisionProbe
{
    static float Tenth = 0.1F, Three = 3F, ThreeTenths = 0.3F, Big = 16777216F;

    // 0.1F x 3 rounds to 0.3F in single precision, so step by step the difference is 0.
    public static float ProductLessItsRoundedValue()
    {
        float difference = Tenth * Three - ThreeTenths;
        return difference;
    }

    // 2^24 + 1 is no float: step by step the 1 is lost.
    public static float DotAcrossTheMantissa()
    {
        return Vector3.Dot(new Vector3(Big, 1F, -Big), new Vector3(1F, 1F, 1F));
    }
}
