using OxbelEngine;

// Gives the cycle button on its object a pressed face while a finger is down on it, as every other button of the
// game has: one face per state, in the button's state order. A tap moves the button on to its next state's face;
// a finger that slides off leaves the face of the state it had.
public class CyclePressedFace : MonoBehaviour
{
    public SpriteFrameLayout[] pressedFaces = new SpriteFrameLayout[0];

    private UICycleButton m_Button;

    void Start()
    {
        m_Button = GetComponent(typeof(UICycleButton)) as UICycleButton;
        if (m_Button != null)
            m_Button.SetInputHandler(ShowFace);
    }

    private void ShowFace(ref POINTER_INFO pointer)
    {
        int state = m_Button.StateIndex;
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.PRESS:
        case POINTER_EVENT.DRAG:
            if (state < pressedFaces.Length && pressedFaces[state] != null)
            {
                SPRITE_FRAME face = new SPRITE_FRAME(0);
                face.Copy(pressedFaces[state]);
                m_Button.SetFrameInfo(face);
            }
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            m_Button.SetCycleState(state);
            break;
        }
    }
}
