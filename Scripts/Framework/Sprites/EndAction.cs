// What an animated sprite does when a frame animation runs out of frames; the animations only store it.
public enum EndAction
{
    // Stop updating and keep the last frame shown.
    Stop = 0,
    // Return to the sprite's static frame.
    ShowStaticFrame = 1,
    PlayDefaultAnimation = 2,
    HideSprite = 3,
    DeactivateObject = 4,
    DestroyObject = 5,
}
