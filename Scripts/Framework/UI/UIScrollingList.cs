using System.Collections.Generic;
using OxbelEngine;

// A row or column of items inside a fixed window, dragged to scroll. The list owns the items' order, lays them out
// end to end along its axis with a fixed gap on a child object (the mover) that scrolling moves, and keeps a scroll
// position from 0 (first item at the window's start edge) to 1 (last item at its far edge), which leaves that range
// while the list is pulled past an end. It reports the item the player picked to a receiver script by name and to
// its change listener. Items, layout and selection here; dragging, inertia and clipping in UIScrollingListMotion.cs.
public partial class UIScrollingList : MonoBehaviour, IUIObject
{
    public enum Orientation
    {
        // Items run left to right along local x.
        HORIZONTAL,
        // Items run top to bottom along local y.
        VERTICAL,
    }

    private const string kMoverName = "Mover";

    // Objects of the scene that become items at start.
    public GameObject[] presetItems = new GameObject[0];
    // Items made from prefabs at start.
    public PrefabListEntry[] prefabEntries = new PrefabListEntry[0];
    // Called by name when the player picks an item.
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    // New items are made through it when set.
    public SpriteBatchManager batchManager;
    // The list's scroll bar: its value follows the scroll position, and moving its knob scrolls the list.
    public UISliderBar slider;
    protected IScrollListItem selectedItem;
    protected GameObject mover;
    protected List<IScrollListItem> items = new List<IScrollListItem>();
    protected List<IScrollListItem> visibleItems = new List<IScrollListItem>();
    protected List<IScrollListItem> tempVisible = new List<IScrollListItem>();
    protected IUIGroup container;
    protected ControlInputListener inputListener;
    protected ControlChangeListener changeListener;
    // Dragging scrolls the list; a list without a collider then gets a trigger box the size of its window.
    public bool touchScroll = true;
    public Orientation orientation = Orientation.HORIZONTAL;
    // Width and height of the window, centred on the list's origin, in local units.
    public Vector2 viewArea;
    // The window in world space.
    protected Rect3D clippingRect;
    // Gap between two items, and before the first.
    public float itemGap;
    // An inserted item whose object is inactive is switched on.
    public bool activateNewItems = true;
    // Clip the items again whenever the list's own transform moved.
    public bool clipWhileScrolling;
    // Pointer travel that ends a tap; NaN takes the UI input manager's at start.
    public float dragThreshold = float.NaN;
    // The items' lengths along the axis, each with one gap.
    protected float contentExtent;
    protected float scrollPosition;
    protected bool inputEnabled = true;
    protected Vector3 savedPosition;
    protected Quaternion savedRotation;
    protected Vector3 savedScale;
    protected bool started;

    public float ScrollPosition
    {
        get { return scrollPosition; }
        set { ScrollTo(value); }
    }

    public int Count
    {
        get { return items.Count; }
    }

    public float ContentExtent
    {
        get { return contentExtent; }
    }

    // Setting stores the item and selects it without deselecting the one before or firing anything.
    public IScrollListItem SelectedItem
    {
        get { return selectedItem; }
        set
        {
            selectedItem = value;
            if (value != null)
                value.Selected = true;
        }
    }

    // The window's length along the scroll axis.
    private float WindowLength
    {
        get { return orientation == Orientation.HORIZONTAL ? viewArea.x : viewArea.y; }
    }

    // How far the content reaches past the window; 0 or less when it all fits.
    private float Travel
    {
        get { return contentExtent + itemGap - WindowLength; }
    }

    public virtual void Awake()
    {
        mover = new GameObject(kMoverName);
        mover.transform.parent = transform;
        mover.transform.localPosition = Vector3.zero;
        mover.transform.localRotation = Quaternion.identity;
        mover.transform.localScale = Vector3.one;
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        lastTime = Time.realtimeSinceStartup;
        SaveTransform();
        CalcClippingRect();
        if (slider != null)
            slider.SetChangeHandler(SliderMoved);
        if (collider == null && touchScroll)
        {
            BoxCollider box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(viewArea.x, viewArea.y, 0.001F);
            box.center = new Vector3(0, 0, 0.01F);
            box.isTrigger = true;
        }
        if (presetItems != null)
            foreach (GameObject preset in presetItems)
                if (preset != null)
                    AddItem(preset);
        if (prefabEntries != null)
            foreach (PrefabListEntry entry in prefabEntries)
                CreatePrefabEntry(entry);
        if (float.IsNaN(dragThreshold))
            dragThreshold = UIInputManager.Exists ? UIInputManager.instance.dragThreshold : float.NaN;
    }

    // An entry without a prefab of its own takes the first entry's.
    private void CreatePrefabEntry(PrefabListEntry entry)
    {
        if (entry == null)
            return;
        GameObject prefab = entry.prefab;
        if (prefab == null && prefabEntries[0] != null)
            prefab = prefabEntries[0].prefab;
        if (prefab == null)
            return;
        CreateItem(prefab, string.IsNullOrEmpty(entry.text) ? null : entry.text);
    }

    private void SaveTransform()
    {
        savedPosition = transform.position;
        savedRotation = transform.rotation;
        savedScale = transform.lossyScale;
    }

    public void AddItem(GameObject itemObject)
    {
        IScrollListItem item = itemObject.GetComponent(typeof(IScrollListItem)) as IScrollListItem;
        if (item == null)
        {
            Debug.LogWarning("Object \"" + itemObject.name + "\" given to scrolling list \"" + name +
                             "\" has no list item component; it is not added.");
            return;
        }
        AddItem(item, null);
    }

    public void AddItem(IScrollListItem item)
    {
        AddItem(item, null);
    }

    public void AddItem(IScrollListItem item, string text)
    {
        InsertItem(item, items.Count, text);
    }

    public void InsertItem(IScrollListItem item, int index)
    {
        InsertItem(item, index, null);
    }

    // Appending places the item after the last one and moves no other; inserting before the end lays every item
    // out again. The item starts hidden: the clipping pass shows it when it falls inside the window.
    public void InsertItem(IScrollListItem item, int index, string text)
    {
        Start();
        GameObject itemObject = item.gameObject;
        if (activateNewItems && !itemObject.active)
            itemObject.SetActiveRecursively(true);
        itemObject.layer = gameObject.layer;
        if (container != null)
            container.AdoptChild(itemObject);
        Transform itemTransform = item.transform;
        itemTransform.parent = mover.transform;
        itemTransform.localRotation = Quaternion.identity;
        itemTransform.localScale = Vector3.one;
        itemTransform.localPosition = Vector3.zero;
        if (text != null)
            item.Text = text;
        item.List = this;
        item.MeasureExtents();
        item.RefitCollider();
        index = Mathf.Clamp(index, 0, items.Count);
        item.Hide(true);
        if (!item.managed)
            itemObject.SetActiveRecursively(false);
        if (index == items.Count)
        {
            float growth = PlaceAfterLast(item);
            item.Index = items.Count;
            items.Add(item);
            MeasureContent(growth);
            ClipToView();
            return;
        }
        items.Insert(index, item);
        LayoutItems();
    }

    // Puts the item after the current last one; answers its length with one gap.
    private float PlaceAfterLast(IScrollListItem item)
    {
        Vector2 topLeft = item.UpperLeftExtent;
        Vector2 bottomRight = item.LowerRightExtent;
        IScrollListItem last = items.Count > 0 ? items[items.Count - 1] : null;
        if (orientation == Orientation.HORIZONTAL)
        {
            float x = last == null ? -viewArea.x * 0.5F - topLeft.x + itemGap
                                   : last.transform.localPosition.x + last.LowerRightExtent.x + itemGap - topLeft.x;
            item.transform.localPosition = new Vector3(x, 0, 0);
            return bottomRight.x - topLeft.x + itemGap;
        }
        float y = last == null ? viewArea.y * 0.5F - topLeft.y - itemGap
                               : last.transform.localPosition.y + last.LowerRightExtent.y - itemGap - topLeft.y;
        item.transform.localPosition = new Vector3(0, y, 0);
        return topLeft.y - bottomRight.y + itemGap;
    }

    public IScrollListItem CreateItem(GameObject prefab)
    {
        return CreateItem(prefab, items.Count, null);
    }

    public IScrollListItem CreateItem(GameObject prefab, string text)
    {
        return CreateItem(prefab, items.Count, text);
    }

    public IScrollListItem CreateItem(GameObject prefab, int index)
    {
        return CreateItem(prefab, index, null);
    }

    // A new item from the prefab, inserted at the index; null when the prefab is no list item or the batch
    // manager makes no sprite of it.
    public IScrollListItem CreateItem(GameObject prefab, int index, string text)
    {
        IScrollListItem template = prefab.GetComponent(typeof(IScrollListItem)) as IScrollListItem;
        if (template == null)
            return null;
        GameObject made;
        if (batchManager == null)
            made = (GameObject)Object.Instantiate(prefab);
        else if (template.IsContainer)
        {
            made = (GameObject)Object.Instantiate(prefab);
            foreach (Component sprite in made.GetComponentsInChildren(typeof(SpriteRoot), true))
                batchManager.AddSprite((SpriteRoot)sprite);
        }
        else
        {
            SpriteRoot sprite = batchManager.InstantiateSprite(prefab);
            if (sprite == null)
                return null;
            made = sprite.gameObject;
        }
        IScrollListItem item = made.GetComponent(typeof(IScrollListItem)) as IScrollListItem;
        if (item == null)
            return null;
        InsertItem(item, index, text);
        return item;
    }

    // An item's text changed: one that wraps may have changed the item's height, so the items are placed again.
    public void ItemTextChanged(SpriteText text)
    {
        if (text != null && text.wrapWidth > 0)
            LayoutItems();
    }

    // Places every item again from scratch, counts the content anew and clips.
    public void LayoutItems()
    {
        contentExtent = 0;
        float at = orientation == Orientation.HORIZONTAL ? -viewArea.x * 0.5F + itemGap : viewArea.y * 0.5F - itemGap;
        for (int k = 0; k < items.Count; ++k)
        {
            IScrollListItem item = items[k];
            Vector2 topLeft = item.UpperLeftExtent;
            Vector2 bottomRight = item.LowerRightExtent;
            float length;
            if (orientation == Orientation.HORIZONTAL)
            {
                item.transform.localPosition = new Vector3(at - topLeft.x, 0, 0);
                length = bottomRight.x - topLeft.x + itemGap;
                at += length;
            }
            else
            {
                item.transform.localPosition = new Vector3(0, at - topLeft.y, 0);
                length = topLeft.y - bottomRight.y + itemGap;
                at -= length;
            }
            contentExtent += length;
            item.Index = k;
        }
        MeasureContent(0);
        ClipToView();
    }

    // The content grew (or shrank) by change; the visible content keeps its offset from the start. A list whose
    // content fits the window has nothing to scroll: its position stays as it was.
    protected void MeasureContent(float change)
    {
        contentExtent += change;
        float newTravel = Travel;
        float oldTravel = newTravel - change;
        if (newTravel <= 0)
        {
            overscrollLimit = 0;
            ApplyScrollPosition(scrollPosition);
            return;
        }
        overscrollLimit = 0.5F * WindowLength / newTravel;
        ApplyScrollPosition(Mathf.Clamp01(oldTravel * scrollPosition / newTravel));
    }

    public void RemoveItem(IScrollListItem item, bool destroy)
    {
        for (int i = 0; i < items.Count; ++i)
        {
            if (ReferenceEquals(items[i], item))
            {
                RemoveItem(i, destroy);
                return;
            }
        }
    }

    public void RemoveItem(int index, bool destroy)
    {
        if (index < 0 || index >= items.Count)
            return;
        IScrollListItem item = items[index];
        if (container != null)
            container.ReleaseChild(item.gameObject);
        if (ReferenceEquals(item, selectedItem))
        {
            selectedItem = null;
            item.Selected = false;
        }
        visibleItems.Remove(item);
        Discard(item, destroy);
        items.RemoveAt(index);
        LayoutItems();
    }

    private static void Discard(IScrollListItem item, bool destroy)
    {
        if (destroy)
        {
            item.OnDestroy();
            Object.Destroy(item.gameObject);
            return;
        }
        item.transform.parent = null;
        item.gameObject.SetActiveRecursively(false);
    }

    // Removes every item. The selection is cleared too: it would otherwise name an item no longer in the list,
    // perhaps destroyed.
    public void ClearList(bool destroy)
    {
        RemoveItemsFromContainer();
        if (IsLive(selectedItem))
            selectedItem.Selected = false;
        selectedItem = null;
        foreach (IScrollListItem item in items)
        {
            item.transform.parent = null;
            if (destroy)
                Object.Destroy(item.gameObject);
            else
                item.gameObject.SetActiveRecursively(false);
        }
        visibleItems.Clear();
        items.Clear();
        LayoutItems();
    }

    // Whether the item is set and its component not destroyed.
    private static bool IsLive(IScrollListItem item)
    {
        Object component = item as Object;
        return item != null && ((object)component == null || component != null);
    }

    public IScrollListItem GetItem(int index)
    {
        return index >= 0 && index < items.Count ? items[index] : null;
    }

    // Selects the item without firing anything; the old selection is deselected.
    public void SetSelectedItem(int index)
    {
        if (index < 0 || index >= items.Count)
            return;
        if (selectedItem != null)
            selectedItem.Selected = false;
        selectedItem = items[index];
        selectedItem.Selected = true;
    }

    // The player picked the item: it becomes the selection and the selection events fire.
    public void ItemChosen(IScrollListItem item)
    {
        if (selectedItem != null)
            selectedItem.Selected = false;
        selectedItem = item;
        item.Selected = true;
        FireSelectionEvents(item);
    }

    // Also called by items that fire without becoming the selection.
    public void FireSelectionEvents(IScrollListItem item)
    {
        if (receiverScript != null)
            receiverScript.Invoke(receiverMethod, 0);
        if (changeListener != null)
            changeListener(this);
    }

    // Switches the list and all it holds on, then clips again, which switches the items outside the window off.
    public void ActivateAndClip()
    {
        gameObject.SetActiveRecursively(true);
        ClipToView();
    }

    public bool IsEnabled()
    {
        return inputEnabled;
    }

    // The items follow.
    public void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
        foreach (IScrollListItem item in items)
        {
            IUIObject control = item as IUIObject;
            if (control != null)
                control.SetEnabled(enabled);
        }
    }

    public IUIGroup GetContainer()
    {
        return container;
    }

    // The items leave the old container and join the new one.
    public void SetContainer(IUIGroup group)
    {
        if (ReferenceEquals(group, container))
        {
            container = group;
            return;
        }
        if (container != null)
            RemoveItemsFromContainer();
        container = group;
        if (container != null)
            foreach (IScrollListItem item in items)
                container.AdoptChild(item.gameObject);
    }

    private void RemoveItemsFromContainer()
    {
        if (container == null)
            return;
        foreach (IScrollListItem item in items)
            container.ReleaseChild(item.gameObject);
    }

    public bool AcceptContainer(IUIGroup offered)
    {
        if (!UIPanelBase.IsNearestContainer(transform, offered))
            return false;
        SetContainer(offered);
        return true;
    }

    public bool TakesKeyFocus()
    {
        return false;
    }

    public void SetInputHandler(ControlInputListener listener)
    {
        inputListener = listener;
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
        changeListener = listener;
    }

    public static UIScrollingList Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIScrollingList Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIScrollingList)holder.AddComponent(typeof(UIScrollingList));
    }
}
