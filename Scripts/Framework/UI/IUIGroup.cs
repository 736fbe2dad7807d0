using OxbelEngine;

// A UI object that contains others (panels and the container controls); input passed up to it arrives through
// its HandleInput.
public interface IUIGroup : IUIObject
{
    // Takes in the UI object or panel of the game object.
    void AdoptChild(GameObject child);
    void ReleaseChild(GameObject child);
}
