using OxbelEngine;

// An item of a scrolling list: a button item or a holder of sprites, texts and controls. The list lays items out
// by their extents, clips the two at the window's edges, and hides and deactivates the ones outside it.
public interface IScrollListItem
{
    // True for a plain holder of sprites and texts, false for a button item.
    bool IsContainer { get; }
    void MeasureExtents();
    // Top-left corner of the item in its own local space (x negative to the left, y positive upwards).
    Vector2 UpperLeftExtent { get; }
    Vector2 LowerRightExtent { get; }
    void Hide(bool hide);
    // The item's sprites are drawn through a sprite batch.
    bool managed { get; }
    Rect3D clippingRect { get; set; }
    // Setting false removes the clipping.
    bool clipped { get; set; }
    void Unclip();
    void RefitCollider();
    GameObject gameObject { get; }
    Transform transform { get; }
    UIScrollingList List { set; }
    int Index { get; set; }
    string Text { get; set; }
    // May be null.
    SpriteText TextObject { get; }
    object Data { get; set; }
    bool Selected { get; set; }
    // Tear-down before the list destroys the item.
    void OnDestroy();
}
