using System.Collections;
using OxbelEngine;

// Path curves and the per-frame followers, called directly.
public static class TweenPathProbe
{
    // Points of curves: two points give the straight segment; a three-point path passes its middle point at 0.5;
    // t below 0 or not a number is the first point, one point is a fixed position, no point is reported.
    public static string Curves()
    {
        Vector3[] line = { Vector3.zero, new Vector3(4, 0, 0) };
        Vector3[] bend = { Vector3.zero, new Vector3(2, 2, 0), new Vector3(4, 0, 0) };
        string text = Show.V(TweenComponent.PathPoint(line, 0.25F)) + " " + Show.V(TweenComponent.PathPoint(bend, 0))
                      + " " + Show.V(TweenComponent.PathPoint(bend, 0.5F)) + " "
                      + Show.V(TweenComponent.PathPoint(bend, 1)) + " " + Show.V(TweenComponent.PathPoint(bend, -3))
                      + " " + Show.V(TweenComponent.PathPoint(bend, float.NaN));
        Vector3[] single = { new Vector3(1, 2, 3) };
        text += "|" + Show.V(TweenComponent.PathPoint(single, 0.7F)) + " " + Show.F(TweenComponent.MeasurePath(single))
                + " " + Show.V(TweenComponent.PathPoint(new Vector3[0], 0.5F));
        return text;
    }

    // A closed path wraps its outer control points round; an open one mirrors its ends.
    public static string ControlPoints()
    {
        Vector3[] open = { Vector3.zero, new Vector3(1, 0, 0), new Vector3(1, 1, 0) };
        Vector3[] closed = { Vector3.zero, new Vector3(1, 0, 0), new Vector3(1, 1, 0), Vector3.zero };
        return Points(TweenComponent.MakePathControlPoints(open)) + "|"
               + Points(TweenComponent.MakePathControlPoints(closed));
    }

    private static string Points(Vector3[] points)
    {
        string text = "";
        foreach (Vector3 point in points)
            text += Show.V(point);
        return text;
    }

    // A straight path measures its length; a spline keeps its own copy of the control points.
    public static string Measures()
    {
        Vector3[] line = { Vector3.zero, new Vector3(3, 4, 0) };
        Vector3[] control = TweenComponent.MakePathControlPoints(line);
        PathSpline spline = new PathSpline(control);
        control[2] = new Vector3(100, 100, 100);
        GameObject placed = TweenScene.Make("Placed");
        TweenComponent.PlaceOnPath(placed, line, 0.5F);
        return Show.F(TweenComponent.MeasurePath(line)) + " " + Show.V(spline.PointAt(1)) + " "
               + Show.V(placed.transform.position);
    }

    public static string Approach()
    {
        return Show.F(TweenComponent.ApproachFloat(0, 10, 2)) + " "
               + Show.V(TweenComponent.ApproachVector3(Vector3.one, Vector3.one, 50)) + " "
               + Show.V(TweenComponent.ApproachVector2(Vector2.zero, new Vector2(10, -10), 1));
    }

    // One follower step each: a 2-second duration smooths over 0.1 s, no duration over 0.05 s.
    public static string Followers()
    {
        GameObject grower = TweenScene.Make("Grower");
        TweenComponent.FollowScale(grower, new Vector3(11, 1, 1), 2);
        GameObject mover = TweenScene.Make("FollowMover");
        Hashtable table = TweenComponent.MakeArgTable("X", 10);
        TweenComponent.FollowPosition(mover, table);
        GameObject turner = TweenScene.Make("Turner");
        turner.transform.eulerAngles = new Vector3(0, 90, 0);
        TweenComponent.FollowRotation(turner, new Hashtable());
        return Show.V(grower.transform.localScale) + " " + Show.V(mover.transform.position) + " "
               + Show.V(turner.transform.eulerAngles) + " " + table.ContainsKey("x");
    }

    // A position follower with face-along-path turns the object part of the way towards where it goes; a look
    // about y only with a tiny turn time turns nearly all the way, keeping x.
    public static string Looks()
    {
        GameObject walker = TweenScene.Make("FollowWalker");
        TweenComponent.FollowPosition(walker, TweenComponent.MakeArgTable("position", new Vector3(10, 0, 0),
                                                                          "facealongpath", true));
        GameObject looker = TweenScene.Make("FollowLooker");
        looker.transform.eulerAngles = new Vector3(20, 0, 0);
        TweenComponent.FollowLook(looker, TweenComponent.MakeArgTable("looktarget", new Vector3(10, 10, 0), "axis",
                                                                      "y", "turntime", 0.0001F));
        TweenComponent.FollowLook(looker, new Hashtable());
        return Show.V(walker.transform.eulerAngles) + " " + Show.V(looker.transform.eulerAngles);
    }
}
