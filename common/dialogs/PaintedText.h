// What the painted message and question dialogs share: measuring their text with a 9-point font of a face,
// painting it on the button face colour, and moving the window and buttons to a computed layout. Each
// measurement and each paint makes its font and deletes it again; the dialogs keep no font object.
#pragma once

#include "common/dialogs/TextDialogLayout.h"

#include "platform/core/String.h"
#include "platform/ui/Ui.h"

#include <vector>

// The size DrawText with DT_CALCRECT gives the text from (0, 0, 10, 10) on a client DC of the window.
CSize MeasureDialogText(CWnd* pWnd, const CString& strText, const char* pszFace);
// Draws the text into the rectangle with format 0 (left and top aligned, lines broken at line feeds only).
void PaintDialogText(CDC& dc, const CString& strText, const CRect& rcText, const char* pszFace);
// Lays the dialog out around its text with the given rule and moves the window and the buttons.
enum class TextDialogRule { Message, Question };
CRect FitDialogToText(CWnd* pDlg, const std::vector<CWnd*>& buttons, TextDialogRule rule, size_t nBelowFrom,
                      size_t nSpaceFrom, const CString& strText, const char* pszFace);
