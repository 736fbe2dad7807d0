using OxbelEngine;

// A list item that acts as a plain button: a tap fires the list's selection events without making the item the
// selection, and the item shows its states as a button does. Drags on it still scroll the list.
public class UIListCommandButton : UIListEntryButton
{
    // A command never shows as the list's selection.
    protected override bool ShowsSelection
    {
        get { return false; }
    }

    protected override void Tapped(POINTER_INFO pointer)
    {
        if (list != null)
            list.FireSelectionEvents(this);
        Released(pointer);
    }

    // A mouse still over the item shows it hovered.
    protected override void Released(POINTER_INFO pointer)
    {
        EndDrag();
        bool over = pointer.pointerKind != POINTER_KIND.TOUCH && collider != null && pointer.hit.collider == collider;
        EnterState(over ? BUTTON_STATE.HOVER : BUTTON_STATE.NORMAL);
    }

    public static new UIListCommandButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIListCommandButton Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIListCommandButton)holder.AddComponent(typeof(UIListCommandButton));
    }
}
