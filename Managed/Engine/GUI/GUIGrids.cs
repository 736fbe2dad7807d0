using System;

namespace OxbelEngine
{
    // Toolbars and selection grids: one control whose cells are buttons, one of them selected.
    public partial class GUI
    {
        // A toolbar's first, middle and last cells look for styles named after its style with these endings.
        private const string kFirstCellSuffix = "left";
        private const string kMiddleCellSuffix = "mid";
        private const string kLastCellSuffix = "right";
        // Squared pixels: a release farther than about 3162 pixels from every cell selects none.
        private const float kNearestCellLimit = 10000000;

        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents) { return Toolbar(position, selected, contents, s_Skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindCellStyles(ref style, out first, out middle, out last, kFirstCellSuffix, kMiddleCellSuffix, kLastCellSuffix);
            return HandleButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount) { return SelectionGrid(position, selected, contents, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return HandleButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        private static void FindCellStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle, out GUIStyle last,
                                           string firstSuffix, string middleSuffix, string lastSuffix)
        {
            if (style == null)
                style = s_Skin.button;
            string name = style.name;
            middle = s_Skin.FindStyle(name + middleSuffix);
            if (middle == null)
                middle = style;
            first = s_Skin.FindStyle(name + firstSuffix);
            if (first == null)
                first = middle;
            last = s_Skin.FindStyle(name + lastSuffix);
            if (last == null)
                last = middle;
        }

        private static GUIStyle CellStyle(int i, int count, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            if (count == 1)
                return style;
            if (i == 0)
                return first;
            return i == count - 1 ? last : middle;
        }

        internal static int HandleButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                             GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.RequireGUIPass();
            int count = contents.Length;
            if (count == 0)
                return selected;
            // A row without cells would divide by zero: such a grid still takes its ID and answers nothing.
            int id = GUIUtility.GetControlID(buttonGridHint, FocusType.Native, position);
            if (xCount <= 0)
                return selected;
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            float horizontalGaps = TotalRowGapWidth(xCount, style, first, middle, last);
            float verticalGaps = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float cellWidth = (position.width - horizontalGaps) / xCount;
            float cellHeight = (position.height - verticalGaps) / rows;
            if (style.fixedWidth != 0)
                cellWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                cellHeight = style.fixedHeight;
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        Rect[] cells = CellRects(position, count, xCount, cellWidth, cellHeight, style, first, middle, last);
                        if (CellAtPoint(cells, e.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            e.Use();
                        }
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                        Rect[] cells = CellRects(position, count, xCount, cellWidth, cellHeight, style, first, middle, last);
                        s_Changed = true;
                        return CellAtPoint(cells, e.mousePosition, true);
                    }
                    break;
                case EventType.Repaint:
                    DrawButtonGrid(position, selected, contents, xCount, cellWidth, cellHeight, style, first, middle, last, id);
                    break;
            }
            return selected;
        }

        private static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, float cellWidth,
                                           float cellHeight, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last,
                                           int id)
        {
            GUIClip.Push(position);
            try
            {
                Rect local = new Rect(0, 0, position.width, position.height);
                int count = contents.Length;
                Rect[] cells = CellRects(local, count, xCount, cellWidth, cellHeight, style, first, middle, last);
                Vector2 mouse = Event.current.mousePosition;
                bool hot = GUIUtility.hotControl == id;
                int hoverIndex = CellAtPoint(cells, mouse, hot);
                GUIUtility.mouseUsed |= local.Contains(mouse);
                for (int i = 0; i < count; i++)
                {
                    if (i == selected)
                        continue;
                    bool hover = i == hoverIndex && (GUIClip.enabled || hot) && (hot || GUIUtility.hotControl == 0);
                    CellStyle(i, count, style, first, middle, last).Draw(cells[i], contents[i], hover, hot && s_Enabled, false, false);
                }
                if (selected >= 0 && selected < count)
                {
                    bool hover = selected == hoverIndex && (GUIClip.enabled || hot) && (hot || GUIUtility.hotControl == 0);
                    bool active = hot || (selected == hoverIndex && GUIUtility.hotControl == 0);
                    CellStyle(selected, count, style, first, middle, last).Draw(cells[selected], contents[selected], hover, active,
                                                                                true, false);
                }
            }
            finally
            {
                GUIClip.Pop();
            }
        }

        internal static int TotalRowGapWidth(int xCount, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(first.margin.right, last.margin.left);
            int middleGap = Mathf.Max(middle.margin.left, middle.margin.right);
            return Mathf.Max(first.margin.right, middle.margin.left) + Mathf.Max(middle.margin.right, last.margin.left) +
                   middleGap * (xCount - 3);
        }

        internal static Rect[] CellRects(Rect position, int count, int xCount, float cellWidth, float cellHeight,
                                         GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            Rect[] cells = new Rect[count];
            float x = position.x, y = position.y;
            int column = 0;
            for (int i = 0; i < count; i++)
            {
                float left = Mathf.Round(x);
                cells[i] = new Rect(left, y, Mathf.Round(x + cellWidth) - left, cellHeight);
                if (i + 1 < count)
                {
                    GUIStyle here = CellStyle(i, count, style, first, middle, last);
                    GUIStyle next = CellStyle(i + 1, count, style, first, middle, last);
                    x += cellWidth + Mathf.Max(here.margin.right, next.margin.left);
                }
                if (++column == xCount)
                {
                    column = 0;
                    x = position.x;
                    y += cellHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                }
            }
            return cells;
        }

        internal static int CellAtPoint(Rect[] cells, Vector2 point, bool findNearest)
        {
            for (int i = 0; i < cells.Length; i++)
                if (cells[i].Contains(point))
                    return i;
            if (!findNearest)
                return -1;
            float best = kNearestCellLimit;
            int index = -1;
            for (int i = 0; i < cells.Length; i++)
            {
                Rect cell = cells[i];
                float dx = Mathf.Clamp(point.x, cell.x, cell.x + cell.width) - point.x;
                float dy = Mathf.Clamp(point.y, cell.y, cell.y + cell.height) - point.y;
                float distance = dx * dx + dy * dy;
                if (distance < best)
                {
                    best = distance;
                    index = i;
                }
            }
            return index;
        }
    }
}
