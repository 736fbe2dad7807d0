using System.Collections;
using OxbelEngine;

// Reports what an edited or damaged preferences file holds, each fault once a session: the menu reads the same
// saved values for every button it shows, every time it shows them.
public static class SavedValueReport
{
    private static Hashtable s_Reported = new Hashtable();

    public static void Damaged(string fault)
    {
        if (s_Reported.ContainsKey(fault))
            return;
        s_Reported[fault] = true;
        Debug.LogError(fault);
    }
}
