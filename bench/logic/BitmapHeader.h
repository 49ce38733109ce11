#pragma once
// The check of a BMP file's header against the file's size, over its bytes. Qt's reader takes
// a cut bitmap without a word and leaves the rows it lacks as the memory held them, so the
// picture loader refuses such a file before that.

#include <cstdint>
#include <span>

// Whether a BMP file's bytes hold all the pixel data its header announces (true for what is
// no BMP header: the picture reader judges that).
bool BitmapDataComplete(std::span<const std::uint8_t> File);
