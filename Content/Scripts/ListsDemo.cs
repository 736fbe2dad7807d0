using OxbelEngine;

// The lists level: fills the scrolling list with twenty items made from the template, and logs what the player
// does with the list, its scroll bar, the name field, the popup and the draggable panel (picks, where the list
// comes to rest and where its bar stands then, the field's text and commits, the popup's state, the panel's state
// and moves).
public class ListsDemo : MonoBehaviour
{
    public UIScrollingList list;
    public GameObject itemTemplate;
    public UIPopupPanel popup;
    public UIDraggablePanel panel;
    public UITextEntry nameField;
    public UISliderBar bar;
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
        nameField.SetChangeHandler(delegate(IUIObject changed) { Debug.Log("Name Field text: " + nameField.Content); });
        nameField.SetCommitListener(delegate(IKeyFocusable field) { Debug.Log("Name Field commits " + nameField.Content); });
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
                Debug.Log("List rests at " + list.ScrollPosition.ToString("F3") + ", its bar at " + bar.Value.ToString("F3"));
        }
    }
}
