// The physics layers the game's rules test by number; the content names them (shared texts) and sets which
// layers collide.
public static class GameLayers
{
    // Surfaces an impact leaves no hit effect on.
    public const int NoHit = 8;
    public const int Shot = 9;
    public const int Target = 10;
    public const int UI = 11;
    // The aim plane: only presses that land on it fire.
    public const int Aim = 12;
    public const int Walker = 14;
    // Bodies besides shots that can work a switch.
    public const int SwitchBody = 15;
    // What the aim ray looks for: layers 12 and 13.
    public const int AimRayMask = 0x3000;
}
