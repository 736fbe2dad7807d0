using System.Collections.Generic;
using OxbelEngine;

// The list's motion: pointer drags scroll it (with growing resistance past either end, at most half a window), a
// release lets it glide on with friction and springs it back into range, and the clipping pass shows the items
// inside the window, clips the two at its edges and hides the rest. Motion runs on real time.
public partial class UIScrollingList
{
    // Real seconds of the frame the friction and spring factors are given for.
    private const float kReferenceFrameTime = 0.166F;
    private const float kFriction = 0.4F;
    private const float kSpring = 1.0F;
    private const float kRestSpeed = 0.0001F;
    private const float kUpperRest = 1.001F;
    private const float kSmoothing = 0.55333334F;

    // A drag or a glide is in progress.
    protected bool isScrolling;
    // The pointer was released: the list glides.
    protected bool noPointer;
    // dragStep smoothed over the frames of a drag: the speed the glide starts with.
    protected float smoothedDelta;
    // Half a window in scroll-position units.
    protected float overscrollLimit;
    // Change of position of the last drag step; while gliding, the speed per frame.
    protected float dragStep;
    protected float lastTime;
    protected float timeDelta;

    // A drag or a glide is in progress.
    public bool IsScrolling
    {
        get { return isScrolling; }
    }

    // Stops any glide and moves to the position.
    public void ScrollTo(float position)
    {
        smoothedDelta = 0;
        dragStep = 0;
        ApplyScrollPosition(position);
    }

    // Moves the items for the position and clips; a NaN position is ignored.
    protected void ApplyScrollPosition(float position)
    {
        if (float.IsNaN(position))
            return;
        float travel = Mathf.Max(Travel, 0);
        if (mover != null)
            mover.transform.localPosition = orientation == Orientation.VERTICAL ? new Vector3(0, travel * position, 0)
                                                                                : new Vector3(-travel * position, 0, 0);
        scrollPosition = position;
        ClipToView();
        // The slider keeps its value within 0 and 1 while the list is pulled past an end.
        if (slider != null)
            slider.Value = scrollPosition;
    }

    private void SliderMoved(IUIObject control)
    {
        ApplyScrollPosition(slider.Value);
    }

    // The window in world space; the items' texts clip to it at once, their sprites in the clipping pass.
    public void CalcClippingRect()
    {
        float w = viewArea.x * 0.5F, h = viewArea.y * 0.5F;
        Rect3D window = new Rect3D(new Vector3(-w, h, 0), new Vector3(w, h, 0), new Vector3(-w, -h, 0));
        clippingRect = Rect3D.MultFast(window, transform.localToWorldMatrix);
        foreach (IScrollListItem item in items)
            if (item.TextObject != null)
                item.TextObject.ClipRect = clippingRect;
    }

    public void HandleInput(POINTER_INFO pointer)
    {
        OnInput(pointer);
    }

    // Records on the list's own collider; items hand theirs to DragScroll and DragEnded themselves.
    public virtual void OnInput(POINTER_INFO pointer)
    {
        if (!inputEnabled)
        {
            Forward(pointer);
            return;
        }
        if ((pointer.pressPosition - pointer.position).sqrMagnitude > dragThreshold * dragThreshold)
        {
            pointer.tapCandidate = false;
            if (pointer.eventKind == POINTER_EVENT.TAP)
                pointer.eventKind = POINTER_EVENT.RELEASE;
        }
        if (inputListener != null)
            inputListener(ref pointer);
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.NONE:
            if (pointer.isDown)
                DragScroll(pointer);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            DragEnded();
            break;
        case POINTER_EVENT.DRAG:
            if (!pointer.tapCandidate)
                DragScroll(pointer);
            break;
        }
        Forward(pointer);
    }

    private void Forward(POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.forwarded = true;
        container.HandleInput(pointer);
    }

    // One drag step: the pointer's movement on the list's plane, in scroll-position units. A list whose content
    // fits the window does not scroll.
    public void DragScroll(POINTER_INFO pointer)
    {
        if (!touchScroll)
            return;
        float travel = Travel;
        if (pointer.moveDelta.sqrMagnitude == 0 || travel <= 0)
        {
            dragStep = 0;
            return;
        }
        Vector3 moved = PointOnPlane(pointer.ray) - PointOnPlane(pointer.previousRay);
        if (orientation == Orientation.VERTICAL)
            dragStep = moved.y / travel * transform.localScale.y;
        else
            dragStep = -moved.x / travel * transform.localScale.x;
        float next = scrollPosition + dragStep;
        if (next > 1)
            dragStep *= Mathf.Clamp01(1 - (next - 1) / overscrollLimit);
        else if (next < 0)
            dragStep *= Mathf.Clamp01(1 + next / overscrollLimit);
        ApplyScrollPosition(scrollPosition + dragStep);
        noPointer = false;
        isScrolling = true;
    }

    // Where the ray meets the mover's plane, in the list's local space.
    private Vector3 PointOnPlane(Ray ray)
    {
        Plane plane = new Plane(mover.transform.forward * -1, mover.transform.position);
        float distance;
        plane.Raycast(ray, out distance);
        return transform.InverseTransformPoint(ray.origin + ray.direction * distance);
    }

    // The pointer let go: the glide starts with the smoothed drag speed.
    public void DragEnded()
    {
        noPointer = true;
        if (smoothedDelta != 0)
            dragStep = smoothedDelta;
        smoothedDelta = 0;
    }

    public virtual void Update()
    {
        float now = Time.realtimeSinceStartup;
        timeDelta = now - lastTime;
        lastTime = now;
        if (transform.position != savedPosition || transform.rotation != savedRotation ||
            transform.lossyScale != savedScale)
        {
            SaveTransform();
            CalcClippingRect();
            if (clipWhileScrolling)
                ClipToView();
        }
        if (isScrolling && noPointer)
            Glide(timeDelta / kReferenceFrameTime);
        else
            smoothedDelta = Mathf.Lerp(smoothedDelta, dragStep, kSmoothing);
    }

    // One frame of the glide: friction, the spring back into range, and rest once slow and in range.
    private void Glide(float k)
    {
        dragStep -= dragStep * kFriction * k;
        if (scrollPosition < 0)
        {
            scrollPosition -= scrollPosition * kSpring * k;
            dragStep *= Mathf.Clamp01(1 + scrollPosition / overscrollLimit);
        }
        else if (scrollPosition > 1)
        {
            scrollPosition -= (scrollPosition - 1) * kSpring * k;
            dragStep *= Mathf.Clamp01(1 - (scrollPosition - 1) / overscrollLimit);
        }
        if (Mathf.Abs(dragStep) < kRestSpeed)
        {
            dragStep = 0;
            if (scrollPosition > -kRestSpeed && scrollPosition < kRestSpeed)
                scrollPosition = Mathf.Clamp01(scrollPosition);
        }
        ApplyScrollPosition(scrollPosition + dragStep);
        if (scrollPosition >= 0 && scrollPosition <= kUpperRest && dragStep == 0)
            isScrolling = false;
    }

    // Shows the run of items inside the window, clipping the first and the last at its edges, and hides and
    // switches off (unless batched) the items that left it. Starts from an index guessed from the position, so
    // the cost follows the number of items near the window, not the length of the list.
    public void ClipToView()
    {
        if (mover == null || items.Count == 0)
            return;
        Rect3D window = clippingRect;
        bool horizontal = orientation == Orientation.HORIZONTAL;
        Vector3 moverAt = mover.transform.localPosition;
        float near = horizontal ? -viewArea.x * 0.5F - moverAt.x : viewArea.y * 0.5F - moverAt.y;
        float far = horizontal ? viewArea.x * 0.5F - moverAt.x : -viewArea.y * 0.5F - moverAt.y;
        int first = FirstVisible(near, horizontal);
        if (first < 0)
            return;
        IScrollListItem item = items[first];
        ShowItem(item);
        item.clippingRect = window;
        tempVisible.Add(item);
        if (Inside(FarEdge(item, horizontal), far, horizontal))
        {
            for (int i = item.Index + 1; i < items.Count; ++i)
            {
                IScrollListItem next = items[i];
                ShowItem(next);
                tempVisible.Add(next);
                if (!Inside(FarEdge(next, horizontal), far, horizontal))
                {
                    next.clippingRect = window;
                    break;
                }
                next.clipped = false;
            }
        }
        HideLeftItems();
        List<IScrollListItem> swap = visibleItems;
        visibleItems = tempVisible;
        tempVisible = swap;
        tempVisible.Clear();
    }

    // The first item whose far edge lies past the window's near edge; -1 when none does.
    private int FirstVisible(float near, bool horizontal)
    {
        int i = (int)((items.Count - 1) * Mathf.Clamp01(scrollPosition));
        if (BeforeWindow(FarEdge(items[i], horizontal), near, horizontal))
        {
            while (i < items.Count && BeforeWindow(FarEdge(items[i], horizontal), near, horizontal))
                ++i;
            return i < items.Count ? i : -1;
        }
        --i;
        while (i >= 0 && !BeforeWindow(FarEdge(items[i], horizontal), near, horizontal))
            --i;
        return i + 1;
    }

    // The item's far edge (right, or bottom) in the mover's space.
    private static float FarEdge(IScrollListItem item, bool horizontal)
    {
        return horizontal ? item.transform.localPosition.x + item.LowerRightExtent.x
                          : item.transform.localPosition.y + item.LowerRightExtent.y;
    }

    private static bool BeforeWindow(float edge, float near, bool horizontal)
    {
        return horizontal ? edge < near : near < edge;
    }

    private static bool Inside(float edge, float far, bool horizontal)
    {
        return horizontal ? edge < far : edge > far;
    }

    private static void ShowItem(IScrollListItem item)
    {
        if (!item.gameObject.active)
            item.gameObject.SetActiveRecursively(true);
        item.Hide(false);
    }

    private static void HideItem(IScrollListItem item)
    {
        item.Hide(true);
        if (!item.managed)
            item.gameObject.SetActiveRecursively(false);
    }

    // The items shown before that are no longer in the run of tempVisible.
    private void HideLeftItems()
    {
        if (visibleItems.Count == 0)
            return;
        int first = tempVisible[0].Index;
        int last = tempVisible[tempVisible.Count - 1].Index;
        if (last < visibleItems[0].Index || visibleItems[visibleItems.Count - 1].Index < first)
        {
            foreach (IScrollListItem old in visibleItems)
                HideItem(old);
            return;
        }
        for (int i = 0; i < visibleItems.Count && visibleItems[i].Index < first; ++i)
            HideItem(visibleItems[i]);
        for (int i = visibleItems.Count - 1; i >= 0 && visibleItems[i].Index > last; --i)
            HideItem(visibleItems[i]);
    }

    public virtual void OnDrawGizmos()
    {
        Vector3 right = transform.TransformDirection(Vector3.right * viewArea.x * 0.5F * transform.lossyScale.x);
        Vector3 up = transform.TransformDirection(Vector3.up * viewArea.y * 0.5F * transform.lossyScale.y);
        Vector3 at = transform.position;
        Gizmos.color = new Color(1, 0, 0.5F, 1);
        Gizmos.DrawLine(at - right + up, at + right + up);
        Gizmos.DrawLine(at + right + up, at + right - up);
        Gizmos.DrawLine(at + right - up, at - right - up);
        Gizmos.DrawLine(at - right - up, at - right + up);
    }
}
