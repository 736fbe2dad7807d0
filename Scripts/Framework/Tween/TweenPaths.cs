using OxbelEngine;

// Paths: smooth curves (uniform Catmull-Rom) through an ordered list of points, given as positions or as
// transforms whose positions are read at the call. t is the fraction of the path, 0 at its first point and 1 at
// its last; a t below 0 (or not a number) is the first point, one above 1 extrapolates the last section. A path of
// one point is that point; a path of none is reported. The drawing forms draw gizmo lines, which the player does
// not show; the editor forms only report that the player has no editor.
public partial class TweenComponent
{
    private const string kGizmoMode = "gizmo";
    private const string kEditorMode = "editor";
    private const int kCurveStepsPerPoint = 20;

    // The path points at 1..n with one extra point at each end: each end mirrored through its neighbour, or, for a
    // closed path (first point equal to the last), the points on the other side of the closing point.
    public static Vector3[] MakePathControlPoints(Vector3[] path)
    {
        int n = path == null ? 0 : path.Length;
        Vector3[] c = new Vector3[n + 2];
        if (n == 0)
            return c;
        path.CopyTo(c, 1);
        if (n == 1)
        {
            c[0] = c[2] = c[1];
            return c;
        }
        AddOuterControlPoints(c);
        return c;
    }

    // Fills the first and last slot of control points whose inner slots hold the path.
    private static void AddOuterControlPoints(Vector3[] c)
    {
        int last = c.Length - 1;
        c[0] = c[1] + (c[1] - c[2]);
        c[last] = c[last - 1] + (c[last - 1] - c[last - 2]);
        if (c[1] == c[last - 1])
        {
            c[0] = c[last - 2];
            c[last] = c[2];
        }
    }

    public static Vector3 InterpolatePath(Vector3[] c, float t)
    {
        if (c.Length < 4)
            return c.Length >= 2 ? c[1] : Vector3.zero;
        if (!(t >= 0.0F))
            t = 0.0F;
        int sections = c.Length - 3;
        int i = (int)Mathf.Min(Mathf.Floor(t * sections), sections - 1);
        float u = t * sections - i;
        Vector3 a = c[i], b = c[i + 1], d = c[i + 2], e = c[i + 3];
        return 0.5F * ((-a + 3.0F * b - 3.0F * d + e) * (u * u * u) + (2.0F * a - 5.0F * b + 4.0F * d - e) * (u * u)
                       + (-a + d) * u + 2.0F * b);
    }

    public static float MeasurePath(Vector3[] path)
    {
        Vector3[] c = MakePathControlPoints(path);
        int steps = kCurveStepsPerPoint * (c.Length - 2);
        Vector3 previous = InterpolatePath(c, 0.0F);
        float length = 0.0F;
        for (int k = 1; k <= steps; ++k)
        {
            Vector3 point = InterpolatePath(c, (float)k / steps);
            length += Vector3.Distance(previous, point);
            previous = point;
        }
        return length;
    }

    public static float MeasurePath(Transform[] path)
    {
        return MeasurePath(PositionsOf(path));
    }

    public static void PlaceOnPath(GameObject target, Vector3[] path, float t)
    {
        PlaceOnPath(target.transform, path, t);
    }

    public static void PlaceOnPath(Transform target, Vector3[] path, float t)
    {
        if (HasPoints(path))
            target.position = InterpolatePath(MakePathControlPoints(path), t);
    }

    public static void PlaceOnPath(GameObject target, Transform[] path, float t)
    {
        PlaceOnPath(target.transform, PositionsOf(path), t);
    }

    public static void PlaceOnPath(Transform target, Transform[] path, float t)
    {
        PlaceOnPath(target, PositionsOf(path), t);
    }

    public static Vector3 PathPoint(Transform[] path, float t)
    {
        return PathPoint(PositionsOf(path), t);
    }

    public static Vector3 PathPoint(Vector3[] path, float t)
    {
        return HasPoints(path) ? InterpolatePath(MakePathControlPoints(path), t) : Vector3.zero;
    }

    private static bool HasPoints(Vector3[] path)
    {
        if (path != null && path.Length > 0)
            return true;
        Debug.LogError("A path needs at least one point.");
        return false;
    }

    internal static Vector3[] PositionsOf(Transform[] transforms)
    {
        if (transforms == null)
            return null;
        Vector3[] positions = new Vector3[transforms.Length];
        for (int i = 0; i < transforms.Length; ++i)
            positions[i] = transforms[i].position;
        return positions;
    }

    public static void DrawPolyline(Vector3[] path) { DrawPolyline(path, TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPolyline(Vector3[] path, Color color) { DrawPolyline(path, color, kGizmoMode); }
    public static void DrawPolyline(Transform[] path) { DrawPolyline(PositionsOf(path), TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPolyline(Transform[] path, Color color) { DrawPolyline(PositionsOf(path), color, kGizmoMode); }

    public static void DrawPolylineAsGizmo(Vector3[] path) { DrawPolyline(path, TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPolylineAsGizmo(Vector3[] path, Color color) { DrawPolyline(path, color, kGizmoMode); }
    public static void DrawPolylineAsGizmo(Transform[] path) { DrawPolyline(PositionsOf(path), TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPolylineAsGizmo(Transform[] path, Color color) { DrawPolyline(PositionsOf(path), color, kGizmoMode); }

    public static void DrawPolylineForEditor(Vector3[] path) { DrawPolyline(path, TweenDefaults.pathColor, kEditorMode); }
    public static void DrawPolylineForEditor(Vector3[] path, Color color) { DrawPolyline(path, color, kEditorMode); }
    public static void DrawPolylineForEditor(Transform[] path) { DrawPolyline(PositionsOf(path), TweenDefaults.pathColor, kEditorMode); }
    public static void DrawPolylineForEditor(Transform[] path, Color color) { DrawPolyline(PositionsOf(path), color, kEditorMode); }

    public static void DrawPathCurve(Vector3[] path) { DrawPathCurve(path, TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPathCurve(Vector3[] path, Color color) { DrawPathCurve(path, color, kGizmoMode); }
    public static void DrawPathCurve(Transform[] path) { DrawPathCurve(PositionsOf(path), TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPathCurve(Transform[] path, Color color) { DrawPathCurve(PositionsOf(path), color, kGizmoMode); }

    public static void DrawPathCurveAsGizmo(Vector3[] path) { DrawPathCurve(path, TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPathCurveAsGizmo(Vector3[] path, Color color) { DrawPathCurve(path, color, kGizmoMode); }
    public static void DrawPathCurveAsGizmo(Transform[] path) { DrawPathCurve(PositionsOf(path), TweenDefaults.pathColor, kGizmoMode); }
    public static void DrawPathCurveAsGizmo(Transform[] path, Color color) { DrawPathCurve(PositionsOf(path), color, kGizmoMode); }

    public static void DrawPathCurveForEditor(Vector3[] path) { DrawPathCurve(path, TweenDefaults.pathColor, kEditorMode); }
    public static void DrawPathCurveForEditor(Vector3[] path, Color color) { DrawPathCurve(path, color, kEditorMode); }
    public static void DrawPathCurveForEditor(Transform[] path) { DrawPathCurve(PositionsOf(path), TweenDefaults.pathColor, kEditorMode); }
    public static void DrawPathCurveForEditor(Transform[] path, Color color) { DrawPathCurve(PositionsOf(path), color, kEditorMode); }

    private static void DrawPolyline(Vector3[] points, Color color, string mode)
    {
        if (points == null || points.Length == 0)
            return;
        Gizmos.color = color;
        for (int k = 0; k + 1 < points.Length; ++k)
            DrawSegment(points[k], points[k + 1], mode);
    }

    private static void DrawPathCurve(Vector3[] points, Color color, string mode)
    {
        if (points == null || points.Length == 0)
            return;
        Vector3[] c = MakePathControlPoints(points);
        Vector3 previous = InterpolatePath(c, 0.0F);
        Gizmos.color = color;
        int steps = kCurveStepsPerPoint * points.Length;
        for (int k = 1; k <= steps; ++k)
        {
            Vector3 point = InterpolatePath(c, (float)k / steps);
            DrawSegment(point, previous, mode);
            previous = point;
        }
    }

    private static void DrawSegment(Vector3 from, Vector3 to, string mode)
    {
        if (mode == kGizmoMode)
            Gizmos.DrawLine(from, to);
        else if (mode == kEditorMode)
            Debug.LogError("Paths can be drawn for the editor only in the editing tools.");
    }
}
