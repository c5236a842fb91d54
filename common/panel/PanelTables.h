// The geometry of the relay's front panel as plain numbers: picture sizes, the LCD corner, the eight key
// regions and the corners of their pressed-key pictures, for the four layouts (Key Pad or live, with or without
// the add-on of model bit 0x02). Positions are relative to the picture's origin. Standard C++ only, so the
// build tool that draws the panel pictures reads the same numbers as the painter and the hit test.
#pragma once

namespace panel {

struct PanelPoint {
    int x, y;
};

// Layout index: 0 Key Pad, 1 live, 2 Key Pad with bit 0x02, 3 live with bit 0x02.
inline constexpr int kPanelLayouts = 4;
inline constexpr int LayoutIndex(bool bLive, bool bAddOn) { return (bAddOn ? 2 : 0) + (bLive ? 1 : 0); }

// Key numbers and the slot order of the regions: keys 0-3, then Left, Right, Down, Up.
enum PanelKey { kKeyDel = 0, kKeySelect = 1, kKeyBack = 2, kKeyOk = 3, kKeyUp = 4, kKeyDown = 5, kKeyLeft = 6,
                kKeyRight = 7 };
inline constexpr int kPanelKeys = 8;

// Picture size: [live][large (bit 0x10)].
inline constexpr int kPictureWidth[2][2] = {{263, 449}, {398, 590}};
inline constexpr int kPictureHeight[2][2] = {{377, 377}, {377, 400}};

// The first LCD cell's corner per layout; cells are 8 apart across, 21 down, 10 x 21 each.
inline constexpr PanelPoint kLcdCorner[kPanelLayouts] = {{17, 147}, {17, 156}, {-119, 129}, {-119, 139}};
inline constexpr int kLcdCellPitchX = 8, kLcdCellPitchY = 21, kLcdCellWidth = 10, kLcdCellHeight = 21;
inline constexpr int kLcdCellRows = 7;

// Key regions by key number (0-3, Up, Down, Left, Right); triangles repeat their last point.
struct KeyPolygon {
    int nPoints;
    PanelPoint pt[4];
};
inline constexpr KeyPolygon kKeyRegions[kPanelLayouts][kPanelKeys] = {
    // Key Pad, bit 0x02 clear
    {{3, {{155, 134}, {183, 134}, {155, 162}, {155, 162}}},
     {3, {{215, 134}, {243, 134}, {243, 162}, {243, 162}}},
     {3, {{155, 198}, {155, 225}, {185, 225}, {185, 225}}},
     {3, {{215, 225}, {245, 225}, {245, 196}, {245, 196}}},
     {4, {{200, 139}, {181, 158}, {200, 169}, {218, 158}}},
     {4, {{200, 192}, {181, 204}, {200, 222}, {219, 204}}},
     {4, {{176, 161}, {158, 180}, {176, 200}, {188, 180}}},
     {4, {{224, 162}, {211, 180}, {224, 199}, {241, 189}}}},
    // live, bit 0x02 clear
    {{3, {{155, 143}, {155, 170}, {186, 143}, {186, 143}}},
     {3, {{214, 143}, {245, 143}, {245, 170}, {245, 170}}},
     {3, {{155, 206}, {155, 234}, {186, 234}, {186, 234}}},
     {3, {{215, 234}, {245, 206}, {245, 234}, {245, 234}}},
     {4, {{201, 140}, {188, 166}, {201, 174}, {215, 166}}},
     {4, {{202, 203}, {188, 210}, {202, 235}, {215, 210}}},
     {4, {{178, 174}, {155, 188}, {178, 203}, {186, 188}}},
     {4, {{225, 174}, {217, 188}, {225, 203}, {248, 188}}}},
    // Key Pad, bit 0x02 set
    {{3, {{17, 115}, {47, 115}, {17, 143}, {17, 143}}},
     {3, {{77, 115}, {107, 115}, {107, 142}, {107, 142}}},
     {3, {{18, 180}, {18, 208}, {48, 208}, {48, 208}}},
     {3, {{77, 208}, {106, 180}, {106, 208}, {106, 208}}},
     {4, {{62, 120}, {43, 138}, {62, 151}, {80, 138}}},
     {4, {{62, 173}, {43, 185}, {62, 203}, {82, 186}}},
     {4, {{37, 142}, {20, 162}, {38, 180}, {50, 161}}},
     {4, {{86, 142}, {73, 162}, {86, 180}, {103, 162}}}},
    // live, bit 0x02 set
    {{3, {{18, 124}, {18, 152}, {47, 124}, {47, 124}}},
     {3, {{76, 124}, {106, 124}, {106, 151}, {106, 151}}},
     {3, {{18, 189}, {18, 217}, {47, 217}, {47, 217}}},
     {3, {{106, 188}, {77, 217}, {106, 217}, {106, 217}}},
     {4, {{62, 129}, {43, 146}, {62, 159}, {79, 146}}},
     {4, {{61, 182}, {43, 195}, {62, 211}, {80, 195}}},
     {4, {{38, 151}, {20, 171}, {38, 190}, {51, 171}}},
     {4, {{86, 151}, {74, 170}, {86, 189}, {103, 170}}}},
};

// Corners of the pressed-key pictures by key number 0-7.
inline constexpr PanelPoint kKeyBitmapCorner[kPanelLayouts][kPanelKeys] = {
    {{154, 132}, {214, 132}, {154, 197}, {214, 197}, {179, 137}, {179, 189}, {157, 159}, {209, 159}},
    {{154, 141}, {214, 141}, {154, 206}, {214, 206}, {179, 146}, {179, 198}, {157, 168}, {209, 168}},
    {{18, 114}, {78, 114}, {18, 179}, {78, 179}, {43, 119}, {43, 171}, {21, 141}, {73, 141}},
    {{18, 123}, {78, 123}, {18, 188}, {78, 188}, {43, 128}, {43, 180}, {21, 150}, {73, 150}},
};

// Pressed-key pictures by key number and their sizes.
inline constexpr unsigned kKeyBitmapId[kPanelKeys] = {689, 705, 707, 709, 719, 713, 715, 717};
inline constexpr PanelPoint kKeyBitmapSize[kPanelKeys] = {{32, 30}, {32, 30}, {32, 31}, {32, 31},
                                                          {42, 34}, {42, 34}, {42, 34}, {42, 34}};

// Relay picture ids by model code: {code, Key Pad picture, live picture}.
struct ModelPicture {
    int nCode;
    unsigned nKeyPad, nLive;
};
inline constexpr ModelPicture kModelPictures[] = {
    {0, 645, 646},   {2, 647, 648},   {3, 892, 904},   {4, 720, 721},   {6, 724, 725},   {7, 893, 905},
    {8, 722, 723},   {10, 726, 727},  {11, 891, 903},  {16, 728, 729},  {18, 739, 740},  {19, 898, 910},
    {20, 649, 650},  {22, 651, 652},  {23, 899, 911},  {24, 730, 731},  {26, 736, 737},  {27, 897, 909},
    {48, 732, 733},  {52, 734, 735},  {64, 847, 848},  {66, 852, 851},  {67, 850, 849},  {72, 959, 960},
    {74, 957, 958},  {80, 842, 843},  {82, 856, 855},  {83, 854, 853},  {88, 961, 962},  {90, 963, 964},
    {112, 967, 968},
};
// The picture of a model code in a mode, 0 for a code without one.
constexpr unsigned ModelPictureId(int nCode, bool bLive) {
    for (const ModelPicture& p : kModelPictures)
        if (p.nCode == nCode)
            return bLive ? p.nLive : p.nKeyPad;
    return 0;
}

// Pieces of the picture.
inline constexpr unsigned kAddOnPicture = 653; // 258 x 155, at (-136, 86) Key Pad or (-136, 95) live
inline constexpr unsigned kLampOn = 682, kLampOff = 681; // 15 x 15
inline constexpr unsigned kInputOn = 678, kInputOff = 677;   // 16 x 31
inline constexpr unsigned kOutputOn = 680, kOutputOff = 679; // 19 x 19
inline constexpr unsigned kExpansionStrip[3] = {683, 684, 685};
inline constexpr unsigned kExpansionModule[3] = {686, 687, 688};
inline constexpr unsigned kAnalogCtlPressed[3] = {656, 660, 658}; // step, minus, plus; 23 x 15

// ---- QuarnLAD's panel: the same picture sizes, key regions and pressed-key corners; its own LCD corner,
// picture ids, pressed-key pictures and the points the numeric keypad presses.

// The first LCD cell's corner per layout (one pixel right of QuarnFBD's).
inline constexpr PanelPoint kLadLcdCorner[kPanelLayouts] = {{18, 147}, {18, 156}, {-118, 129}, {-118, 139}};
// Pressed-key pictures by key number 0-7 (Delete, Select, Back, OK, Up, Down, Left, Right).
inline constexpr unsigned kLadKeyBitmapId[kPanelKeys] = {921, 924, 926, 928, 936, 930, 932, 934};
// The point on each key the numeric-keypad keys press, in the slot order Delete, Select, Back, OK, Left, Right,
// Down, Up.
inline constexpr PanelPoint kLadKeyTargets[kPanelLayouts][kPanelKeys] = {
    {{170, 143}, {230, 149}, {170, 213}, {230, 211}, {176, 180}, {224, 180}, {200, 204}, {196, 158}},
    {{170, 150}, {230, 152}, {170, 221}, {230, 221}, {178, 188}, {225, 188}, {202, 210}, {201, 166}},
    {{32, 126}, {92, 126}, {33, 195}, {92, 195}, {38, 162}, {86, 162}, {62, 186}, {62, 138}},
    {{33, 134}, {91, 134}, {30, 203}, {92, 203}, {38, 171}, {86, 170}, {62, 195}, {62, 146}},
};
// Relay pictures by model code: {code, idle picture, running picture}.
inline constexpr ModelPicture kLadModelPictures[] = {
    {0, 139, 841},   {2, 842, 843},   {3, 844, 845},   {4, 846, 847},   {6, 848, 849},   {7, 850, 851},
    {8, 853, 852},   {10, 854, 855},  {11, 856, 857},  {16, 858, 859},  {18, 860, 861},  {19, 862, 863},
    {20, 864, 865},  {22, 866, 867},  {23, 868, 869},  {24, 870, 871},  {26, 872, 873},  {27, 874, 875},
    {48, 876, 877},  {52, 878, 879},  {64, 880, 881},  {66, 882, 883},  {67, 884, 885},  {72, 892, 893},
    {74, 894, 895},  {80, 886, 887},  {82, 888, 889},  {83, 890, 891},  {88, 896, 897},  {90, 898, 899},
    {112, 900, 901},
};
constexpr unsigned LadModelPictureId(int nCode, bool bLive) {
    for (const ModelPicture& p : kLadModelPictures)
        if (p.nCode == nCode)
            return bLive ? p.nLive : p.nKeyPad;
    return 0;
}
inline constexpr unsigned kLadAddOnPicture = 902;                 // 258 x 155, at (-136, 86) idle, (-136, 95) live
inline constexpr unsigned kLadLampOn = 914, kLadLampOff = 913;    // 15 x 15, at (177, 152) idle, (177, 161) live
inline constexpr unsigned kLadKeyMarkers[3] = {903, 908, 906};    // 23 x 15

} // namespace panel
