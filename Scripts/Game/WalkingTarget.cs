using System.Collections;
using OxbelEngine;

// A target that walks toward its end marker and, at its first accepted hit, is replaced by a standing target
// (its ragdoll) that takes the hit. An explosion, or a bomb running into it, shatters the ragdoll's shell at once.
public class WalkingTarget : LevelObject
{
    private const float kSettleWait = 0.05f;

    public Transform endMarker;
    public GameObject ragdollPrefab;
    public Target ragdoll;
    public Transform body;
    public SpriteBase sprite;
    public float moveTime = 6.0f;
    public float speed = 0.9183105f;
    public bool armed = true;
    public bool facingFlag = true;

    IEnumerator Start()
    {
        string ragdollName = ScreenInfo.IsLowResolution() ? GameLiterals.Walker.RagdollLow : GameLiterals.Walker.Ragdoll;
        ragdollPrefab = Resources.Load(ragdollName, typeof(GameObject)) as GameObject;
        armed = true;
        yield return new WaitForSeconds(kSettleWait);
        if (transform.position.x < endMarker.position.x)
            Turn();
        yield return new WaitForSeconds(kSettleWait);
        moveTime = Vector3.Distance(transform.position, endMarker.position) / speed;
        TweenComponent.PositionTo(gameObject, TweenComponent.MakeArgTable(
            TweenKeys.Position, endMarker.position, TweenKeys.Duration, moveTime, TweenKeys.Ease, "linear",
            TweenKeys.Loop, "none", TweenKeys.Space, "world"));
        TargetRegistry.Register(gameObject);
    }

    void OnDestroy()
    {
        ReleasePrefab();
    }

    void OnTriggerEnter(Collider other)
    {
        int layer = other.gameObject.layer;
        if (layer == GameLayers.NoHit || layer == GameLayers.Walker)
            return;
        Rigidbody otherBody = other.attachedRigidbody;
        if (otherBody == null)
            return;
        Vector3 velocity = otherBody.velocity;
        Vector3 point = collider.ClosestPointOnBounds(other.transform.position);
        Hit(other, velocity.magnitude, velocity.normalized, point, false, layer == GameLayers.Shot, false);
    }

    // Hands the hit to a ragdoll put in the walker's place, once; later hits are ignored.
    public void Hit(Collider other, float hitSpeed, Vector3 direction, Vector3 point, bool viaWeakSpot, bool byShot,
                    bool ignoreGrace)
    {
        if (!armed)
            return;
        bool shatter = false;
        if (byShot && !ignoreGrace)
            shatter = other.GetComponent(typeof(BombShot)) != null;
        else if (ignoreGrace)
            shatter = true;
        armed = false;
        StartCoroutine(DieRoutine(hitSpeed, direction, point, viaWeakSpot, byShot, shatter));
    }

    // The ragdoll registers at its own start, a frame later; only then does the walker leave the registry.
    private IEnumerator DieRoutine(float hitSpeed, Vector3 direction, Vector3 point, bool viaWeakSpot, bool byShot,
                                   bool shatter)
    {
        if (ragdollPrefab != null)
            ragdoll = ((GameObject)Instantiate(ragdollPrefab, body.position, body.rotation)).GetComponent("Target") as Target;
        else
            Debug.LogError("Walking target " + name + ": there is no ragdoll prefab to put in its place");
        yield return null;
        TargetRegistry.Unregister(gameObject);
        if (ragdoll != null)
            ragdoll.Hit(hitSpeed, direction, point, viaWeakSpot, !shatter && byShot, true, shatter);
        Destroy(gameObject);
    }

    public void Turn()
    {
        if (sprite != null)
        {
            if (facingFlag)
                sprite.PlayAnimInReverse(GameLiterals.Animations.Turn);
            else
                sprite.PlayAnim(GameLiterals.Animations.Turn);
        }
        facingFlag = !facingFlag;
    }

    public void ReleasePrefab()
    {
        ragdollPrefab = null;
    }

    public override Hashtable WriteEntry()
    {
        Hashtable entry = base.WriteEntry();
        LevelEntry.WriteVector(entry, GameLiterals.LevelFile.TargetX, GameLiterals.LevelFile.TargetY,
                               GameLiterals.LevelFile.TargetZ, endMarker.position);
        entry[GameLiterals.LevelFile.MoveTime] = moveTime;
        return entry;
    }

    public override void ReadEntry(Hashtable entry)
    {
        base.ReadEntry(entry);
        endMarker.position = LevelEntry.ReadVector(entry, GameLiterals.LevelFile.TargetX,
                                                   GameLiterals.LevelFile.TargetY, GameLiterals.LevelFile.TargetZ);
        moveTime = LevelEntry.ReadFloat(entry, GameLiterals.LevelFile.MoveTime);
    }
}
