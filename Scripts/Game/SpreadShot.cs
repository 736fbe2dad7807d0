using System.Collections;
using OxbelEngine;

// A shot that, as soon as it moves, sends two plain shots off at 12.5 degrees to either side of its course and
// goes on as a plain shot itself.
public class SpreadShot : Shot
{
    private const float kSpreadAngle = 12.5f;
    private const float kLaunchForce = 15000;

    public Shot extraShot;
    public Shot shotA;
    public Shot shotB;
    public Vector3 dirA;
    public Vector3 dirB;

    protected override void Start()
    {
        base.Start();
        StartCoroutine(SplitWhenMoving());
    }

    private IEnumerator SplitWhenMoving()
    {
        yield return null;
        while (body.velocity == Vector3.zero)
            yield return null;
        Vector3 course = body.velocity.normalized;
        shotA = Launch(kSpreadAngle, course, out dirA);
        shotB = Launch(-kSpreadAngle, course, out dirB);
    }

    private Shot Launch(float angle, Vector3 course, out Vector3 direction)
    {
        Shot shot = (Shot)Instantiate(extraShot, cachedTransform.position, Quaternion.identity);
        ShotLauncher.AddLiveShot(shot);
        direction = Quaternion.AngleAxis(angle, Vector3.forward) * course;
        shot.rigidbody.AddForce(direction * kLaunchForce);
        return shot;
    }
}
