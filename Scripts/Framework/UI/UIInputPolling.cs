using OxbelEngine;

// The pollers: once a frame they bring the pointer records up to date (event, positions, tap or drag, ray). The
// first camera's row is polled; the further rows copy its state and cast their own cameras' rays.
public partial class UIInputManager
{
    // Per column: the finger that has it, -1 when free. Fingers take free columns, so any finger identifier fits.
    private int[] fingerColumns;

    // The mouse, in column 0.
    private void PollMouseMode()
    {
        PollMouse(0);
        CopyToFurtherRows(0);
    }

    private void PollMouse(int column)
    {
        mouseDown = Input.GetMouseButton(0);
        Vector3 mouse = Input.mousePosition;
        if (mouseDown && pointers[0, column].isDown)
        {
            if (mouse != pointers[0, column].position)
                MoveTo(ref pointers[0, column], mouse, POINTER_EVENT.DRAG);
            else
                StandStill(ref pointers[0, column]);
        }
        else if (mouseDown)
        {
            Press(ref pointers[0, column]);
            pointers[0, column].moveDelta = mouse - pointers[0, column].position;
            pointers[0, column].pressPosition = mouse;
        }
        else if (pointers[0, column].isDown)
        {
            MoveTo(ref pointers[0, column], mouse, POINTER_EVENT.RELEASE);
            pointers[0, column].eventKind = pointers[0, column].tapCandidate ? POINTER_EVENT.TAP : POINTER_EVENT.RELEASE;
            pointers[0, column].isDown = false;
        }
        else if (mouse != pointers[0, column].position)
            MoveTo(ref pointers[0, column], mouse, POINTER_EVENT.HOVER_MOVE);
        else
            StandStill(ref pointers[0, column]);
        pointers[0, column].position = mouse;
        AimFromCamera(ref pointers[0, column], 0);
    }

    // The touches, each in the column its finger holds. They are read while the input is locked too (as the
    // mouse is), so every record holds this frame's event: a release seen before the lock is not handed out
    // again in every locked frame, and a finger lifted during the lock still ends its press.
    private void PollTouches()
    {
        int columns = pointerMode == POINTER_MODE.TOUCH_PLUS_MOUSE ? numPointers - 1 : numPointers;
        ReleaseLostFingers(columns);
        activeCount = 0;
        int touches = Input.touchCount;
        for (int i = 0; i < touches && activeCount < columns; ++i)
        {
            Touch touch = Input.GetTouch(i);
            int column = ColumnOfFinger(touch.fingerId, columns);
            if (column < 0)
                continue;
            activePointers[activeCount++] = column;
            PollTouch(ref pointers[0, column], touch);
            if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
                fingerColumns[column] = -1;
        }
        for (int column = 0; column < columns; ++column)
            CopyToFurtherRows(column);
    }

    private void PollTouch(ref POINTER_INFO record, Touch touch)
    {
        Vector3 position = new Vector3(touch.position.x, touch.position.y, 0.0F);
        Vector3 delta = new Vector3(touch.deltaPosition.x, touch.deltaPosition.y, 0.0F);
        switch (touch.phase)
        {
        case TouchPhase.Began:
            Press(ref record);
            record.moveDelta = Vector3.zero;
            record.pressPosition = position;
            break;
        case TouchPhase.Moved:
            record.eventKind = POINTER_EVENT.DRAG;
            record.moveDelta = delta;
            record.position = position;
            if (record.tapCandidate)
                TapTest(ref record);
            break;
        case TouchPhase.Stationary:
            StandStill(ref record);
            break;
        default:
            // A cancelled touch (an alert took the screen) is no tap: it must not fire a button.
            bool tap = record.tapCandidate && touch.phase == TouchPhase.Ended;
            record.eventKind = tap ? POINTER_EVENT.TAP : POINTER_EVENT.RELEASE;
            record.moveDelta = delta;
            record.isDown = false;
            break;
        }
        record.position = position;
        AimFromCamera(ref record, 0);
    }

    // The column of the finger: the one it holds, else the first free one; -1 when all are taken.
    private int ColumnOfFinger(int finger, int columns)
    {
        int free = -1;
        for (int column = 0; column < columns; ++column)
        {
            if (fingerColumns[column] == finger)
                return column;
            if (free < 0 && fingerColumns[column] < 0)
                free = column;
        }
        if (free >= 0)
            fingerColumns[free] = finger;
        return free;
    }

    // Columns whose finger left without an end this device reported (during a lock, say) become free.
    private void ReleaseLostFingers(int columns)
    {
        int touches = Input.touchCount;
        for (int column = 0; column < columns; ++column)
        {
            if (fingerColumns[column] < 0)
                continue;
            bool present = false;
            for (int i = 0; i < touches && !present; ++i)
                present = Input.GetTouch(i).fingerId == fingerColumns[column];
            if (!present)
                fingerColumns[column] = -1;
        }
    }

    // The touches, then the mouse in the last column, which always counts as active.
    private void PollTouchesAndMouse()
    {
        PollTouches();
        int mouseColumn = numPointers - 1;
        if (activeCount < activePointers.Length)
            ++activeCount;
        activePointers[activeCount - 1] = mouseColumn;
        PollMouse(mouseColumn);
        CopyToFurtherRows(mouseColumn);
    }

    private void PollRay()
    {
        if (!string.IsNullOrEmpty(rayButtonName))
            rayDown = Input.GetButton(rayButtonName);
        else
        {
            rayDown = rayState != 0;
            if (rayState == 1)
                rayState = 0;
        }
        if (rayTransform == null)
            return;
        Vector3 origin = rayTransform.position;
        Vector3 forward = rayTransform.forward;
        Vector3 point = origin + forward * rayLength;
        bool moved = forward != rayPointer.ray.direction || origin != rayPointer.ray.origin;
        if (rayDown && rayPointer.isDown)
        {
            if (moved)
            {
                MoveTo(ref rayPointer, point, POINTER_EVENT.DRAG);
                if (rayPointer.tapCandidate)
                {
                    Vector3 away = rayPointer.pressPosition - rayPointer.position;
                    rayPointer.tapCandidate = away.sqrMagnitude <= rayDragThreshold * rayDragThreshold;
                }
            }
            else
                StandStill(ref rayPointer);
        }
        else if (rayDown)
        {
            Press(ref rayPointer);
            rayPointer.pressPosition = point;
            rayPointer.moveDelta = point - rayPointer.position;
            rayPointer.position = point;
        }
        else if (rayPointer.isDown)
        {
            MoveTo(ref rayPointer, point, rayPointer.tapCandidate ? POINTER_EVENT.TAP : POINTER_EVENT.RELEASE);
            rayPointer.isDown = false;
        }
        else if (moved)
            MoveTo(ref rayPointer, point, POINTER_EVENT.HOVER_MOVE);
        else
            StandStill(ref rayPointer);
        rayPointer.previousRay = rayPointer.ray;
        rayPointer.ray = new Ray(origin, forward);
    }

    // A new press: a fresh serial, PRESS, down, a tap candidate.
    private void Press(ref POINTER_INFO record)
    {
        record.Reset(pressCounter);
        ++pressCounter;
        record.eventKind = POINTER_EVENT.PRESS;
        record.isDown = true;
        record.tapCandidate = true;
    }

    // The pointer moved to position; a mouse or touch pointer still a tap candidate takes the tap test.
    private void MoveTo(ref POINTER_INFO record, Vector3 position, POINTER_EVENT kind)
    {
        record.eventKind = kind;
        record.moveDelta = position - record.position;
        record.position = position;
        if (record.tapCandidate && record.isDown && record.pointerKind != POINTER_KIND.RAY)
            TapTest(ref record);
    }

    private static void StandStill(ref POINTER_INFO record)
    {
        record.eventKind = POINTER_EVENT.NONE;
        record.moveDelta = Vector3.zero;
    }

    // Leaving the drag threshold on either axis ends the tap candidacy for good; a distance equal to it keeps it.
    private void TapTest(ref POINTER_INFO record)
    {
        scratchVector = record.pressPosition - record.position;
        if (Mathf.Abs(scratchVector.x) > dragThreshold || Mathf.Abs(scratchVector.y) > dragThreshold)
            record.tapCandidate = false;
    }

    private void AimFromCamera(ref POINTER_INFO record, int row)
    {
        record.previousRay = record.ray;
        Camera camera = pointerCameras[row].camera;
        if (camera != null)
            record.ray = camera.ScreenPointToRay(record.position);
    }

    // The further cameras' records of the column take the first row's state and their own cameras' rays.
    private void CopyToFurtherRows(int column)
    {
        for (int row = 1; row < pointerCameras.Length; ++row)
        {
            pointers[row, column].CopyState(pointers[0, column]);
            AimFromCamera(ref pointers[row, column], row);
        }
    }
}
