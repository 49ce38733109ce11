#include "WhitePaper.h"

QRgb OnWhitePaper(QRgb Color) {
  const int a = qAlpha(Color);
  // Rounded to the nearest level, so the result does not hang on a painter's approximation.
  const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return qRgb(over(qRed(Color)), over(qGreen(Color)), over(qBlue(Color)));
}

QImage OnWhitePaper(const QImage& Image) {
  if (Image.isNull() || !Image.hasAlphaChannel()) return Image;
  const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
  QImage out(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) line[x] = OnWhitePaper(in[x]);
  }
  return out;
}
