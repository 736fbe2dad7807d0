// What happened to a pointer since the previous frame.
public enum POINTER_EVENT
{
    NONE,
    PRESS,
    // Up after moving farther than the drag threshold.
    RELEASE,
    // Up without ever leaving the drag threshold around the press.
    TAP,
    HOVER_MOVE,
    // Made by the dispatcher: the pointer left the control that owned it.
    HOVER_LEAVE,
    // Made by the dispatcher: the owned press ended away from the control, or the control lost the pointer while
    // input was locked.
    RELEASE_OUTSIDE,
    DRAG,
}
