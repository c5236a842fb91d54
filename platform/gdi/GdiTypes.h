// The drawing vocabulary: raster operations, pen, brush and font constants, text and mapping flags, device
// capability indices, system colour indices and the small drawing structures. Values are the documented
// Win32 ones, so numbers stored in files or passed around keep their meaning.
#pragma once

#include "platform/core/WinTypes.h"

// ---------------------------------------------------------------------------------------------------------------
// Ternary raster operations (BitBlt, StretchBlt, PatBlt, StretchDIBits). Bits 16-23 hold the boolean function
// of pattern (0xF0), source (0xCC) and destination (0xAA).
constexpr DWORD SRCCOPY = 0x00CC0020;
// Each ternary code's bits 16-23 are that boolean function worked out on the three masks: SRCPAINT
// gives 0xCC|0xAA = 0xEE, SRCAND gives 0xCC&0xAA = 0x88 and SRCINVERT gives 0xCC^0xAA = 0x66.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
// SRCERASE is source and not destination, 0xCC & 0x55 = 0x44; NOTSRCCOPY is the inverted source,
// 0x33.
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
// NOTSRCERASE inverts source-or-destination, so it gives ~0xEE = 0x11 in the function byte.
constexpr DWORD NOTSRCERASE = 0x001100A6;
// MERGECOPY gives 0xF0 & 0xCC = 0xC0; MERGEPAINT ORs the inverted source with the destination,
// 0x33 | 0xAA = 0xBB.
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
// PATPAINT combines all three, 0xF0 | 0x33 | 0xAA = 0xFB; PATINVERT gives 0xF0 ^ 0xAA = 0x5A.
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
// BLACKNESS and WHITENESS ignore every input, so their function bytes are the constants 0x00 and
// 0xFF.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Binary raster operations of pens and brushes (SetROP2).
constexpr int R2_BLACK = 1;
// Each binary code is one more than a four-bit truth table with pen 0xC and destination 0xA:
// R2_XORPEN is (0xC ^ 0xA) + 1 = 7, R2_NOP is 0xA + 1 = 11 and R2_COPYPEN is 0xC + 1 = 13.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// The STRETCH_ names are aliases, so a value stored under either spelling compares equal.
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

// Background modes, polygon fill modes, arc directions.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Pens.
constexpr int PS_SOLID = 0;
// A pen style is built by ORing one value from each field: the style sits in bits 0-3, the end cap
// in bits 8-11, the join in bits 12-15 and the pen type in bits 16-19.
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_STYLE_MASK = 0x0000000F;
// Round caps, round joins and cosmetic pens are zero, so they are what a style gets when those
// fields are left unset; PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_BEVEL is 0x00011201,
// and masking it with PS_STYLE_MASK gives back PS_DASH, 1.
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;

// Brushes.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// BS_HOLLOW is the same value as BS_NULL, so the two can be used interchangeably.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
// The HS_ values go in LOGBRUSH::lbHatch when lbStyle is BS_HATCHED.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
// HOLLOW_BRUSH aliases NULL_BRUSH, so both select the same stock object.
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
// DC_BRUSH and DC_PEN are the stock objects whose colour is set per device context instead of
// being fixed.
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
// A memory device context reports OBJ_MEMDC rather than OBJ_DC, so a test for a device context has
// to accept both.
constexpr DWORD OBJ_MEMDC = 10;

// Region results and combination modes.
constexpr int ERROR = 0;
// NULLREGION, SIMPLEREGION and COMPLEXREGION are results, while RGN_AND through RGN_COPY are
// combine-mode arguments; both groups start at 1, so a result must never be read as a mode.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// CLR_INVALID sets all 32 bits, which no colour built from red, green and blue bytes in the low
// three bytes can equal.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
// Casting -1 through LONG_PTR sign-extends it to the full width of a pointer, so the handle has
// every bit set on 64-bit builds too, rather than only the low 32.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// Fonts.
constexpr LONG FW_DONTCARE = 0;
// Weights run from 100 to 900 in steps of 100; FW_DONTCARE, 0, leaves the choice to font matching,
// and FW_NORMAL and FW_REGULAR are the same 400.
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_REGULAR = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;
// Character sets are single bytes and not a continuous range, so a charset field must be compared
// with these exact values.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
// A pitch and family byte ORs a pitch from the low bits with a family from the high nibble:
// VARIABLE_PITCH | FF_SWISS is 0x22.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// Bits of TEXTMETRIC::tmPitchAndFamily (set means variable pitch, as Win32 defines it).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// Text alignment and ExtTextOut options.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
// Horizontal alignment lies in the bits masked by TA_CENTER, 6, and TA_CENTER contains the
// TA_RIGHT bit: 6 & 2 is 2, so centring is detected by (align & TA_CENTER) == TA_CENTER and not by
// testing TA_RIGHT.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
// Vertical alignment works the same way: TA_BASELINE, 24, includes the TA_BOTTOM bit 8, so the
// field is masked with 24 before comparing.
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
// ETO_OPAQUE fills the given rectangle with the background colour, and ETO_CLIPPED clips the text
// to it.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000000;
// DT_TOP and DT_LEFT are zero, so they are the defaults and cannot be detected with a bit test;
// their absence is what sets them.
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// DT_CALCRECT only measures: the rectangle is updated to the size the text needs and nothing is
// drawn.
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// DT_MODIFYSTRING lets an ellipsis flag write the shortened text back into the caller's buffer,
// which must then be writable and have room.
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
// Only the two scalable modes take their scale from the window and viewport extents; MM_ISOTROPIC
// keeps both axes at the same scale.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Device capability indices (GetDeviceCaps).
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
// HORZSIZE and VERTSIZE are in millimetres, while HORZRES and VERTRES are in pixels.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
// LOGPIXELSX gives pixels per logical inch, so 0.01 mm units convert as pixels = value *
// LOGPIXELSX / 2540; at 96 it turns 2540 into 96 pixels.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
// The PHYSICAL values describe the whole sheet of a printer in device units, including the margin
// it cannot print on, while HORZRES and VERTRES cover only the printable area.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;
constexpr int VREFRESH = 116;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int BLTALIGNMENT = 119;
// TECHNOLOGY answers.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
// RASTERCAPS bits.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// System colour indices (GetSysColor).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// Palettes.
constexpr UINT PC_RESERVED = 0x01;
constexpr UINT PC_EXPLICIT = 0x02;
constexpr UINT PC_NOCOLLAPSE = 0x04;

// Image loading (LoadImage).
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
// Load flags are ORed together; with LR_LOADFROMFILE the name given is a file path, and LR_SHARED
// hands back a handle the system keeps.
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

// ---------------------------------------------------------------------------------------------------------------
// Structures

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
};
typedef LOGPEN* LPLOGPEN;

struct EXTLOGPEN {
    // elpStyleEntry is declared with one element but holds elpNumEntries entries, so the structure
    // is read from a buffer sized for all of them.
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    DWORD elpStyleEntry[1];
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch; // hatch style, or the pattern bitmap's handle for BS_PATTERN
};
typedef LOGBRUSH* LPLOGBRUSH;

struct DIBSECTION {
    // dsBitfields holds the colour masks for bit-field bitmaps, and dshSection with dsOffset name
    // the section the pixels were created in.
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct PAINTSTRUCT {
    // rcPaint bounds the area to repaint, and fErase tells whether the background still has to be
    // erased.
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct DRAWTEXTPARAMS {
    // cbSize must hold sizeof(DRAWTEXTPARAMS); iTabLength counts average character widths, and
    // uiLengthDrawn returns how many characters were drawn.
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};
typedef DRAWTEXTPARAMS* LPDRAWTEXTPARAMS;

struct ABC {
    // The advance is abcA + abcB + abcC; A and C may be negative for overhanging glyphs, so A =
    // -1, B = 8, C = 1 advances 8.
    int abcA;
    UINT abcB;
    int abcC;
};
typedef ABC* LPABC;

struct ICONINFO {
    // fIcon is TRUE for an icon, and the hotspot then sits at the centre; for a monochrome image
    // hbmColor is null and hbmMask is twice the height, AND mask above XOR mask.
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

struct DOCINFO {
    // cbSize must hold sizeof(DOCINFO) before the structure is passed to StartDoc.
    int cbSize;
    LPCTSTR lpszDocName;
    LPCTSTR lpszOutput; // a file name, or NULL for the printer's own output file
    LPCTSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFO* LPDOCINFO;
typedef DOCINFO DOCINFOA;

// Printer settings as the print dialogs hand them over. Only the fields the programs read or write carry
// meaning here; the rest keep their place so code that fills the structure compiles unchanged.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // dmSize gives the size of the public part and dmDriverExtra the bytes of driver data that
    // follow it, so a copy must cover both.
    WORD dmSize;
    WORD dmDriverExtra;
    // dmFields says which of the following members hold valid values, using the DM_ bits below; a
    // member whose bit is clear is ignored.
    DWORD dmFields;
    short dmOrientation; // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    short dmPaperSize;   // DMPAPER_*
    short dmPaperLength; // tenths of a millimetre, with DM_PAPERLENGTH
    short dmPaperWidth;  // tenths of a millimetre, with DM_PAPERWIDTH
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality; // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    char dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODE* LPDEVMODE;
typedef DEVMODE* PDEVMODE;
typedef DEVMODE DEVMODEA;

// Offsets (in characters from the start of the structure) of three zero-terminated names that follow it.
struct DEVNAMES {
    // The names start after these four WORDs, so with single-byte characters the first one can sit
    // at offset 8.
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    // wDefault carries DN_DEFAULTPRN when the names describe the default printer.
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
constexpr WORD DN_DEFAULTPRN = 0x0001;

// Each DM_ bit in dmFields marks one DEVMODE member as valid: DM_ORIENTATION dmOrientation,
// DM_COPIES dmCopies, and so on.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
// DM_YRESOLUTION validates dmYResolution, the vertical dots per inch; the horizontal value then
// comes from dmPrintQuality.
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;

// Print job results (StartDoc, StartPage, EndPage, EndDoc answer SP_ERROR on failure).
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
