#pragma once
// A picture as it shows on white paper: each pixel's colour composited over white by its
// alpha, so where the picture is transparent the paper shows. Whatever decides where a
// register prints a dot from a picture file (the raster page's rule, the emulated driver's
// own picture load) looks at the picture through it.

#include <QImage>

// One non-premultiplied colour over white, opaque.
QRgb OnWhitePaper(QRgb Color);
// The picture over white as RGB32 when it has an alpha channel; else the picture itself.
QImage OnWhitePaper(const QImage& Image);
