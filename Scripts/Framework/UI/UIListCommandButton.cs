using OxbelEngine;

// A list item that acts as a plain button: a tap fires the list's selection events without making the item the
// selection, and the item shows its states as a button does. Drags on it still scroll the list.
public class UIListCommandButton : UIListEntryButton
{
    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (!inputEnabled)
        {
            ScrollOnly(pointer);
            ForwardToContainer(ref pointer);
            return;
        }
        TapTest(ref pointer);
        if (inputListener != null)
            inputListener(ref pointer);
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.NONE:
            if (pointer.isDown && list != null)
                list.DragScroll(pointer);
            break;
        case POINTER_EVENT.PRESS:
            EnterState(BUTTON_STATE.PRESSED);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            if (pointer.eventKind == POINTER_EVENT.TAP && list != null)
                list.FireSelectionEvents(this);
            EndDrag();
            bool over = pointer.pointerKind != POINTER_KIND.TOUCH && collider != null && pointer.hit.collider == collider;
            EnterState(over ? BUTTON_STATE.HOVER : BUTTON_STATE.NORMAL);
            break;
        case POINTER_EVENT.HOVER_MOVE:
            Hover();
            break;
        case POINTER_EVENT.HOVER_LEAVE:
            EnterState(BUTTON_STATE.NORMAL);
            break;
        case POINTER_EVENT.DRAG:
            if (pointer.tapCandidate)
                EnterState(BUTTON_STATE.PRESSED);
            else
            {
                EnterState(BUTTON_STATE.NORMAL);
                if (list != null)
                    list.DragScroll(pointer);
            }
            break;
        }
        ForwardToContainer(ref pointer);
        FireOn(pointer.eventKind);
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
