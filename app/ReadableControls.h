#pragma once
// Controls that read well at a glance: a combo box or button too narrow for its text shows the
// whole text as its tooltip (and a combo box's list is as wide as its longest item), and disabled
// inputs keep a dark text on their coloured backgrounds while a run is on.
class QWidget;

// Applies both to every combo box and button below `window`. Tooltips set in the stored layout
// stay.
void MakeControlsReadable(QWidget& window);

// After the texts changed language: the tooltips that show whole captions and the widths of the
// combo boxes' lists follow the new texts.
void RefreshReadableTexts(QWidget& window);
