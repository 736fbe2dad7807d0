using OxbelEngine;

// The lists level: fills the scrolling list with twenty items made from the template, and logs what the player
// does with the list, the popup and the draggable panel (picks, the popup's state, the panel's state and moves,
// where the list comes to rest).
public class ListsDemo : MonoBehaviour
{
    public UIScrollingList list;
    public GameObject itemTemplate;
    public UIPopupPanel popup;
    public UIDraggablePanel panel;
    public int itemCount = 20;

    private UIPopupPanel.POPUP_STATE m_PopupState;
    private UIDraggablePanel.DRAG_PANEL_STATE m_PanelState;
    private bool m_ListMoving;
    private Vector3 m_PanelAt;

    void Start()
    {
        for (int i = 1; i <= itemCount; ++i)
            list.CreateItem(itemTemplate, "Item " + i);
        list.SetChangeHandler(delegate(IUIObject changed) { Debug.Log("List picked " + list.SelectedItem.Text); });
        m_PopupState = popup.PopupState;
        m_PanelState = panel.PanelState;
        m_PanelAt = panel.transform.position;
        Debug.Log("Lists demo: " + list.Count + " items, popup " + m_PopupState);
    }

    void Update()
    {
        if (popup.PopupState != m_PopupState)
        {
            m_PopupState = popup.PopupState;
            Debug.Log("Popup " + m_PopupState);
        }
        if (panel.PanelState != m_PanelState)
        {
            m_PanelState = panel.PanelState;
            Debug.Log("Panel " + m_PanelState);
        }
        if (panel.transform.position != m_PanelAt)
        {
            m_PanelAt = panel.transform.position;
            Debug.Log("Panel at " + m_PanelAt.x.ToString("F1") + ", " + m_PanelAt.y.ToString("F1"));
        }
        if (list.IsScrolling != m_ListMoving)
        {
            m_ListMoving = list.IsScrolling;
            if (!m_ListMoving)
                Debug.Log("List rests at " + list.ScrollPosition.ToString("F3"));
        }
    }
}
