// A 576x2000 picture, the largest a receipt printer takes: its bare load from BMP bytes,
// the two black-and-white conversions and the packing of every row into device lines.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "untPicture.h"

namespace {

const QImage& Picture() {
  static const QImage img = [] {
    QImage i(576, 2000, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x) i.setPixel(x, y, qRgb((x * 3 + y) % 256, (x + y * 5) % 256, (x ^ y) % 256));
    return i;
  }();
  return img;
}

const QByteArray& Bmp() {
  static const QByteArray bytes = [] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    Picture().save(&buf, "BMP");
    return b;
  }();
  return bytes;
}

void BM_LoadBmp(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QImage::fromData(Bmp(), "BMP"));
  state.SetBytesProcessed(state.iterations() * Bmp().size());
}
BENCHMARK(BM_LoadBmp)->Unit(benchmark::kMillisecond);

void BM_MonochromeImage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MonochromeImage(Picture()));
}
BENCHMARK(BM_MonochromeImage)->Unit(benchmark::kMillisecond);

void BM_MonochromeImage2(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MonochromeImage2(Picture()));
}
BENCHMARK(BM_MonochromeImage2)->Unit(benchmark::kMillisecond);

// Every row as 64-byte lines, from the colour picture and from a converted one.
void BM_PackLines(benchmark::State& state) {
  const QImage img = state.range(0) ? MonochromeImage(Picture()) : Picture();
  for (auto _ : state) benchmark::DoNotOptimize(GetBlockData(img, 0, img.height(), LineSize64, false));
}
BENCHMARK(BM_PackLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
