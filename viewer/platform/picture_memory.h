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
// both. More would only hold memory that no redraw asks for.
constexpr int kKeptBuffers = 2;
// Bytes kept at most, so that a huge picture (an aspect ratio typed at 800 %) is given back
// to the system at once instead of staying behind.
constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
// Pictures from this size on get 2 MB-aligned bits marked for huge pages.
constexpr std::size_t kHugePageThreshold = std::size_t{4} << 20;

// A width × height Format_RGB32 image over pooled bits; the pixels are left as they are (fill
// them). A null image when the bits cannot be allocated or the size is not positive. Copies
// share the bits as any QImage does; the bits go back to the pool when the last one is gone.
// With roomHeight, the bits have room for roomHeight rows (see Regrow), where they can be had.
QImage NewImage(int width, int height, int roomHeight = 0);

// The image given height rows over its own bits, when they come from here, are not shared
// with a copy and have the room: the rows it had keep their pixels, the rows added are left
// as they are (fill them), and image becomes null. Otherwise a null image, and image stays.
QImage Regrow(QImage &image, int height);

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

// The buffers kept now and their bytes (for tests and diagnostics).
struct PoolState {
  int buffers = 0;
  std::size_t bytes = 0;
};
PoolState State();
// Frees every kept buffer.
void Release();

}  // namespace picture_memory
