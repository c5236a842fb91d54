// The line frames of both image generations, written and read by one walk. A frame carries four grid lines:
// after the frame number, per contact column the four cells' characters and one link digit, then the four
// coils. The two generations differ only in how many characters a cell takes in the frame (the newer frame
// the letter and both number digits, the older one the letter and the number's low digit) and in how many
// contact columns and frames a grid has; every position follows from that. Internal to the image library.
#pragma once

#include "lad/link/image/LadImage.h"

#include <string_view>
#include <vector>

namespace lad::image {

struct LineFrameShape {
    int nColumns; // contact columns: 3, or 5 on six-cell lines
    int nChars;   // characters of a contact cell in the frame: 3, or 2 in the older frame
    int nFrames;  // frames of the grid

    int ColumnPos(int c) const { return 9 + (4 * nChars + 1) * c; }
    int CellPos(int c, int row) const { return ColumnPos(c) + nChars * row; }
    int LinkPos(int c) const { return ColumnPos(c) + 4 * nChars; }
    int CoilPos(int row) const { return ColumnPos(nColumns) + (nChars + 1) * row; }
    // A cell of the plane the frame is read into: nChars characters and its connector byte.
    int PlaneCellBytes() const { return nChars + 1; }
    int PlaneLineBytes() const { return (nColumns + 1) * PlaneCellBytes(); }
};

// How a Write's frame takes a cell of the current layout (four bytes: a contact's letter and two digits and
// its connector; a coil's function byte, letter and two digits).
struct LineFrameWriting {
    LineFrameShape shape;
    int nLineBytes; // of the program's plane
    int nLength;
    const char* letters;
    int nCommand;
    const int* contactBytes; // shape.nChars cell bytes a contact sends
    const int* coilBytes;    // shape.nChars bytes after the function code a coil sends
    // The function code of a coil cell; current: the frame's character at the code's place.
    char (*coilCode)(const char* cell, char current);
};

// Every frame of four grid lines that is not blank, in order.
std::vector<ImageFrame> WriteLineFrames(const CLadProgram& program, const ImageTarget& target,
                                        const LineFrameWriting& writing);

// One link digit: the link byte of each of the four lines at pos + k * line length, the connector bytes at
// pos + nConnector + k * line length (the newer cell keeps its connector after the link byte, the older cell
// in the link byte's own place).
void DecodeLinkDigitAt(char digit, int pos, int nLineBytes, int nConnector, char* pCells, char* pLinks);

// One line frame's reply (frame k from 1) into two planes of the shape's layout: each cell's characters, its
// connector '-' where all of them are filled, the link digits, the coils (a function code outside the table
// is copied, or with bKeepUnknownCoil leaves the byte as it was).
void ReadLineFrame(std::string_view reply, int nFrame, const LineFrameShape& shape, bool bKeepUnknownCoil,
                   char* pCells, char* pLinks);

} // namespace lad::image
