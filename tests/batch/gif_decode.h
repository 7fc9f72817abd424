/*
 * Loads a whole GIF into memory with giflib and turns each saved image into a separate picture, so
 * that a test can compare pixels, delays and palette sizes by frame index. The three lists grow
 * together, one entry per image. A failure to open or parse returns early with only the error text
 * set, so callers check that first.
 */
#pragma once
// Reads an animated GIF back with giflib, frame by frame, for the tests of the animation.
#include <gif_lib.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QtTest>

namespace gifdecode {

struct Animation {
  QSize screen;
  QList<QImage> frames;  // each as a whole RGB32 picture
  QList<int> delays;     // hundredths of a second
  QList<int> paletteSizes;
  bool loopsForEver = false;
  QString error;  // empty when the file was read whole
};

inline bool isLoopBlock(const ExtensionBlock *blocks, int count) {
  // The loop count sits in the block after the name, so the scan stops one short of the end; a
  // count of 0 or 1 finds nothing. Bytes 1, 0, 0 mean a repeat count of zero, which is endless.
  for (int k = 0; k + 1 < count; ++k)
    if (blocks[k].Function == APPLICATION_EXT_FUNC_CODE && blocks[k].ByteCount == 11 &&
        std::memcmp(blocks[k].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[k + 1].ByteCount == 3 &&
        blocks[k + 1].Bytes[0] == 1 && blocks[k + 1].Bytes[1] == 0 && blocks[k + 1].Bytes[2] == 0)
      return true;
  return false;
}

inline Animation read(const QString &path) {
  Animation result;
  int code = 0;
  GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
  if (!gif) {
    result.error = QString::fromLatin1(GifErrorString(code));
    return result;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    // The error code is read before the close, which frees the structure holding it.
    result.error = QString::fromLatin1(GifErrorString(gif->Error));
    DGifCloseFile(gif, &code);
    return result;
  }
  result.screen = QSize(gif->SWidth, gif->SHeight);
  result.loopsForEver = isLoopBlock(gif->ExtensionBlocks, gif->ExtensionBlockCount);
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage &image = gif->SavedImages[n];
    // giflib attaches extensions to the image that follows them, and only trailing ones to the
    // file, so both places are searched.
    result.loopsForEver =
        result.loopsForEver || isLoopBlock(image.ExtensionBlocks, image.ExtensionBlockCount);
    const ColorMapObject *map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    QImage frame(result.screen, QImage::Format_RGB32);
    // Each frame starts from black, not from the frame before it; transparency and disposal are
    // not applied.
    frame.fill(Qt::black);
    const GifImageDesc &desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y)
      for (int x = 0; x < desc.Width; ++x) {
        const GifByteType index = image.RasterBits[y * desc.Width + x];
        const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{};
        frame.setPixel(desc.Left + x, desc.Top + y, qRgb(c.Red, c.Green, c.Blue));
      }
    result.frames << frame;
    result.paletteSizes << (map ? map->ColorCount : 0);
    GraphicsControlBlock control{};
    // A delay of -1 marks a frame without a graphics control block, distinct from a stored delay
    // of 0.
    result.delays << (DGifSavedExtensionToGCB(gif, n, &control) == GIF_OK ? control.DelayTime : -1);
  }
  DGifCloseFile(gif, &code);
  return result;
}

}  // namespace gifdecode
