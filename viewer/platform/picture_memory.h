#pragma once
// The memory behind the plot pictures. A picture at 800 % is about 4000 × 4000 pixels (64 MB)
// and every redraw makes a new one, often two (a taller one for a colour bar or a scale); the
// system would hand out fresh pages for each of them on every redraw and a steep line would
// touch a new 4 KB page with every pixel. Here the bits of a large picture are aligned to
// 2 MB and marked for huge pages, and the bits of a picture that is gone are kept for the
// next picture that fits, whatever its window.
#include <QImage>
#include <cstddef>
#include <functional>

namespace picture_memory {

// Buffers kept for reuse once their pictures are gone: a redraw with a colour bar or a scale
// needs two pictures of different heights, and the next redraw of the same window reuses
// both. A window redrawn again and again with one picture uses the two in turn instead: the
// one its last picture gave back is made white in the background while the other, made white
// during the redraw before, carries the new picture (see NewWhiteImage). Twice the memory of
// a picture (about 150 MB at 800 %) buys a redraw without the fill of 64 MB, the largest part
// of the lighter plots at 800 %. More would only hold memory that no redraw asks for.
constexpr int kKeptBuffers = 2;
// Bytes kept at most, so that a huge picture (an aspect ratio typed at 800 %) is given back
// to the system at once instead of staying behind.
constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
// Pictures from this size on get 2 MB-aligned bits marked for huge pages.
constexpr std::size_t kHugePageThreshold = std::size_t{4} << 20;
// Kept buffers from this size on are made white in the background once their picture is
// gone. A smaller one is filled when it is taken, at a cost a redraw does not notice, and
// stays in the cache for the drawing that follows.
constexpr std::size_t kBackgroundWhiteBytes = std::size_t{4} << 20;

// A width × height Format_RGB32 image over pooled bits; the pixels are left as they are (fill
// them). A null image when the bits cannot be allocated or the size is not positive. Copies
// share the bits as any QImage does; the bits go back to the pool when the last one is gone.
// With roomHeight, the bits have room for roomHeight rows (see Regrow), where they can be had.
QImage NewImage(int width, int height, int roomHeight = 0);

// A width × height Format_RGB32 image over pooled bits, every pixel white (0xFFFFFFFF), as
// NewImage followed by Fill(image, white) gives. Bits made white in the background since
// their last picture was gone are taken as they are; bits still being made white are
// finished first, the calling thread and the helpers taking the part not yet done; other
// bits are filled now. The rows of the room beyond the picture are white as well when the
// bits were made white in the background (see RegrowWhite).
QImage NewWhiteImage(int width, int height, int roomHeight = 0);

// The image given height rows over its own bits, when they come from here, are not shared
// with a copy and have the room: the rows it had keep their pixels, the rows added are left
// as they are (fill them), and image becomes null. Otherwise a null image, and image stays.
QImage Regrow(QImage &image, int height);

// Regrow, and the rows added made white (0xFFFFFFFF): filled, unless the bits beyond the
// image are known to be white still (NewWhiteImage over bits made white in the background,
// whose rows beyond the picture nothing has written since).
QImage RegrowWhite(QImage &image, int height);

// Sets every pixel of the image to colour (a 32-bit pixel value), as QImage::fill does, with
// stores that bypass the cache for a picture much larger than it: the drawing that follows
// touches only a small part of it.
void Fill(QImage &image, QRgb colour);
// Sets the pixels left..right-1 × top..bottom-1 (clipped to the image) of a 32-bit image to
// value as it is, the same way.
void FillRect(QImage &image, int left, int top, int right, int bottom, quint32 value);

// Runs work(first, last) over rows first..last-1 for every band of about rows / bands rows,
// on the calling thread and on up to three helper threads at once, and returns when every
// band is done. Bands are handed out as threads come free, so the caller never waits for a
// helper that has not started. Work on different bands must touch different memory.
void ShareRows(int rows, int bands, const std::function<void(int first, int last)> &work);

// The buffers kept now and their bytes, and how many of them are white or being made white
// in the background (for tests and diagnostics).
struct PoolState {
  int buffers = 0;
  std::size_t bytes = 0;
  int white = 0;
  int whitening = 0;
};
PoolState State();
// Waits until no kept buffer is being made white in the background (for tests).
void WaitForBackground();
// Frees every kept buffer; a fill running in the background on one is stopped first.
void Release();

}  // namespace picture_memory
