/*
 * Installs the two image functions that the emulator's core calls through setImageCodec, both done
 * with QImage. The first reads a picture file into an RgbImage of 24-bit RGB values and reports a
 * failure through Error and a false result. The second writes a one-bit picture as a PNG file.
 */
#include "PictureCodec.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <stdexcept>

#include "TextFile.h"
#include "WhitePaper.h"
#include "behaviours/Graphics.h"

void RegisterPictureCodec() {
  zentor::setImageCodec(
      [](const std::string& Path, zentor::RgbImage& Out, std::string& Error) {
        QImage image;
        try {
          // Any std::runtime_error thrown while opening or reading lands in the catch below and
          // becomes Error.
          const TUserFile file(Path);  // never waits on a pipe, takes only a regular file
          QFile device;
          // DontCloseHandle leaves the handle with TUserFile; the QFile only reads through it.
          if (!device.open(file.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            Error = device.errorString().toStdString();
            return false;
          }
          QImageReader reader(&device);
          // The register prints the picture as it shows on its paper: transparent is white.
          image = OnWhitePaper(reader.read()).convertToFormat(QImage::Format_RGB32);
          // A null image here means the read failed, and the reader's errorString tells why.
          if (image.isNull()) {
            Error = reader.errorString().toStdString();
            return false;
          }
        } catch (const std::runtime_error& e) {
          Error = e.what();
          return false;
        }
        Out.width = image.width();
        Out.height = image.height();
        Out.pixels.resize(static_cast<size_t>(Out.width) * static_cast<size_t>(Out.height));
        for (int y = 0; y < Out.height; ++y) {
          const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
          for (int x = 0; x < Out.width; ++x)
            Out.pixels[static_cast<size_t>(y) * static_cast<size_t>(Out.width) + static_cast<size_t>(x)] =
                line[x] & 0xFFFFFF;
        }
        return true;
      },
      [](const std::string& Path, const zentor::Picture& Picture) {
        QImage image(Picture.width, Picture.height, QImage::Format_Mono);
        // Index 0 is black and index 1 is white, so a set dot writes 0 and shows black.
        image.setColorTable({0xFF000000, 0xFFFFFFFF});
        for (int y = 0; y < Picture.height; ++y)
          for (int x = 0; x < Picture.width; ++x) image.setPixel(x, y, Picture.dot(x, y) ? 0 : 1);
        return image.save(QString::fromStdString(Path), "PNG");
      });
}
