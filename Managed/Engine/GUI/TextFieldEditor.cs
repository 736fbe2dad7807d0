using System;
using System.Collections;

namespace OxbelEngine
{
    // The editing state of one text field: caret and selection, movement by character, word, line and paragraph,
    // deletion, the copy buffer, an undo backup, mouse placement and the key map. Indexes count UTF-16 code units.
    public class TextFieldEditor
    {
        public iPhoneKeyboard keyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        private string m_BackupText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool isPasswordField;
        public Vector2 scrollOffset = Vector2.zero;
        public Vector2 graphicalCursorPos;
        public Vector2 graphicalSelectCursorPos;
        private bool m_DragSelectsWords;
        private int m_DragInitIndex;
        private DragSnapping m_DragSnapping;
        private bool m_JustSelected;
        private int m_AltCursorIndex = -1;
        private int m_BackupCursorIndex;
        private int m_BackupSelectIndex;

        private static Hashtable s_Keyactions;

        public enum DragSnapping : byte { Words = 0, Lines = 1 }
        private enum CharClass { LetterLike = 0, Symbol = 1, WhiteSpace = 3 }

        public enum EditOperation
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            MovePageUp, MovePageDown, MoveGraphicalLineStart, MoveGraphicalLineEnd, MoveWordLeft, MoveWordRight,
            MoveParagraphForward, MoveParagraphBackward, MoveToStartOfNextWord, MoveToEndOfPreviousWord,
            SelectLeft, SelectRight, SelectUp, SelectDown, SelectTextStart, SelectTextEnd, SelectPageUp,
            SelectPageDown, ExpandSelectGraphicalLineStart, ExpandSelectGraphicalLineEnd, SelectGraphicalLineStart,
            SelectGraphicalLineEnd, SelectWordLeft, SelectWordRight, SelectToEndOfPreviousWord,
            SelectToStartOfNextWord, SelectParagraphBackward, SelectParagraphForward, Delete, Backspace,
            DeleteWordBack, DeleteWordForward, Cut, Copy, Paste, SelectAll, SelectNone,
        }

        private string text { get { return content.text; } set { content.text = value; } }
        private int Length { get { return content.text.Length; } }

        public bool hasSelection { get { return cursorIndex != selectIndex; } }

        public string SelectedText
        {
            get
            {
                ClampIndexes();
                if (cursorIndex == selectIndex)
                    return "";
                int from = Math.Min(cursorIndex, selectIndex);
                return text.Substring(from, Math.Max(cursorIndex, selectIndex) - from);
            }
        }

        private void ClampIndexes()
        {
            cursorIndex = Math.Min(cursorIndex, Length);
            selectIndex = Math.Min(selectIndex, Length);
        }

        private void ClearAlt() { m_AltCursorIndex = -1; }

        public virtual void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
        }

        public virtual void OnLostFocus() { scrollOffset = Vector2.zero; }

        // ---- Moving ----

        public void MoveLeft()
        {
            if (cursorIndex == selectIndex)
                selectIndex = cursorIndex = Math.Max(cursorIndex - 1, 0);
            else
                selectIndex = cursorIndex = Math.Min(cursorIndex, selectIndex);
            ClearAlt();
        }

        public void MoveRight()
        {
            if (cursorIndex == selectIndex)
                selectIndex = cursorIndex = cursorIndex + 1;
            else
                selectIndex = cursorIndex = Math.Max(cursorIndex, selectIndex);
            ClearAlt();
        }

        public void MoveUp()
        {
            selectIndex = cursorIndex = Math.Max(cursorIndex, selectIndex);
            GrabGraphicalCursorPos();
            graphicalCursorPos.y -= 1;
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            if (cursorIndex <= 0)
                ClearAlt();
        }

        public void MoveDown()
        {
            selectIndex = cursorIndex = Math.Min(cursorIndex, selectIndex);
            GrabGraphicalCursorPos();
            graphicalCursorPos.y += style.lineHeight + 5;
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            if (cursorIndex == Length)
                ClearAlt();
        }

        public void MoveLineStart()
        {
            int p = Math.Min(cursorIndex, selectIndex);
            while (p > 0 && text[p - 1] != '\n')
                p--;
            cursorIndex = selectIndex = p;
        }

        public void MoveLineEnd()
        {
            int p = Math.Max(cursorIndex, selectIndex);
            while (p < Length && text[p] != '\n')
                p++;
            cursorIndex = selectIndex = p;
        }

        public void MoveTextStart() { selectIndex = cursorIndex = 0; }
        public void MoveTextEnd() { selectIndex = cursorIndex = Length; }

        public void MoveGraphicalLineStart() { cursorIndex = selectIndex = GetGraphicalLineStart(Math.Min(cursorIndex, selectIndex)); }
        public void MoveGraphicalLineEnd() { cursorIndex = selectIndex = GetGraphicalLineEnd(Math.Max(cursorIndex, selectIndex)); }

        public void MoveWordLeft()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            cursorIndex = selectIndex = FindPrevSeparator(cursorIndex);
        }

        public void MoveWordRight()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            cursorIndex = selectIndex = FindNextSeparator(cursorIndex);
            ClearAlt();
        }

        public void MoveParagraphForward()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            if (cursorIndex < Length)
            {
                int next = IndexOfLineFeed(cursorIndex + 1);
                selectIndex = cursorIndex = next == -1 ? Length : next;
            }
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            if (cursorIndex > 1)
                selectIndex = cursorIndex = LastIndexOfLineFeed(cursorIndex - 2) + 1;
            else
                selectIndex = cursorIndex = 0;
        }

        public void MoveToStartOfNextWord()
        {
            ClearAlt();
            if (cursorIndex != selectIndex)
                MoveRight();
            else
                cursorIndex = selectIndex = FindStartOfNextWord(cursorIndex);
        }

        public void MoveToEndOfPreviousWord()
        {
            ClearAlt();
            if (cursorIndex != selectIndex)
                MoveLeft();
            else
                cursorIndex = selectIndex = FindEndOfPreviousWord(cursorIndex);
        }

        // ---- Selecting ----

        public void SelectLeft()
        {
            if (m_JustSelected && cursorIndex > selectIndex)
                Swap();
            m_JustSelected = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
        }

        public void SelectRight()
        {
            if (m_JustSelected && cursorIndex < selectIndex)
                Swap();
            m_JustSelected = false;
            cursorIndex = Math.Min(cursorIndex + 1, Length);
        }

        private void Swap()
        {
            int t = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = t;
        }

        public void SelectUp()
        {
            GrabGraphicalCursorPos();
            graphicalCursorPos.y -= 1;
            cursorIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        }

        public void SelectDown()
        {
            GrabGraphicalCursorPos();
            graphicalCursorPos.y += style.lineHeight + 5;
            cursorIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        }

        public void SelectTextStart() { cursorIndex = 0; }
        public void SelectTextEnd() { cursorIndex = Length; }

        public void ExpandSelectGraphicalLineStart()
        {
            ClearAlt();
            if (cursorIndex < selectIndex)
                cursorIndex = GetGraphicalLineStart(cursorIndex);
            else
            {
                int t = cursorIndex;
                cursorIndex = GetGraphicalLineStart(selectIndex);
                selectIndex = t;
            }
        }

        public void ExpandSelectGraphicalLineEnd()
        {
            ClearAlt();
            if (cursorIndex > selectIndex)
                cursorIndex = GetGraphicalLineEnd(cursorIndex);
            else
            {
                int t = cursorIndex;
                cursorIndex = GetGraphicalLineEnd(selectIndex);
                selectIndex = t;
            }
        }

        public void SelectGraphicalLineStart() { ClearAlt(); cursorIndex = GetGraphicalLineStart(cursorIndex); }
        public void SelectGraphicalLineEnd() { ClearAlt(); cursorIndex = GetGraphicalLineEnd(cursorIndex); }

        public void SelectWordLeft()
        {
            ClearAlt();
            int s = selectIndex;
            if (s < cursorIndex)
            {
                selectIndex = cursorIndex;
                MoveWordLeft();
                selectIndex = s;
                cursorIndex = Math.Max(cursorIndex, s);
            }
            else
            {
                selectIndex = cursorIndex;
                MoveWordLeft();
                selectIndex = s;
            }
        }

        public void SelectWordRight()
        {
            ClearAlt();
            int s = selectIndex;
            if (cursorIndex < s)
            {
                selectIndex = cursorIndex;
                MoveWordRight();
                selectIndex = s;
                cursorIndex = Math.Min(cursorIndex, s);
            }
            else
            {
                selectIndex = cursorIndex;
                MoveWordRight();
                selectIndex = s;
            }
        }

        public void SelectToEndOfPreviousWord() { ClearAlt(); cursorIndex = FindEndOfPreviousWord(cursorIndex); }
        public void SelectToStartOfNextWord() { ClearAlt(); cursorIndex = FindStartOfNextWord(cursorIndex); }

        public void SelectParagraphBackward()
        {
            ClearAlt();
            bool inFront = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = LastIndexOfLineFeed(cursorIndex - 2) + 1;
                if (inFront && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
                selectIndex = cursorIndex = 0;
        }

        public void SelectParagraphForward()
        {
            ClearAlt();
            bool behind = cursorIndex < selectIndex;
            if (cursorIndex < Length)
            {
                int next = IndexOfLineFeed(cursorIndex + 1);
                cursorIndex = next == -1 ? Length : next;
                if (behind && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = Length;
            ClearAlt();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearAlt();
        }

        public void SelectCurrentWord()
        {
            ClearAlt();
            selectIndex = cursorIndex;
            if (Length == 0)
                return;
            if (cursorIndex >= Length)
                cursorIndex = Length - 1;
            if (selectIndex >= Length)
                selectIndex--;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = FindEndOfClassification(cursorIndex, -1);
                selectIndex = FindEndOfClassification(selectIndex, 1);
            }
            else
            {
                cursorIndex = FindEndOfClassification(cursorIndex, 1);
                selectIndex = FindEndOfClassification(selectIndex, -1);
            }
            m_JustSelected = true;
        }

        public void SelectCurrentParagraph()
        {
            ClearAlt();
            if (cursorIndex < Length)
            {
                int next = IndexOfLineFeed(cursorIndex);
                cursorIndex = next == -1 ? Length : next + 1;
            }
            if (selectIndex != 0)
                selectIndex = LastIndexOfLineFeed(selectIndex - 1) + 1;
        }

        // ---- Editing ----

        public bool Delete()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex >= Length)
                return false;
            text = text.Remove(cursorIndex, 1);
            return true;
        }

        public bool Backspace()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex <= 0)
                return false;
            text = text.Remove(cursorIndex - 1, 1);
            selectIndex = cursorIndex = cursorIndex - 1;
            ClearAlt();
            return true;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            selectIndex = cursorIndex = p;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex >= Length)
                return false;
            text = text.Remove(cursorIndex, p - cursorIndex);
            return true;
        }

        public bool DeleteSelection()
        {
            ClampIndexes();
            if (cursorIndex == selectIndex)
                return false;
            int from = Math.Min(cursorIndex, selectIndex), to = Math.Max(cursorIndex, selectIndex);
            text = text.Substring(0, from) + text.Substring(to);
            cursorIndex = selectIndex = from;
            ClearAlt();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            text = text.Insert(cursorIndex, replace);
            selectIndex = cursorIndex += replace.Length;
            ClearAlt();
        }

        public void Insert(char c) { ReplaceSelection(c.ToString()); }

        public void MoveSelectionToAltCursor()
        {
            if (m_AltCursorIndex == -1)
                return;
            int p = m_AltCursorIndex;
            string selected = SelectedText;
            text = text.Insert(p, selected);
            if (p < cursorIndex)
            {
                cursorIndex += selected.Length;
                selectIndex += selected.Length;
            }
            DeleteSelection();
            selectIndex = cursorIndex = p;
            ClearAlt();
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public void Copy()
        {
            if (selectIndex == cursorIndex || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool CanPaste() { return GUIUtility.systemCopyBuffer.Length != 0; }

        public bool Paste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            if (buffer == "")
                return false;
            ReplaceSelection(buffer);
            return true;
        }

        public void SaveBackup()
        {
            m_BackupText = text;
            m_BackupCursorIndex = cursorIndex;
            m_BackupSelectIndex = selectIndex;
        }

        public void Undo()
        {
            text = m_BackupText;
            cursorIndex = m_BackupCursorIndex;
            selectIndex = m_BackupSelectIndex;
        }

        public void ClampPos()
        {
            cursorIndex = Math.Max(0, Math.Min(cursorIndex, Length));
            selectIndex = Math.Max(0, Math.Min(selectIndex, Length));
            if (m_AltCursorIndex > Length)
                m_AltCursorIndex = Length;
        }

        // ---- Mouse placement ----

        private int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = IndexAt(cursorPosition);
            if (!Event.current.shift)
                cursorIndex = selectIndex;
            ClampPos();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            m_AltCursorIndex = IndexAt(cursorPosition);
            ClampPos();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition);
            return p < Math.Max(cursorIndex, selectIndex) && p > Math.Min(cursorIndex, selectIndex);
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int i = IndexAt(cursorPosition);
            if (!m_DragSelectsWords)
            {
                cursorIndex = i;
                return;
            }
            int d = m_DragInitIndex;
            if (m_DragSnapping == DragSnapping.Words)
            {
                if (i < d)
                {
                    cursorIndex = FindEndOfClassification(i, -1);
                    selectIndex = FindEndOfClassification(d, 1);
                }
                else
                {
                    if (i >= Length)
                        i = Length - 1;
                    cursorIndex = FindEndOfClassification(i, 1);
                    selectIndex = FindEndOfClassification(d - 1, -1);
                }
            }
            else if (i < d)
            {
                cursorIndex = i > 0 ? LastIndexOfLineFeed(i - 2) + 1 : 0;
                selectIndex = LastIndexOfLineFeed(d);
            }
            else
            {
                if (i < Length)
                {
                    cursorIndex = IndexOfLineFeed(i + 1) + 1;
                    if (cursorIndex <= 0)
                        cursorIndex = Length;
                }
                else
                    cursorIndex = Length;
                selectIndex = LastIndexOfLineFeed(d - 2) + 1;
            }
        }

        public void MouseDragSelectsWholeWords(bool on)
        {
            m_DragSelectsWords = on;
            m_DragInitIndex = cursorIndex;
        }

        public void DblClickSnap(DragSnapping snapping) { m_DragSnapping = snapping; }

        // ---- Scanning ----

        private int GetGraphicalLineStart(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x = 0;
            return style.GetCursorStringIndex(position, content, point);
        }

        private int GetGraphicalLineEnd(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x += 5000;
            return style.GetCursorStringIndex(position, content, point);
        }

        private static bool IsWordChar(char c) { return char.IsLetterOrDigit(c) || c == '\''; }

        private static CharClass ClassifyChar(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharClass.WhiteSpace;
            return char.IsLetterOrDigit(c) || c == '\'' ? CharClass.LetterLike : CharClass.Symbol;
        }

        private int FindNextSeparator(int p)
        {
            while (p < Length && !IsWordChar(text[p]))
                p++;
            while (p < Length && IsWordChar(text[p]))
                p++;
            return p;
        }

        private int FindPrevSeparator(int p)
        {
            p--;
            while (p > 0 && !IsWordChar(text[p]))
                p--;
            while (p >= 0 && IsWordChar(text[p]))
                p--;
            return p + 1;
        }

        public int FindStartOfNextWord(int p)
        {
            if (p == Length)
                return p;
            CharClass c = ClassifyChar(text[p]);
            if (c == CharClass.WhiteSpace)
            {
                if (text[p] == '\t' || text[p] == '\n')
                    return p + 1;
            }
            else
            {
                p++;
                while (p < Length && ClassifyChar(text[p]) == c)
                    p++;
            }
            if (p < Length && text[p] == ' ')
                while (p < Length && char.IsWhiteSpace(text[p]))
                    p++;
            return p;
        }

        public int FindEndOfPreviousWord(int p)
        {
            if (p == 0)
                return 0;
            p--;
            while (p > 0 && text[p] == ' ')
                p--;
            CharClass c = ClassifyChar(text[p]);
            if (c != CharClass.WhiteSpace)
                while (p > 0 && ClassifyChar(text[p - 1]) == c)
                    p--;
            return p;
        }

        private int FindEndOfClassification(int p, int dir)
        {
            if (p >= Length || p < 0)
                return p;
            CharClass c = ClassifyChar(text[p]);
            do
            {
                p += dir;
                if (p < 0)
                    return 0;
                if (p >= Length)
                    return Length;
            } while (ClassifyChar(text[p]) == c);
            return dir == 1 ? p : p + 1;
        }

        // Line-feed searches from a start outside the text find nothing.
        private int IndexOfLineFeed(int start)
        {
            return start < 0 || start > Length ? -1 : text.IndexOf('\n', start);
        }

        private int LastIndexOfLineFeed(int start)
        {
            return start < 0 || start >= Length ? -1 : text.LastIndexOf('\n', start);
        }

        private void GrabGraphicalCursorPos()
        {
            graphicalCursorPos = style.GetCursorPixelPosition(position, content, cursorIndex);
            graphicalSelectCursorPos = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        // ---- Keys ----

        public bool HandleKeyEvent(Event e)
        {
            if (s_Keyactions == null)
                s_Keyactions = BuildKeyMap();
            EventModifiers modifiers = e.modifiers;
            e.modifiers &= ~EventModifiers.CapsLock;
            bool handled = s_Keyactions.ContainsKey(e);
            if (handled)
                PerformOperation((EditOperation)s_Keyactions[e]);
            e.modifiers = modifiers;
            return handled;
        }

        private static Hashtable BuildKeyMap()
        {
            Hashtable map = new Hashtable();
            Bind(map, "left", EditOperation.MoveLeft);
            Bind(map, "right", EditOperation.MoveRight);
            Bind(map, "up", EditOperation.MoveUp);
            Bind(map, "down", EditOperation.MoveDown);
            Bind(map, "#left", EditOperation.SelectLeft);
            Bind(map, "#right", EditOperation.SelectRight);
            Bind(map, "#up", EditOperation.SelectUp);
            Bind(map, "#down", EditOperation.SelectDown);
            Bind(map, "delete", EditOperation.Delete);
            Bind(map, "backspace", EditOperation.Backspace);
            Bind(map, "#backspace", EditOperation.Backspace);
            Bind(map, "home", EditOperation.MoveGraphicalLineStart);
            Bind(map, "end", EditOperation.MoveGraphicalLineEnd);
            Bind(map, "^left", EditOperation.MoveWordLeft);
            Bind(map, "^right", EditOperation.MoveWordRight);
            Bind(map, "^up", EditOperation.MoveParagraphBackward);
            Bind(map, "^down", EditOperation.MoveParagraphForward);
            Bind(map, "%left", EditOperation.MoveGraphicalLineStart);
            Bind(map, "%right", EditOperation.MoveGraphicalLineEnd);
            Bind(map, "%up", EditOperation.MoveTextStart);
            Bind(map, "%down", EditOperation.MoveTextEnd);
            Bind(map, "^home", EditOperation.SelectTextStart);
            Bind(map, "^end", EditOperation.SelectTextEnd);
            Bind(map, "#home", EditOperation.ExpandSelectGraphicalLineStart);
            Bind(map, "#end", EditOperation.ExpandSelectGraphicalLineEnd);
            Bind(map, "#^up", EditOperation.SelectParagraphBackward);
            Bind(map, "#^down", EditOperation.SelectParagraphForward);
            Bind(map, "#^left", EditOperation.SelectWordLeft);
            Bind(map, "#^right", EditOperation.SelectWordRight);
            Bind(map, "#&up", EditOperation.SelectParagraphBackward);
            Bind(map, "#&down", EditOperation.SelectParagraphForward);
            Bind(map, "#%left", EditOperation.ExpandSelectGraphicalLineStart);
            Bind(map, "#%right", EditOperation.ExpandSelectGraphicalLineEnd);
            Bind(map, "#%up", EditOperation.SelectTextStart);
            Bind(map, "#%down", EditOperation.SelectTextEnd);
            Bind(map, "^a", EditOperation.SelectAll);
            Bind(map, "^x", EditOperation.Cut);
            Bind(map, "^c", EditOperation.Copy);
            Bind(map, "^v", EditOperation.Paste);
            Bind(map, "^delete", EditOperation.Delete);
            Bind(map, "^backspace", EditOperation.Backspace);
            return map;
        }

        private static void Bind(Hashtable map, string key, EditOperation operation)
        {
            map[Event.KeyboardEvent(key)] = operation;
        }

        // Performs one operation; true when the text changed.
        public bool PerformOperation(EditOperation operation)
        {
            switch (operation)
            {
                case EditOperation.MoveLeft: MoveLeft(); break;
                case EditOperation.MoveRight: MoveRight(); break;
                case EditOperation.MoveUp: MoveUp(); break;
                case EditOperation.MoveDown: MoveDown(); break;
                case EditOperation.MoveLineStart: MoveLineStart(); break;
                case EditOperation.MoveLineEnd: MoveLineEnd(); break;
                case EditOperation.MoveTextStart: MoveTextStart(); break;
                case EditOperation.MoveTextEnd: MoveTextEnd(); break;
                case EditOperation.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
                case EditOperation.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
                case EditOperation.MoveWordLeft: MoveWordLeft(); break;
                case EditOperation.MoveWordRight: MoveWordRight(); break;
                case EditOperation.MoveParagraphForward: MoveParagraphForward(); break;
                case EditOperation.MoveParagraphBackward: MoveParagraphBackward(); break;
                case EditOperation.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case EditOperation.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case EditOperation.SelectLeft: SelectLeft(); break;
                case EditOperation.SelectRight: SelectRight(); break;
                case EditOperation.SelectUp: SelectUp(); break;
                case EditOperation.SelectDown: SelectDown(); break;
                case EditOperation.SelectTextStart: SelectTextStart(); break;
                case EditOperation.SelectTextEnd: SelectTextEnd(); break;
                case EditOperation.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
                case EditOperation.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
                case EditOperation.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
                case EditOperation.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
                case EditOperation.SelectWordLeft: SelectWordLeft(); break;
                case EditOperation.SelectWordRight: SelectWordRight(); break;
                case EditOperation.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case EditOperation.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case EditOperation.SelectParagraphBackward: SelectParagraphBackward(); break;
                case EditOperation.SelectParagraphForward: SelectParagraphForward(); break;
                case EditOperation.Delete: return Delete();
                case EditOperation.Backspace: return Backspace();
                case EditOperation.DeleteWordBack: return DeleteWordBack();
                case EditOperation.DeleteWordForward: return DeleteWordForward();
                case EditOperation.Cut: return Cut();
                case EditOperation.Copy: Copy(); break;
                case EditOperation.Paste: return Paste();
                case EditOperation.SelectAll: SelectAll(); break;
                case EditOperation.SelectNone: SelectNone(); break;
                default:
                    Debug.Log("Unimplemented: " + operation);
                    break;
            }
            return false;
        }

        // ---- Drawing ----

        public void DrawCursor(string newText)
        {
            string realText = text;
            string composition = GUIUtility.compositionString;
            text = composition.Length > 0
                       ? newText.Substring(0, cursorIndex) + composition + newText.Substring(selectIndex)
                       : newText;
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, cursorIndex);
            float lineHeight = style.lineHeight;
            GUIUtility.textFieldCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + lineHeight);
            Rect r = style.padding.Remove(position);
            Vector2 size = style.CalcSize(content);
            float left = style.padding.left, top = style.padding.top, bottom = style.padding.bottom;
            if (size.x < r.width)
                scrollOffset.x = 0;
            else
            {
                if (scrollOffset.x + r.width < graphicalCursorPos.x + 1)
                    scrollOffset.x = graphicalCursorPos.x - r.width;
                if (graphicalCursorPos.x < scrollOffset.x + left)
                    scrollOffset.x = graphicalCursorPos.x - left;
            }
            if (size.y < r.height)
                scrollOffset.y = 0;
            else
            {
                if (scrollOffset.y + r.height + top < graphicalCursorPos.y + lineHeight)
                    scrollOffset.y = graphicalCursorPos.y - r.height - top + lineHeight;
                if (graphicalCursorPos.y < scrollOffset.y + top)
                    scrollOffset.y = graphicalCursorPos.y - top;
            }
            if (scrollOffset.y > 0 && size.y - scrollOffset.y < r.height)
                scrollOffset.y = size.y - r.height - top - bottom;
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;
            style.contentOffset = -scrollOffset;
            style.clipOffset = scrollOffset;
            if (composition.Length > 0)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length, true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex, false);
            if (m_AltCursorIndex != -1)
                style.DrawCursor(position, content, controlID, m_AltCursorIndex);
            style.contentOffset = Vector2.zero;
            style.clipOffset = Vector2.zero;
            text = realText;
        }
    }
}
