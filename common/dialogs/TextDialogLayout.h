// The sizing rules of the painted message and question dialogs as plain functions of the window, client,
// button and text sizes, so they can be checked without a window. Everything is in client coordinates of the
// dialog: a dialog whose text fits keeps exactly the layout its template gives, and the window never shrinks.
#pragma once

#include "platform/core/Geometry.h"

#include <cstddef>
#include <vector>

struct TextDialogLayout {
    CSize growth;               // added to the window's width and height
    std::vector<CRect> buttons; // the buttons' new rectangles, client coordinates
    CRect text;                 // where the text is painted
};

// The message dialog: the window widens to the text width + 40 and grows by what the text's height exceeds
// the room above the button; the button is centred and keeps its distance from the bottom; the text sits at
// (20, 10). The room is measured over the window rectangle: the button's top less the window's top, less the
// caption and frames (window height less client height), less 20, that is the button's client top less the
// bottom frame (window bottom less client bottom) less 20.
TextDialogLayout LayOutMessageDialog(CSize window, CSize client, const CRect& button, CSize text,
                                     int nBottomFrame);

// The question dialogs: the window widens to the text width + 20, every button moves right by half of that
// growth and keeps its distance from the bottom; the text sits at (10, 10). The distance from the bottom is
// taken from button nBelowFrom, the room above the buttons from button nSpaceFrom, measured over the window
// rectangle as the message dialog measures it: that button's client top less the bottom frame, less 20.
TextDialogLayout LayOutQuestionDialog(CSize window, CSize client, const std::vector<CRect>& buttons,
                                      size_t nBelowFrom, size_t nSpaceFrom, CSize text, int nBottomFrame);
