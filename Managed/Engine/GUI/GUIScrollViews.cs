using System;
using System.Collections;

namespace OxbelEngine
{
    // What a scroll view keeps between passes under its control ID.
    internal sealed class ScrollViewState
    {
        internal Rect position;
        internal Rect visibleRect;
        internal Vector2 scrollPosition;
        internal bool apply;

        // Scrolls so that a screen rectangle comes into view; a rectangle larger than the view on an axis gets both
        // adjustments of that axis.
        internal void ScrollTo(Rect r)
        {
            Rect visible = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y, visibleRect.width,
                                    visibleRect.height);
            if (r.xMax > visible.xMax)
                scrollPosition.x += r.xMax - visible.xMax;
            if (r.x < visible.x)
                scrollPosition.x -= visible.x - r.x;
            if (r.yMax > visible.yMax)
                scrollPosition.y += r.yMax - visible.yMax;
            if (r.y < visible.y)
                scrollPosition.y -= visible.y - r.y;
            apply = true;
        }
    }

    // Groups and scroll views: rectangles pushed on the clip stack, so that what is called until the matching end
    // is placed in and cut to them.
    public partial class GUI
    {
        private static Stack s_OpenScrollViews = new Stack();

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
        public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Temp(image), style); }

        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(beginGroupHint, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s_Skin.horizontalScrollbar,
                                   s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s_Skin.horizontalScrollbar, s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar,
                                   s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   horizontalScrollbar, verticalScrollbar, null);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar, GUIStyle background)
        {
            GUIUtility.RequireGUIPass();
            int id = GUIUtility.GetControlID(scrollViewHint, FocusType.Passive);
            ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = viewRect;
            state.visibleRect.width = position.width - (verticalScrollbar.fixedWidth + verticalScrollbar.margin.left);
            state.visibleRect.height = position.height - (horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top);
            s_OpenScrollViews.Push(state);
            Rect clip = position;
            switch (Event.current.type)
            {
                case EventType.Layout:
                    TakeScrollbarIDs();
                    TakeScrollbarIDs();
                    break;
                case EventType.Used:
                    break;
                default:
                {
                    bool needVertical = alwaysShowVertical;
                    bool needHorizontal = alwaysShowHorizontal;
                    float horizontalBarHeight = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    if (needHorizontal || viewRect.width > clip.width)
                    {
                        clip.height -= horizontalBarHeight;
                        needHorizontal = true;
                    }
                    if (needVertical || viewRect.height > clip.height)
                    {
                        clip.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                        needVertical = true;
                        if (!needHorizontal && viewRect.width > clip.width)
                        {
                            clip.height -= horizontalBarHeight;
                            needHorizontal = true;
                        }
                    }
                    if (Event.current.type == EventType.Repaint && background != null && background != GUIStyle.none)
                        background.Draw(position, position.Contains(Event.current.mousePosition), false,
                                        needHorizontal && needVertical, false);
                    if (needHorizontal && horizontalScrollbar != GUIStyle.none)
                        scrollPosition.x = HorizontalScrollbar(
                            new Rect(position.x, position.y + position.height - horizontalScrollbar.fixedHeight, clip.width,
                                     horizontalScrollbar.fixedHeight),
                            scrollPosition.x, clip.width, 0, viewRect.width, horizontalScrollbar);
                    else
                    {
                        TakeScrollbarIDs();
                        scrollPosition.x = 0;
                    }
                    if (needVertical && verticalScrollbar != GUIStyle.none)
                        scrollPosition.y = VerticalScrollbar(
                            new Rect(clip.x + clip.width + verticalScrollbar.margin.left, clip.y, verticalScrollbar.fixedWidth,
                                     clip.height),
                            scrollPosition.y, clip.height, 0, viewRect.height, verticalScrollbar);
                    else
                    {
                        TakeScrollbarIDs();
                        scrollPosition.y = 0;
                    }
                    break;
                }
            }
            GUIClip.Push(clip, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)));
            return scrollPosition;
        }

        // The IDs a scroll bar takes, taken without one so that the controls after it keep theirs.
        private static void TakeScrollbarIDs()
        {
            GUIUtility.GetControlID(sliderHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
        }

        public static void EndScrollView()
        {
            ScrollViewState state = (ScrollViewState)s_OpenScrollViews.Peek();
            GUIUtility.RequireGUIPass();
            GUIClip.Pop();
            s_OpenScrollViews.Pop();
            Event e = Event.current;
            if (e.type == EventType.ScrollWheel && state.position.Contains(e.mousePosition))
            {
                state.scrollPosition.x += e.delta.x * 20;
                state.scrollPosition.y += e.delta.y * 20;
                state.apply = true;
                e.Use();
            }
        }

        public static void ScrollTo(Rect position)
        {
            InnermostScrollView().ScrollTo(GUIClip.Unclip(position));
        }

        internal static ScrollViewState InnermostScrollView()
        {
            return s_OpenScrollViews.Count != 0 ? (ScrollViewState)s_OpenScrollViews.Peek() : null;
        }
    }
}
