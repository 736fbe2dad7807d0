using OxbelEngine;

// The dispatch: once a frame after the polls, each record's ray is cast from its camera, the control hit is
// found, the pointer's owner (the control that got the press, or the one hovered) is kept up to date, derived
// events go to controls the pointer left, and the record goes to its control through HandleInput. Listeners get
// copies. While the input is locked controls get nothing but the end of a press they own (and the loss of a
// pointer to a new press).
public partial class UIInputManager
{
    private void DispatchAll()
    {
        if (pointers == null)
            return;
        for (int row = 0; row < pointerCameras.Length; ++row)
        {
            for (int i = 0; i < activeCount; ++i)
            {
                int column = activePointers[i];
                if (pointerConsumed[column])
                    continue;
                Dispatch(ref pointers[row, column]);
                pointerListeners.Call(pointers[row, column]);
            }
        }
        if (pointerMode == POINTER_MODE.RAY || pointerMode == POINTER_MODE.MOUSE_PLUS_RAY ||
            pointerMode == POINTER_MODE.TOUCH_PLUS_RAY)
        {
            Dispatch(ref rayPointer);
            rayListeners.Call(rayPointer);
        }
        for (int column = 0; column < pointerConsumed.Length; ++column)
            pointerConsumed[column] = false;
    }

    private void Dispatch(ref POINTER_INFO record)
    {
        // A destroyed control owns nothing.
        if (!IsLive(record.owner))
            record.owner = null;
        switch (record.eventKind)
        {
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
            DispatchRelease(ref record);
            break;
        case POINTER_EVENT.DRAG:
            DispatchDrag(ref record);
            break;
        case POINTER_EVENT.NONE:
        case POINTER_EVENT.HOVER_MOVE:
            DispatchHover(ref record);
            break;
        case POINTER_EVENT.PRESS:
            DispatchPress(ref record);
            break;
        }
        if (record.owner != null && record.pointerId >= 0 && record.pointerId < pointerConsumed.Length)
            pointerConsumed[record.pointerId] = true;
    }

    // A press that ends away from its owner ends there as RELEASE_OUTSIDE: a tap that slid onto another control
    // fires neither.
    private void DispatchRelease(ref POINTER_INFO record)
    {
        hitControl = CastForControl(ref record);
        if (!ReferenceEquals(hitControl, record.owner))
        {
            if (record.owner != null && !inputLocked)
            {
                DeliverDerived(record, POINTER_EVENT.RELEASE_OUTSIDE, record.owner);
                record.owner = hitControl;
            }
            if (hitControl != null && record.eventKind != POINTER_EVENT.TAP && !inputLocked)
                Deliver(record, hitControl);
        }
        else if (record.owner != null)
            Deliver(record, record.owner);
        if (hitControl == null)
            CallNothingHit(record);
    }

    // The owner keeps the pointer for the whole drag, wherever it goes.
    private void DispatchDrag(ref POINTER_INFO record)
    {
        if (Cast(record))
            record.hit = scratchHit;
        if (record.owner == null)
            CallNothingHit(record);
        else if (!inputLocked)
            Deliver(record, record.owner);
    }

    private void DispatchHover(ref POINTER_INFO record)
    {
        hitControl = null;
        if (Cast(record))
        {
            record.hit = scratchHit;
            hitControl = ControlOf(scratchHit);
            if (hitControl == null)
                CallNothingHit(record);
            else if (!inputLocked)
                Deliver(record, hitControl);
        }
        else if (record.owner != null && record.isDown)
        {
            if (!inputLocked)
                Deliver(record, record.owner);
        }
        else
            CallNothingHit(record);
        if (record.isDown)
            return;
        if (record.owner != null && !ReferenceEquals(record.owner, hitControl) && !inputLocked)
            DeliverDerived(record, POINTER_EVENT.HOVER_LEAVE, record.owner);
        if (!inputLocked)
            record.owner = hitControl;
    }

    private void DispatchPress(ref POINTER_INFO record)
    {
        bool focusFollows = (record.pointerKind == POINTER_KIND.RAY) == focusByRay;
        if (!Cast(record))
        {
            record.hit = new RaycastHit();
            if (inputLocked && record.owner != null)
                DeliverDerived(record, POINTER_EVENT.RELEASE_OUTSIDE, record.owner);
            record.owner = null;
            if (focusFollows)
                SetFocus(null);
            CallNothingHit(record);
            return;
        }
        record.hit = scratchHit;
        hitControl = ControlOf(scratchHit);
        if (!ReferenceEquals(hitControl, record.owner) && record.owner != null && !inputLocked)
            DeliverDerived(record, POINTER_EVENT.HOVER_LEAVE, record.owner);
        if (!inputLocked)
            record.owner = hitControl;
        else if (record.owner != null)
        {
            DeliverDerived(record, POINTER_EVENT.RELEASE_OUTSIDE, record.owner);
            record.owner = null;
        }
        if (record.owner != null)
        {
            if (!ReferenceEquals(record.owner, focusedControl) && focusFollows)
                SetFocus(record.owner.TakesKeyFocus() ? record.owner : null);
            if (!inputLocked)
                Deliver(record, record.owner);
        }
        else
        {
            CallNothingHit(record);
            if (focusFollows)
                SetFocus(null);
        }
    }

    // Casts the record's ray; the record's hit becomes the result (zero after a miss). Answers the control hit.
    private IUIObject CastForControl(ref POINTER_INFO record)
    {
        if (!Cast(record))
        {
            record.hit = new RaycastHit();
            return null;
        }
        record.hit = scratchHit;
        return ControlOf(scratchHit);
    }

    private bool Cast(POINTER_INFO record)
    {
        if (record.ray.direction == Vector3.zero)
            return false;
        return Physics.Raycast(record.ray, out scratchHit, record.rayLength, record.layerMask);
    }

    // The UI object on the collider's game object, none when it has none.
    private static IUIObject ControlOf(RaycastHit hit)
    {
        Collider collider = hit.collider;
        if (collider == null)
            return null;
        return collider.gameObject.GetComponent(typeof(IUIObject)) as IUIObject;
    }

    private static void Deliver(POINTER_INFO record, IUIObject control)
    {
        control.HandleInput(record);
    }

    // A copy of the record with another event, for the control the pointer left.
    private void DeliverDerived(POINTER_INFO record, POINTER_EVENT kind, IUIObject control)
    {
        scratchRecord.Copy(record);
        scratchRecord.eventKind = kind;
        control.HandleInput(scratchRecord);
    }

    private void CallNothingHit(POINTER_INFO record)
    {
        if (nothingHitListener != null)
            nothingHitListener(record);
    }

    // Whether the UI object is set and, when it is an engine object, not destroyed.
    private static bool IsLive(IUIObject control)
    {
        if (control == null)
            return false;
        Object engineObject = control as Object;
        return (object)engineObject == null || engineObject != null;
    }
}
