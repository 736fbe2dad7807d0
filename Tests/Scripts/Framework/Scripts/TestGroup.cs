using OxbelEngine;

// A container control for the panel tests.
public class TestGroup : TestControl, IUIGroup
{
    public void AdoptChild(GameObject child)
    {
    }

    public void ReleaseChild(GameObject child)
    {
    }
}
