#pragma once

class Font;

// A rectangle font for layout tests: every printable character but the blank is a solid glyph 8 pixels wide
// and 10 high, advancing 10; the blank advances 5; line spacing 13.6 (lines 14 apart). Its texture is the one
// given (may be null). The caller owns the font.
Font* MakeGUITestFont(class Texture* texture = nullptr);
