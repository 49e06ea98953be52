// The cursors of a viewer's paint panel, by the numbers the image unit makes
// them under (ScreenCursor): the arrow, the hand over links, the text
// cursor, and the three of panning (up and down, up only, down only).
#pragma once

enum class TPanelCursor : int { Arrow = 0, Link = 1, Text = 2, Pan = 3, PanUp = 4, PanDown = 5 };
