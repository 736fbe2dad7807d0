// How a tween reads the value it is given: Delta adds it to the start, Target goes to it, StartEnd goes from a
// given start to it. Any other number behaves as Target.
public enum VALUE_MODE
{
    Delta,
    Target,
    StartEnd,
}
