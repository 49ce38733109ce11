#pragma once
// The emulated register's picture files through QImage: the driver's own LoadImage reads
// pictures with it (as they show on white paper, the file opened as TUserFile opens a file
// a user names), and every picture the register prints is written as a PNG beside the
// paper file. The emulator's core has no image library, so the Qt programs install this.

void RegisterPictureCodec();
