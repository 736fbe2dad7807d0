// The device behind a pointer.
public enum POINTER_KIND
{
    MOUSE,
    TOUCH,
    // A ray along a transform's forward axis (a camera used as a pointing device).
    RAY,
}
