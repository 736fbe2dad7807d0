using OxbelEngine;

// What both control bases do alike: make the label object, copy transitions, labels and collider shapes.
public static class ControlParts
{
    public const string kLabelObjectName = "Label";

    // The state a cycle of stateCount states (the last one the disabled look, never cycled into) shows for the
    // index: negative indices wrap from the end, and a list of one state cycles over that state.
    public static int CycleState(int index, int stateCount)
    {
        int cycled = Mathf.Max(1, stateCount - 1);
        return ((index % cycled) + cycled) % cycled;
    }

    // The control factories' part: a new object of that name placed in the world, with the component added.
    public static Component AddToNewObject(System.Type type, string objectName, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(objectName);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return holder.AddComponent(type);
    }

    // A label object below the control, with the input manager's default font; null, with a warning, when the
    // scene has no manager or the manager no font.
    public static SpriteText MakeLabel(MonoBehaviour control, float depth, int anchor, int alignment)
    {
        UIInputManager manager = UIInputManager.Exists ? UIInputManager.instance : null;
        if (manager == null || manager.defaultFont == null)
        {
            Debug.LogWarning("Control \"" + control.name + "\" cannot show its text: " +
                             (manager == null ? "the scene has no UIInputManager" : "the UIInputManager has no default font"));
            return null;
        }
        GameObject holder = new GameObject(kLabelObjectName);
        holder.layer = control.gameObject.layer;
        holder.transform.parent = control.transform;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localRotation = Quaternion.identity;
        // The text draws its mesh through a filter and renderer of its own.
        holder.AddComponent(typeof(MeshFilter));
        MeshRenderer renderer = (MeshRenderer)holder.AddComponent(typeof(MeshRenderer));
        renderer.sharedMaterial = manager.defaultFontMaterial;
        SpriteText label = (SpriteText)holder.AddComponent(typeof(SpriteText));
        label.font = manager.defaultFont;
        label.depthOffset = depth;
        label.Parent = control as IUIObject;
        label.SetAnchor((SpriteText.TEXT_ANCHOR)anchor);
        label.SetAlignment((SpriteText.TEXT_ALIGNMENT)alignment);
        return label;
    }

    // A copy of the source's label object below the control, placed as the source's is.
    public static SpriteText CopyLabel(MonoBehaviour control, SpriteText source)
    {
        Transform theirs = source.transform;
        GameObject holder = (GameObject)Object.Instantiate(theirs.gameObject);
        holder.transform.parent = control.transform;
        holder.transform.localPosition = theirs.localPosition;
        holder.transform.localScale = theirs.localScale;
        holder.transform.localRotation = theirs.localRotation;
        return (SpriteText)holder.GetComponent(typeof(SpriteText));
    }

    // While editing, new tables copying the source's (with their hand-edited marks); while playing, each table
    // both have takes the source's elements. Answers the new tables, or null when mine were copied into.
    public static VuTransitionTable[] CopyTransitions(VuTransitionTable[] theirs, VuTransitionTable[] mine)
    {
        if (theirs == null)
            return null;
        if (!Application.isPlaying)
        {
            VuTransitionTable[] copies = new VuTransitionTable[theirs.Length];
            for (int i = 0; i < theirs.Length; ++i)
            {
                copies[i] = new VuTransitionTable();
                if (theirs[i] != null)
                    theirs[i].CopyIntoNew(copies[i], true);
            }
            return copies;
        }
        if (mine != null)
            for (int i = 0; i < mine.Length && i < theirs.Length; ++i)
                if (theirs[i] != null)
                    theirs[i].CopyInto(mine[i]);
        return null;
    }

    // The shape of one collider onto another of the same class, and the trigger setting.
    public static void CopyShape(Collider from, Collider to)
    {
        if (from is BoxCollider)
        {
            ((BoxCollider)to).center = ((BoxCollider)from).center;
            ((BoxCollider)to).size = ((BoxCollider)from).size;
        }
        else if (from is SphereCollider)
        {
            ((SphereCollider)to).center = ((SphereCollider)from).center;
            ((SphereCollider)to).radius = ((SphereCollider)from).radius;
        }
        else if (from is CapsuleCollider)
        {
            CapsuleCollider capsule = (CapsuleCollider)from;
            ((CapsuleCollider)to).center = capsule.center;
            ((CapsuleCollider)to).radius = capsule.radius;
            ((CapsuleCollider)to).height = capsule.height;
            ((CapsuleCollider)to).direction = capsule.direction;
        }
        else if (from is MeshCollider)
        {
            MeshCollider mesh = (MeshCollider)from;
            ((MeshCollider)to).smoothSphereCollisions = mesh.smoothSphereCollisions;
            ((MeshCollider)to).convex = mesh.convex;
            ((MeshCollider)to).sharedMesh = mesh.sharedMesh;
        }
        to.isTrigger = from.isTrigger;
    }
}
