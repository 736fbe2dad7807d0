using OxbelEngine;

// The curve a tween along a path follows: its own copy of the control points (the path points with one extra
// point at each end), so later changes to the caller's array do not reach it.
public class PathSpline
{
    private readonly Vector3[] m_ControlPoints;

    public PathSpline(Vector3[] controlPoints)
    {
        m_ControlPoints = (Vector3[])controlPoints.Clone();
    }

    // t is the fraction of the path, 0 at its first point and 1 at its last.
    public Vector3 PointAt(float t)
    {
        return TweenComponent.InterpolatePath(m_ControlPoints, t);
    }
}
