using OxbelEngine;

// The draggable knob of a slider bar: a button that the finger drags along its parent's local x axis between
// its rest position (value 0) and the rest position plus the track length (value 1), telling its owning slider
// the new value after every drag step. The slider makes it and gives it its owner, track and collider factors.
public class SliderKnob : UIButton
{
    protected UISliderBar owner;
    protected Vector3 restPosition;
    protected float trackLength;
    protected Plane dragPlane;
    protected Vector2 colliderScale;
    // How far outside the track the finger may go and still move the knob when it comes back.
    protected float grabMargin;
    protected Vector3 grabPoint;

    public override void Awake()
    {
        base.Awake();
        restPosition = transform.localPosition;
    }

    public void SetOwner(UISliderBar slider)
    {
        owner = slider;
    }

    public void SetTrackLength(float length)
    {
        trackLength = length;
    }

    public void SetColliderScale(Vector2 scale)
    {
        colliderScale = scale;
    }

    // 0 at the rest position, 1 at the far end; not clamped. A track of length 0 reads 0.
    public float GetValue()
    {
        if (trackLength == 0)
            return 0;
        return (transform.localPosition.x - restPosition.x) / trackLength;
    }

    public void SetValue(float v)
    {
        transform.localPosition = restPosition + Vector3.right * trackLength * v;
    }

    // Starts the knob again with its current state's frame, after the slider changed its set-up.
    public void Refresh()
    {
        Start();
        SetState((int)buttonState);
        InitUVs();
    }

    // Where the ray meets the plane through the knob facing back along its forward axis, in the parent's space;
    // a ray parallel to the plane gives the ray's origin.
    public Vector3 GetLocalHitPoint(Ray ray)
    {
        dragPlane = new Plane(transform.forward * -1.0F, transform.position);
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            distance = 0;
        Vector3 world = ray.origin + ray.direction * distance;
        Transform parent = transform.parent;
        return parent != null ? parent.InverseTransformPoint(world) : world;
    }

    public override void OnInput(ref POINTER_INFO pointer)
    {
        base.OnInput(ref pointer);
        if (!inputEnabled)
            return;
        if (pointer.eventKind == POINTER_EVENT.PRESS)
            Grab(GetLocalHitPoint(pointer.ray));
        else if (pointer.eventKind == POINTER_EVENT.DRAG)
            Drag(GetLocalHitPoint(pointer.ray));
    }

    // Where the finger took the knob, in the parent's space.
    public void Grab(Vector3 hitPoint)
    {
        grabPoint = hitPoint;
    }

    // Moves the knob by the finger's x step, kept on the track; a finger beyond the margin must come back
    // before the knob moves again. A knob without an owner moves but tells nobody.
    public void Drag(Vector3 hitPoint)
    {
        float step = hitPoint.x - grabPoint.x;
        grabPoint = hitPoint;
        Vector3 moved = transform.localPosition;
        moved.x = Mathf.Clamp(moved.x + step, restPosition.x, restPosition.x + trackLength);
        transform.localPosition = moved;
        grabPoint.x = Mathf.Clamp(grabPoint.x, restPosition.x - grabMargin, restPosition.x + grabMargin + trackLength);
        if (owner != null)
            owner.KnobMoved(this, GetValue());
    }

    public override void RefitCollider()
    {
        base.RefitCollider();
        BoxCollider box = collider as BoxCollider;
        // Only a box the base has just fitted is scaled: scaling one it left alone would compound every call.
        if (box == null || hidden || userCollider || spriteMesh == null || deleted)
            return;
        Vector3 size = box.size;
        box.size = new Vector3(size.x * colliderScale.x, size.y * colliderScale.y, 0.001F);
        grabMargin = box.size.x * 0.5F;
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        SliderKnob source = s as SliderKnob;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            restPosition = source.restPosition;
            dragPlane = source.dragPlane;
            owner = source.owner;
        }
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            trackLength = source.trackLength;
            colliderScale = source.colliderScale;
        }
    }

    public static new SliderKnob Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new SliderKnob Create(string name, Vector3 position, Quaternion rotation)
    {
        return (SliderKnob)AddToNewObject(typeof(SliderKnob), name, position, rotation);
    }
}
