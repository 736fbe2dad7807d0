using System;
using OxbelEngine;

// A camera whose view holds UI controls: the layers its pointer rays test and how far they reach.
[Serializable]
public class UICameraSetting
{
    public Camera camera;
    public int layerMask = -1;
    public float rayLength = float.PositiveInfinity;
}
