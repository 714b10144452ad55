#pragma once
// Controls that read well at a glance: a combo box or button too narrow for its text shows the
// whole text as its tooltip (and a combo box's list is as wide as its longest item), and disabled
// inputs keep a dark text on their coloured backgrounds while a run is on.
//
// Controls that keep their values while the page scrolls: a spin box, combo box, track bar or
// colour scroll bar takes the wheel only when it has the focus (a click or the tab key gives it);
// otherwise the wheel scrolls the page under the mouse.
class QWidget;

// Applies both to every combo box and button below `window`. Tooltips set in the stored layout
// stay.
void MakeControlsReadable(QWidget& window);

// After the texts changed language: the tooltips that show whole captions and the widths of the
// combo boxes' lists follow the new texts.
void RefreshReadableTexts(QWidget& window);

// Applies to every value control below `window` (the scroll bars of scrolled areas are no value
// controls and keep the wheel).
void TakeWheelOnlyWithFocus(QWidget& window);
