// The window vocabulary: message numbers, notification codes, show/position flags, virtual keys, hit-test and
// dialog codes, message-box types, system metrics and the message structures of windows and lists. Values are
// the documented Win32 ones, so a number posted, stored or compared by program code keeps its meaning. Window
// and control styles come from platform/os/ResourceStyles.h, shared with the resource packer.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/os/ResourceStyles.h"

// ---------------------------------------------------------------------------------------------------------------
// Window messages
constexpr UINT WM_NULL = 0x0000;
// Numbers from here up to WM_PRINTCLIENT are the system's own. Program code numbers its private
// messages from WM_USER or WM_APP upward so that they stay distinct from every value in this
// block.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// GetMessage returns FALSE when the message it takes has this number, so a loop written as while
// (GetMessage(...)) ends on it. PostQuitMessage's nExitCode travels in wParam.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
// WM_KEYFIRST and WM_KEYLAST (0x0100..0x0109) bound the keyboard messages. The pair serves as the
// wMsgFilterMin/wMsgFilterMax arguments of GetMessage or PeekMessage, and in a range test msg >=
// WM_KEYFIRST && msg <= WM_KEYLAST. The range also covers 0x0107..0x0109, which have no name here.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// TranslateMessage turns a key-down into this message, with the character code in wParam.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
// Sent to a dialog before it is shown. wParam names the control meant to get the focus, and a
// nonzero result leaves that default focus in place.
constexpr UINT WM_INITDIALOG = 0x0110;
// LOWORD(wParam) holds the control or menu id and HIWORD(wParam) the notification code from the
// BN_, EN_, CBN_, LBN_ or STN_ sets below. lParam holds the control's window, which is null for
// menus and accelerators.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam carries the nIDEvent that was given to SetTimer, and lParam the TIMERPROC, if one was
// given.
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven WM_CTLCOLOR messages are consecutive and match the CTLCOLOR_ kinds in order, so the
// kind is msg - WM_CTLCOLORMSGBOX. For example, WM_CTLCOLORSTATIC 0x0138 - 0x0132 = 6 =
// CTLCOLOR_STATIC.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// WM_MOUSEFIRST..WM_MOUSELAST (0x0200..0x020A) bound the client-area mouse messages for filters
// and range tests. The range includes WM_MOUSEWHEEL, because WM_MOUSELAST is equal to it.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// The MDI messages run consecutively from 0x0220 to 0x0229. WM_MDISETMENU stands apart at 0x0230,
// so a range test over 0x0220..0x0229 misses it.
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
// DM_GETDEFID and DM_SETDEFID below are WM_USER + 0 and WM_USER + 1 (0x0400 and 0x0401). A
// dialog's own WM_USER-based messages therefore start above them to stay apart.
constexpr UINT WM_USER = 0x0400;
// Reflected notifications are the original number plus WM_REFLECT_BASE (0xBC00), e.g. WM_COMMAND
// 0x0111 becomes 0xBD11 and WM_NOTIFY 0x004E becomes 0xBC4E. An application message WM_APP + n
// with n below 0x3C00 therefore stays below every reflected number.
constexpr UINT WM_APP = 0x8000;

// Private messages of the framework (the numbers MFC gives them).
constexpr UINT WM_SIZEPARENT = 0x0361;
// The framework numbers 0x0361..0x036D (0x0369 and 0x036C unused here) lie between WM_PRINTCLIENT
// and WM_USER. They therefore cannot equal a message that a program numbers from WM_USER or
// WM_APP.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
constexpr UINT WM_EXITHELPMODE = 0x0367;
constexpr UINT WM_RECALCPARENT = 0x0368;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_QUERYCENTERWND = 0x036B;
constexpr UINT WM_FLOATSTATUS = 0x036D;
// A notification reflected back to the control that sent it: the original message plus this base.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// ---------------------------------------------------------------------------------------------------------------
// Notification codes carried in WM_COMMAND's high word
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_PAINT = 1;
constexpr UINT BN_DOUBLECLICKED = 5;
// Same value as BN_DOUBLECLICKED, so a switch on the notification code may name only one of the
// two.
constexpr UINT BN_DBLCLK = BN_DOUBLECLICKED;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;

// Every edit code fits in WM_COMMAND's 16-bit high word. For example, HIWORD(wParam) == EN_CHANGE
// compares 0x0300 with 0x0300. The codes are not consecutive, so always compare against the names.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_ERRSPACE = 0x0500;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT EN_HSCROLL = 0x0601;
constexpr UINT EN_VSCROLL = 0x0602;

constexpr UINT CBN_ERRSPACE = (UINT)-1;
// Combo-box and list-box codes overlap: CBN_SELCHANGE and LBN_SELCHANGE are both 1, and CBN_DBLCLK
// and LBN_DBLCLK are both 2. A handler must know which kind of control sent the WM_COMMAND before
// it reads the code.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

constexpr UINT LBN_ERRSPACE = (UINT)-2;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;

// STN_CLICKED is 0, as BN_CLICKED is, so the same numeric code arrives from buttons and from
// notifying static controls.
constexpr UINT STN_CLICKED = 0;
constexpr UINT STN_DBLCLK = 1;
constexpr UINT STN_ENABLE = 2;
constexpr UINT STN_DISABLE = 3;

// Command routing codes (OnCmdMsg's nCode).
constexpr int CN_COMMAND = 0;
// Declared int rather than UINT so that -1 compares as -1 against a signed nCode.
constexpr int CN_UPDATE_COMMAND_UI = -1;

// ---------------------------------------------------------------------------------------------------------------
// WM_NOTIFY codes (negative numbers carried in NMHDR::code as UINT)
constexpr UINT NM_FIRST = 0u - 0u;
// Unsigned subtraction wraps around: NM_OUTOFMEMORY is 0 - 1 = 0xFFFFFFFF and NM_CLICK is 0 - 2 =
// 0xFFFFFFFE. These are the bit patterns of -1 and -2, so comparing NMHDR::code, a UINT, against
// them needs no cast.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;

// 0u - 100u is 0xFFFFFF9C, that is -100. Each list-view code steps down from it: LVN_ITEMCHANGED
// is -101 and LVN_GETDISPINFO is -150 (0xFFFFFF6A).
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 5;
constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 6;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
// The list sends this to fetch display data. The receiver fills NMLVDISPINFO::item for the fields
// set in its mask.
constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
constexpr UINT LVN_SETDISPINFO = LVN_FIRST - 51;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

// The header codes start at -300. HDN_ENDTRACK is therefore -307, and HDN_TRACK is -308.
constexpr UINT HDN_FIRST = 0u - 300u;
constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICK = HDN_FIRST - 2;
constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACK = HDN_FIRST - 7;
constexpr UINT HDN_TRACK = HDN_FIRST - 8;

// The tree codes start at -400. TVN_SELCHANGING (-401) and TVN_SELCHANGED (-402) differ by one, so
// match them exactly and not by range.
constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

constexpr UINT TTN_FIRST = 0u - 520u;
constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0;
// TTN_NEEDTEXT is the same code as TTN_GETDISPINFO (-520), so only one case label may use it.
constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// The tab codes start at -550, giving TCN_SELCHANGE -551 and TCN_SELCHANGING -552.
constexpr UINT TCN_FIRST = 0u - 550u;
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// 0u - 721u is -721, so UDN_DELTAPOS is -722.
constexpr UINT UDN_FIRST = 0u - 721u;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// ---------------------------------------------------------------------------------------------------------------
// Messages of the standard controls that the dialog machinery and DDX use; the common controls' own messages
// (LVM_, TCM_, PBM_, TBM_, UDM_, TTM_, HDM_, TVM_) are declared with their classes.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;
// BM_GETCHECK returns one of the first three values. BST_PUSHED and BST_FOCUS are separate bits
// that BM_GETSTATE can add, so test them with &. For example, a state of 0x9 means checked (1)
// plus focus (8).
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;

// EM_GETSEL packs the selection's start into the low word of its result and the end into the high
// word.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// An alias of EM_LIMITTEXT, so both names send 0x00C5.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr int CB_OKAY = 0;
// Results of these messages arrive as LRESULT and compare as int. For example, CB_GETCURSEL gives
// CB_ERR (-1) when nothing is selected, and CB_ERRSPACE (-2) marks an out-of-memory insert.
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr int LB_OKAY = 0;
// List boxes use the same -1 and -2 results as combo boxes, so code shared by both control kinds
// can test either name.
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

// These scroll-bar control messages fall in 0x00E0..0x00EA, between the edit-control messages
// (0x00B0..0x00D5) and the button messages (0x00F0..).
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
// DM_SETDEFID takes the new default button's id in wParam.
constexpr UINT DM_SETDEFID = WM_USER + 1;
// DM_GETDEFID returns this value in the high word of its result, with the default button's id in
// the low word. Any other high word means the dialog has no default id.
constexpr WORD DC_HASDEFID = 0x534B;

// ---------------------------------------------------------------------------------------------------------------
// Parameters of particular messages
// WM_SIZE
constexpr UINT SIZE_RESTORED = 0;
// These are WM_SIZE wParam values. lParam carries the new client width in its low word and the
// height in its high word.
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;
// WM_ACTIVATE
constexpr UINT WA_INACTIVE = 0;
// WA_CLICKACTIVE (2) differs from WA_ACTIVE (1) only in that the activation came from a mouse
// click. A test for activation therefore checks != WA_INACTIVE.
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;
// WM_MOUSEACTIVATE results
constexpr int MA_ACTIVATE = 1;
// The two ANDEAT results also discard the click that caused the activation, so the window does not
// receive it as a button message.
constexpr int MA_ACTIVATEANDEAT = 2;
constexpr int MA_NOACTIVATE = 3;
constexpr int MA_NOACTIVATEANDEAT = 4;
// WM_SYSCOMMAND
constexpr UINT SC_SIZE = 0xF000;
// Win32 uses the low four bits of WM_SYSCOMMAND's wParam internally, so a handler compares (wParam
// & 0xFFF0) against these values.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_KEYMENU = 0xF100;
constexpr UINT SC_RESTORE = 0xF120;
// WM_HSCROLL/WM_VSCROLL codes and scroll-bar identifiers
constexpr UINT SB_LINEUP = 0;
// The vertical and horizontal names share values (SB_LINEUP and SB_LINELEFT are both 0), so one
// handler can serve WM_HSCROLL and WM_VSCROLL.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// These name a scroll bar and not a scroll action. SB_CTL addresses a scroll-bar control itself,
// not a window's built-in bar.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
// SCROLLINFO masks
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// SIF_ALL is 0x1 | 0x2 | 0x4 | 0x10 = 0x17. It leaves out SIF_DISABLENOSCROLL (0x8), which must be
// added separately.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// WM_MOUSEWHEEL
constexpr int WHEEL_DELTA = 120;
// The high word is cast to short so that a backward roll gives a negative delta. For example,
// wParam 0xFF880008 yields HIWORD 0xFF88, which is -120, one WHEEL_DELTA notch backward.
inline short GET_WHEEL_DELTA_WPARAM(WPARAM w) {
    return (short)HIWORD(w);
}
// For the same wParam 0xFF880008 this returns 0x0008, which is MK_CONTROL.
inline WORD GET_KEYSTATE_WPARAM(WPARAM w) {
    return LOWORD(w);
}
// WM_SETTEXT/WM_GETTEXT are plain; WM_NEXTDLGCTL wParam is a window when lParam's low word is TRUE.

// Mouse key-state flags in wParam.
constexpr UINT MK_LBUTTON = 0x0001;
// These are single bits, so several can be set at once. For example, wParam 0x0005 means
// MK_LBUTTON with MK_SHIFT.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// WM_NCHITTEST results
constexpr int HTERROR = -2;
// The hit-test results are int because HTERROR and HTTRANSPARENT are negative.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTBOTTOM = 15;
constexpr int HTBORDER = 18;
constexpr int HTCLOSE = 20;

// WM_GETDLGCODE results
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// This shares bit 0x0004 with DLGC_WANTALLKEYS, so a test for either name also matches the other.
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR kinds (MFC's OnCtlColor nCtlColor)
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// Owner draw
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// The ODA_ bits fill DRAWITEMSTRUCT::itemAction and the ODS_ bits fill itemState, while ODT_ above
// fills CtlType.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;

// ---------------------------------------------------------------------------------------------------------------
// Showing, placing and relating windows
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// SW_NORMAL is the same value as SW_SHOWNORMAL, and SW_MAXIMIZE the same as SW_SHOWMAXIMIZED, so a
// switch may name only one of each pair.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// The SWP_ values are bits to combine with |. For example, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER
// = 0x7 leaves only the show, activate and frame effects of a SetWindowPos call.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// These are sentinel handles to compare against, not windows to dereference. HWND_TOP and
// HWND_DESKTOP are both null, and HWND_TOPMOST is a pointer with all bits set.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)

// GetWindow relations
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// GetWindowLong indices
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
// GWL_ID (-12) is listed last but numerically lies between GWL_HWNDPARENT (-8) and GWL_STYLE
// (-16).
constexpr int GWL_ID = -12;

// Invalidation and redraw
constexpr UINT RDW_INVALIDATE = 0x0001;
// The RDW_ flags come in opposing pairs: INVALIDATE/VALIDATE, INTERNALPAINT/NOINTERNALPAINT,
// ERASE/NOERASE, NOCHILDREN/ALLCHILDREN and FRAME/NOFRAME. A call normally sets one side of each
// pair.
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// Window class styles
constexpr UINT CS_VREDRAW = 0x0001;
// CS_HREDRAW | CS_VREDRAW (0x3) makes a change in width or height invalidate the whole client
// area.
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Frame window style of MFC: the title carries the active document's name.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// These frame bits share the DWORD style value with window styles, so they must not coincide with
// the window-style bits a frame also uses.
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// CW_USEDEFAULT for CreateWindow positions.
constexpr int CW_USEDEFAULT = (int)0x80000000;

// PeekMessage flags
constexpr UINT PM_NOREMOVE = 0x0000;
// PM_NOREMOVE is 0, so only the PM_REMOVE bit decides whether PeekMessage takes the message.
// PM_NOYIELD can be combined with either.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// ---------------------------------------------------------------------------------------------------------------
// Virtual keys
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// VK_MENU is the Alt key. VK_LMENU and VK_RMENU below tell the left Alt key from the right one.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_PRINT = 0x2A;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
// The numpad digits are consecutive, so VK_NUMPAD0 + n is the key for digit n. For example, 0x60 +
// 7 = 0x67 = VK_NUMPAD7.
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD1 = 0x61;
constexpr UINT VK_NUMPAD2 = 0x62;
constexpr UINT VK_NUMPAD3 = 0x63;
constexpr UINT VK_NUMPAD4 = 0x64;
constexpr UINT VK_NUMPAD5 = 0x65;
constexpr UINT VK_NUMPAD6 = 0x66;
constexpr UINT VK_NUMPAD7 = 0x67;
constexpr UINT VK_NUMPAD8 = 0x68;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
// The function keys are consecutive, so VK_F1 + (n - 1) is key Fn. For example, 0x70 + 4 = 0x74 =
// VK_F5.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
// The sided variants name the left and right modifier separately, while VK_SHIFT, VK_CONTROL and
// VK_MENU above name either side.
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_1 = 0xBA;      // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;   // =+
constexpr UINT VK_OEM_COMMA = 0xBC;  // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;  // -_
constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
constexpr UINT VK_OEM_2 = 0xBF;      // /?
constexpr UINT VK_OEM_3 = 0xC0;      // `~
constexpr UINT VK_OEM_4 = 0xDB;      // [{
constexpr UINT VK_OEM_5 = 0xDC;      // \|
constexpr UINT VK_OEM_6 = 0xDD;      // ]}
constexpr UINT VK_OEM_7 = 0xDE;      // '"

// keybd_event flags
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
// KEYEVENTF_KEYUP marks a release; without it keybd_event reports a press.
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

// Key-message flags (the high word of lParam; MFC's nFlags)
constexpr UINT KF_EXTENDED = 0x0100;
// These are the high word of a key message's lParam, so each is a bit of lParam 16 places higher.
// KF_UP 0x8000 is lParam bit 31, KF_REPEAT bit 30, KF_ALTDOWN bit 29 and KF_EXTENDED bit 24. Test
// them as HIWORD(lParam) & KF_UP.
constexpr UINT KF_ALTDOWN = 0x2000;
constexpr UINT KF_REPEAT = 0x4000;
constexpr UINT KF_UP = 0x8000;

// TrackMouseEvent
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
// TME_CANCEL is the top bit and is combined with the flag being cancelled, e.g. TME_CANCEL |
// TME_LEAVE.
constexpr DWORD TME_CANCEL = 0x80000000;
// HOVER_DEFAULT, with all bits set, goes in dwHoverTime to ask for the system's hover time instead
// of a count.
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// ---------------------------------------------------------------------------------------------------------------
// Message boxes and dialog results
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// A MessageBox type combines one value from each masked group. For example, MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 = 0x124. Masking with MB_TYPEMASK gives 4 (MB_YESNO), with
// MB_ICONMASK 0x20, and with MB_DEFMASK 0x100.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// MB_APPLMODAL is 0, so a type word with no modality bit is application-modal.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The IDOK..IDHELP values are the button results of a message box or dialog. They are also the
// command ids of the matching buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
// IDC_STATIC is -1, the id given to controls that are never addressed by id. Many controls can
// share it, so a lookup by this id cannot tell them apart.
constexpr int IDC_STATIC = -1;

// ---------------------------------------------------------------------------------------------------------------
// System metrics
constexpr int SM_CXSCREEN = 0;
// The SM_CX and SM_CY metrics come in width/height pairs, mostly with adjacent numbers. Some pairs
// sit elsewhere, such as SM_CYVSCROLL (20) and SM_CXHSCROLL (21).
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
// These are aliases: the fixed and sizing frames reuse the dialog-frame and frame metric numbers.
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
// SM_CMOUSEBUTTONS (43) is listed out of numeric order. It sits below SM_CXEDGE (45), not after
// SM_CYMAXIMIZED (62).
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;

// Standard cursors and icons (ids outside any program's resource ids).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
// IDI_APPLICATION carries the same number (32512) as IDC_ARROW. Whether the number means the arrow
// cursor or the application icon depends on whether a cursor or an icon is being loaded.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// The IDI_ERROR, IDI_WARNING and IDI_INFORMATION names are aliases, so each pair loads the same
// icon.
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// ---------------------------------------------------------------------------------------------------------------
// Structures of window messages
struct CREATESTRUCT {
    // This carries the last argument of the window-creation call, so WM_NCCREATE and WM_CREATE
    // handlers can read creation data passed by the creator.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // The Win32 layout puts cy before cx and y before x. Keep this field order when editing the
    // struct.
    int cy;
    int cx;
    int y;
    int x;
    // This holds the window style as a LONG, with the extended style separate in dwExStyle.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// A pointer to this arrives in lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. A CHANGING
// handler may edit x, y, cx and cy, or add SWP_ bits to flags to hold parts of the change back.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;
typedef WINDOWPOS* PWINDOWPOS;

struct MINMAXINFO {
    // ptReserved is unused; a WM_GETMINMAXINFO handler adjusts the other four points.
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;

struct NCCALCSIZE_PARAMS {
    // WM_NCCALCSIZE passes these three rectangles. On return, rgrc[0] holds the new client
    // rectangle.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};
typedef NCCALCSIZE_PARAMS* LPNCCALCSIZE_PARAMS;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // For list and combo boxes this is the item's index. An empty list box can send -1 as UINT to
    // draw only the focus.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    // A WM_MEASUREITEM handler writes itemWidth and itemHeight; the control reads them after the
    // send returns.
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    // This hands back the per-item value stored with the item, so the owner can free whatever the
    // value refers to.
    ULONG_PTR itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;

struct SCROLLINFO {
    // As with TRACKMOUSEEVENT and WINDOWPLACEMENT, the caller sets the size field to sizeof of the
    // struct. fMask says which of the following fields are read or written.
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    // nTrackPos holds the thumb's position during a drag (SIF_TRACKPOS), while nPos keeps the last
    // committed position.
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

struct WINDOWPLACEMENT {
    UINT length;
    // The showCmd field below holds an SW_ value. The rcNormalPosition rectangle is kept even
    // while the window is minimized or maximized.
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
typedef WINDOWPLACEMENT* LPWINDOWPLACEMENT;

// ---------------------------------------------------------------------------------------------------------------
// List view items and notifications (the structures the lists' notifications carry)
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
// A receiver of LVN_GETDISPINFO sets this in item.mask to ask the list to store the supplied data,
// so that it does not ask again for the same item.
constexpr UINT LVIF_DI_SETITEM = 0x1000;

struct LVITEM {
    // The LVIF_ bits in mask say which of the following fields are valid. For example, LVIF_TEXT |
    // LVIF_PARAM (0x5) leaves state and iImage unread.
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Only the state bits also set in stateMask are read or changed. For example, state 0x2 with
    // stateMask 0x3 selects the item and clears its focus.
    UINT stateMask;
    LPSTR pszText;
    // cchTextMax is the buffer size that pszText points to when text is fetched. It is not used
    // when text is set.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
typedef LVITEM* LPLVITEM;

struct NMLISTVIEW {
    // hdr is the first member, so the NMHDR pointer in a WM_NOTIFY lParam is also the address of
    // the whole struct and can be cast to it. The same holds for every notification struct below.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    // uChanged holds LVIF_ bits naming what changed. For example, LVIF_STATE means uNewState and
    // uOldState hold the before and after LVIS_ bits.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

// The fields up to lParam repeat NMLISTVIEW in the same order, so an NMITEMACTIVATE can also be
// read through an NMLISTVIEW pointer. uKeyFlags is the only addition.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
typedef NMLVDISPINFO LV_DISPINFO;
typedef NMLVDISPINFO* LPNMLVDISPINFO;

struct NMLVKEYDOWN {
    NMHDR hdr;
    // wVKey holds a VK_ code from the virtual-key list above.
    WORD wVKey;
    UINT flags;
};
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;

// Custom draw
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
// The CDDS_ITEM and CDDS_SUBITEM bits are combined with a stage. For example, CDDS_ITEMPREPAINT is
// 0x00010001, and a sub-item prepaint arrives as CDDS_SUBITEM | CDDS_ITEMPREPAINT = 0x00030001.
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
// These values are returned from the NM_CUSTOMDRAW handler for the current stage. For example,
// answering the prepaint stage with CDRF_NOTIFYITEMDRAW asks for per-item notifications.
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
// This shares bit 0x20 with CDRF_NOTIFYITEMDRAW. Its meaning depends on the stage it answers: the
// control-level prepaint or an item prepaint.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    // dwItemSpec identifies the item being drawn. For a list view it is the item index.
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    // A handler may set clrText and clrTextBk during an item prepaint to recolor that item.
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;

// ---------------------------------------------------------------------------------------------------------------
// Window procedures and class registration (Win32 shapes; see Wnd.h for how the layer uses them)
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// TIMERPROC is the shape of SetTimer's lpTimerFunc. It is called with the window, WM_TIMER, the
// timer id and a DWORD time.
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
