using OxbelEngine;

// A shot that splits into two sub-shots at 45 degrees to either side of its course at its first impact on a
// surface that takes hit effects, and is spent by it. The sub-shots count as live shots but not as shots of the
// level's list.
public class SplittingShot : Shot
{
    private const float kSplitAngle = 45;
    private const float kLaunchForce = 15000;

    public Shot subShotPrefab;
    public bool hasSplit;

    protected override void OnCollisionEnter(Collision collision)
    {
        if (hasSplit || collision.gameObject.layer == GameLayers.NoHit)
            return;
        hasSplit = true;
        Vector3 position = transform.position;
        if (hitEffect != null)
            Instantiate(hitEffect, position, Quaternion.identity);
        Vector3 course = rigidbody.velocity.normalized;
        foreach (float angle in new float[] { kSplitAngle, -kSplitAngle })
        {
            Shot subShot = (Shot)Instantiate(subShotPrefab, position, Quaternion.identity);
            ShotLauncher.AddLiveShot(subShot);
            subShot.rigidbody.AddForce(Quaternion.AngleAxis(angle, Vector3.forward) * course * kLaunchForce);
        }
        Spend();
    }
}
