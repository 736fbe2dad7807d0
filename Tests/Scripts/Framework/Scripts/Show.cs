using System.Globalization;
using System.Text;
using OxbelEngine;

// Short invariant texts of values for the probes' results: floats rounded to 4 decimals, vectors "(x,y)".
public static class Show
{
    public static string F(float value)
    {
        // Adding 0 turns -0 into 0.
        return (System.Math.Round(value, 4) + 0.0).ToString(CultureInfo.InvariantCulture);
    }

    public static string V(Vector2 v)
    {
        return "(" + F(v.x) + "," + F(v.y) + ")";
    }

    public static string V(Vector3 v)
    {
        return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")";
    }

    public static string C(Color c)
    {
        return "(" + F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a) + ")";
    }

    public static string R(Rect r)
    {
        return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")";
    }

    public static string Join(int[] values, int start, int count)
    {
        StringBuilder text = new StringBuilder();
        for (int i = start; i < start + count; ++i)
            text.Append(i > start ? "," : "").Append(values[i]);
        return text.ToString();
    }
}
