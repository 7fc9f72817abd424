#pragma once
// The bits behind the plot pictures. A picture at 800 % is about 4000 × 4000 pixels (64 MB)
// and every redraw empties its picture and makes a new one of the same size; fresh memory of
// that size costs the system a page fault every few kilobytes, more than the lighter plots
// take to draw. The last pictures emptied are kept, and the next picture of their size takes
// their bits, made white again.
#include <QImage>

namespace picture_memory {

// Pictures kept at most: a redraw with a colour bar empties two pictures of different
// heights, and the next redraw of the window asks for both again.
constexpr int kKeptPictures = 2;

// A width × height Format_RGB32 image, every pixel white (0xFFFFFFFF): the bits of a kept
// picture of that size when one is there and nothing else shares them, else new bits. A null
// image when the bits cannot be allocated or the size is not positive.
QImage NewWhiteImage(int width, int height);

// Keeps the picture's bits for a later NewWhiteImage (the oldest kept picture is dropped when
// there are kKeptPictures already) and leaves `picture` null.
void GiveBack(QImage &picture);

}  // namespace picture_memory
