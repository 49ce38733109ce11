/*
 * Tests the FN notification archive. TFNNotificationArchive gathers notifications by number
 * through Add, which checks each one's stored CRC, and GetFileData or SaveToFile write them as one
 * file: a 375-byte header, then records of a 4-byte head and the notification.
 * ReadNotificationArchive and LoadNotificationArchive parse such a file back and throw
 * runtime_error on damage. A golden fixture with notifications 7 and 8 pins the layout byte for
 * byte. The file also overrides fsync for the whole program, recording each synced folder and the
 * names it held, so a test can see that the export's folder entry reached the disk.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Crc16.h"
#include "ErrorOf.h"
#include "untFNNotificationArchive.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& data) {
  std::ofstream(p, std::ios::binary) << data;
}

// A notification whose bytes 3-4 carry its correct check value.
std::string notification(std::string head2, std::string payload) {
  // The CRC covers the two head bytes and the payload, not the stored value itself, and is stored
  // low byte first.
  const std::uint16_t crc = CRCCITT16(head2 + payload, 0x1021, 0xFFFF);
  return head2 + char(crc & 0xFF) + char(crc >> 8) + payload;
}

// 452 bytes: the 375-byte header, a 29-byte record for notification 7 (4 + 2 + 2 + 21) and a
// 48-byte one for notification 8 (4 + 2 + 2 + 40).
std::string fixture() { return readFile(fs::path(QX_TEST_FIXTURES) / "notifications-7-8.bin"); }

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

// Reads 4 bytes at pos as a little-endian value, most significant byte first in the loop.
std::uint32_t le32(const std::string& f, std::size_t pos) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(f[pos + std::size_t(i)]);
  return v;
}

// The archive of the golden file: notifications 7 and 8.
void fillGolden(TFNNotificationArchive& a) {
  // The payload holds a NUL, so its length of 21 is passed explicitly; notification 8 carries the
  // 40 bytes 0x20 to 0x47.
  a.Add(7, notification(bytes({1, 2}), std::string("notification seven\0\xFF\x1D", 21)));
  std::string payload;
  for (int c = 0x20; c < 0x48; ++c) payload += char(c);
  a.Add(8, notification(bytes({0x11, 0}), payload));
}

// A fresh folder under the system temp directory, removed with its contents when the object goes
// out of scope. mkdtemp rewrites the XXXXXX of the writable template in place.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "fnarchive-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Counts top-level entries, used to prove no temporary file is left behind.
  std::size_t entries() const {
    return std::size_t(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  fs::path path_;
};

}  // namespace

namespace {
// Folders synced through fsync in this program, each with the names it held at that moment.
struct TFolderSync {
  fs::path folder;
  // Names are captured at sync time, so a test sees whether the renamed file was already in the
  // folder.
  std::vector<std::string> names;
};
std::mutex gFolderSyncsLock;
std::vector<TFolderSync> gFolderSyncs;
}  // namespace

// Every fsync of this test program passes here first (the program's own definition wins
// over the C library's), so a test sees which folders reached the disk.
extern "C" int fsync(int fd) {
  // RTLD_NEXT finds the next fsync in lookup order, that of the C library; the lookup runs once.
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    std::error_code ec;
    // Only folders are recorded; the path comes from the /proc/self/fd link, and the error_code
    // overloads keep failures from throwing inside fsync.
    const fs::path folder = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    TFolderSync sync{folder, {}};
    for (const auto& e : fs::directory_iterator(folder, ec)) sync.names.push_back(e.path().filename().string());
    const std::lock_guard<std::mutex> lock(gFolderSyncsLock);
    gFolderSyncs.push_back(std::move(sync));
  }
  // The real fsync runs for every descriptor, recorded or not, and its result is passed through.
  return real(fd);
}

// The FN drops notifications once they are confirmed, so the export must be on the disk,
// folder entry and all, before SaveToFile returns.
TEST(NotificationArchive, TheFolderIsSyncedAfterTheRename) {
  TFNNotificationArchive a("p", "r", "s", 2);
  fillGolden(a);
  TempDir dir;
  {
    const std::lock_guard<std::mutex> lock(gFolderSyncsLock);
    // Cleared under the lock, so only syncs made by this SaveToFile are examined.
    gFolderSyncs.clear();
  }
  a.SaveToFile((dir.path() / "export.crpt2").string());
  const std::lock_guard<std::mutex> lock(gFolderSyncsLock);
  // Compared in canonical form, since the /proc link yields a resolved path.
  const fs::path folder = fs::canonical(dir.path());
  const auto synced = std::find_if(gFolderSyncs.begin(), gFolderSyncs.end(),
                                   [&](const TFolderSync& s) { return s.folder == folder; });
  ASSERT_NE(synced, gFolderSyncs.end());
  // Exactly one name: the file was already renamed into place, and no temporary file remained,
  // when the folder was synced.
  EXPECT_EQ(synced->names, std::vector<std::string>{"export.crpt2"});
}

TEST(NotificationArchive, GoldenFileByteForByte) {
  TFNNotificationArchive a("QX-VOLTANO: Quorim 1.0.0.1", "0000000001043105", "9999078900012345", 4);
  fillGolden(a);
  const std::string golden = fixture();
  ASSERT_EQ(golden.size(), 452u);
  EXPECT_EQ(a.GetFileData(), golden);

  TempDir dir;
  const fs::path file = dir.path() / "archive.bin";
  // Saving over an existing file replaces its content completely.
  writeFile(file, "old content");
  a.SaveToFile(file.string());
  EXPECT_EQ(readFile(file), golden);
  EXPECT_EQ(dir.entries(), 1u);  // no temporary file left beside it
}

TEST(NotificationArchive, ReaderAcceptsTheGoldenFile) {
  TempDir dir;
  const fs::path file = dir.path() / "golden.bin";
  writeFile(file, fixture());
  const TNotificationArchiveFile r = LoadNotificationArchive(file.string());
  // Fields come back padded: the program name to 256 characters and the RNM to 20 with spaces.
  EXPECT_EQ(r.ProgName, "QX-VOLTANO: Quorim 1.0.0.1" + std::string(230, ' '));
  EXPECT_EQ(r.RNM, "0000000001043105    ");
  EXPECT_EQ(r.FNSerial, "9999078900012345");
  EXPECT_EQ(r.FFDVersion, 4);
  EXPECT_EQ(r.FirstNumber, 7);
  EXPECT_EQ(r.LastNumber, 8);
  ASSERT_EQ(r.Notifications.size(), 2u);
  // The first 4 bytes of each notification, its head and stored CRC, are skipped before comparing
  // the payload.
  EXPECT_EQ(r.Notifications[0].substr(4), std::string("notification seven\0\xFF\x1D", 21));
}

TEST(NotificationArchive, ReaderRejectsEveryCorruptedByte) {
  const std::string golden = fixture();
  // The lowest bit of each of the 452 bytes is flipped in turn, header, record heads and payloads
  // alike.
  for (std::size_t i = 0; i < golden.size(); ++i) {
    std::string bad = golden;
    bad[i] = char(bad[i] ^ 0x01);
    EXPECT_THROW(ReadNotificationArchive(bad), std::runtime_error) << "offset " << i;
  }
}

TEST(NotificationArchive, ReaderRejectsBadShapes) {
  const std::string golden = fixture();
  struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"Empty", ""},
      {"HeaderOnly", golden.substr(0, 375)},
      {"Truncated", golden.substr(0, golden.size() - 1)},
      {"TrailingByte", golden + '\0'},
      {"MissingRecordHead", golden + "\xC9"},
  };
  for (const auto& c : cases) EXPECT_THROW(ReadNotificationArchive(c.data), std::runtime_error) << c.name;
}

TEST(NotificationArchive, HeaderFields) {
  TFNNotificationArchive a("Программа", "770000000012", "99990789000123456", 0x104);
  a.Add(7, notification("ab", "seven"));
  a.Add(8, notification("cd", "eight"));
  a.Add(9, notification("ef", "nine"));
  const std::string f = a.GetFileData();
  // The 9-character name takes 9 bytes at offset 66 in code page 866.
  EXPECT_EQ(f.substr(66, 9), AnsiToOem("Программа"));
  EXPECT_EQ(f.substr(322, 20), "770000000012        ");
  // The 17-digit serial is cut to the 16 bytes of its field.
  EXPECT_EQ(f.substr(342, 16), "9999078900012345");
  EXPECT_EQ(f[358], 4);  // low byte of the FFD version
  // First number, last number and count follow the FFD byte as little-endian 32-bit values.
  EXPECT_EQ(le32(f, 359), 7u);
  EXPECT_EQ(le32(f, 363), 9u);
  EXPECT_EQ(le32(f, 367), 3u);
  // The CRC32 of bytes 0 to 370 seeds the CRC32 of everything from 375 on, so the stored value
  // covers the whole file except itself.
  EXPECT_EQ(le32(f, 371), CRC32(f.substr(371 + 4), CRC32(f.substr(0, 371))));
  EXPECT_EQ(ReadNotificationArchive(f).Notifications.size(), 3u);
}

TEST(NotificationArchive, OneRecordSize) {
  TFNNotificationArchive a("p", "r", "s", 2);
  const std::string n = notification("xy", std::string(100, 'z'));
  a.Add(1, n);
  const std::string f = a.GetFileData();
  EXPECT_EQ(f.size(), 375 + 4 + n.size());
  // Each record head is 0xC9, 0x00 and the notification's length, low byte first: 2 + 2 + 100 =
  // 104 here.
  EXPECT_EQ(f.substr(375, 4), bytes({0xC9, 0x00, int(n.size()), 0}));
}

TEST(NotificationArchive, AddChecksTheStoredCRC) {
  // A 3-byte notification has the stored value 0: accepted only when its CRC is 0.
  std::string zero;
  // Searches the 65536 two-byte heads for one whose CRC is 0; the assert proves one exists.
  for (int v = 0; v < 0x10000 && zero.empty(); ++v) {
    const std::string head = bytes({v & 0xFF, v >> 8});
    if (CRCCITT16(head, 0x1021, 0xFFFF) == 0) zero = head + 'x';
  }
  ASSERT_EQ(zero.size(), 3u);
  TFNNotificationArchive a("p", "r", "s", 2);
  EXPECT_NO_THROW(a.Add(4, zero));
  try {
    a.Add(5, bytes({1, 2, 3}));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Notification 5: Invalid CRC");
  }
  std::string broken = notification("ab", "payload");
  // Index 6 lies in the payload, so the stored CRC no longer matches.
  broken[6] ^= 0x40;
  EXPECT_THROW(a.Add(6, broken), std::runtime_error);
  EXPECT_EQ(a.Notifications().GetCount(), 3);  // refused ones stay; the caller drops the archive
}

TEST(NotificationArchive, RefusalsLeaveNoFile) {
  TempDir dir;
  const fs::path file = dir.path() / "archive.bin";

  // An archive with no notifications is refused before any file is created.
  TFNNotificationArchive empty("p", "r", "s", 2);
  try {
    empty.SaveToFile(file.string());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Нет ни одного уведомления");
  }
  EXPECT_EQ(dir.entries(), 0u);

  // The record length has 16 bits: a longer notification must not produce a corrupt file.
  TFNNotificationArchive tooLong("p", "r", "s", 2);
  // 4 + 65536 bytes exceed the 16-bit record length, so the save must throw and leave the previous
  // file intact, with no temporary file left beside it.
  tooLong.Add(1, notification("ab", std::string(0x10000, 'z')));
  writeFile(file, "previous export");
  EXPECT_THROW(tooLong.SaveToFile(file.string()), std::runtime_error);
  EXPECT_EQ(readFile(file), "previous export");
  EXPECT_EQ(dir.entries(), 1u);

  TFNNotificationArchive ok("p", "r", "s", 2);
  ok.Add(1, notification("ab", "c"));
  const std::string inMissingFolder = (dir.path() / "missing" / "archive.bin").string();
  // A missing folder is reported with the path and the system's error text, and creates nothing;
  // loading reports the same path with "open" wording.
  EXPECT_EQ(ErrorOf([&] { ok.SaveToFile(inMissingFolder); }),
            "Не удалось записать файл \"" + inMissingFolder + "\": нет такого файла или папки");
  EXPECT_EQ(dir.entries(), 1u);
  EXPECT_EQ(ErrorOf([&] { LoadNotificationArchive(inMissingFolder); }),
            "Не удалось открыть файл \"" + inMissingFolder + "\": нет такого файла или папки");
}

TEST(NotificationArchive, Helpers) {
  // Values are stored little-endian in Size bytes: 258 is 0x0102, giving 2 then 1, and -1 in 8
  // bytes is all 0xFF. Sizes 0 and 9 are refused.
  EXPECT_EQ(Int2ValueTLV(258, 2), bytes({2, 1}));
  EXPECT_EQ(Int2ValueTLV(-1, 8), std::string(8, '\xFF'));
  for (int size : {0, 9}) {
    try {
      Int2ValueTLV(1, size);
      FAIL() << size;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "to large data");
    }
  }
  // Pads with spaces or cuts to exactly Length characters.
  EXPECT_EQ(AddFinalSpaces("abc", 5), "abc  ");
  EXPECT_EQ(AddFinalSpaces("abcdef", 5), "abcde");
  EXPECT_EQ(AnsiToOem("Отчет ё"), bytes({0x8E, 0xE2, 0xE7, 0xA5, 0xE2, 0x20, 0xF1}));
  // One byte per character even for what 866 lacks and for broken UTF-8.
  EXPECT_EQ(AnsiToOem("a€b\xFF" "c\xD0"), "a?b?c?");
  // 0xCBF43926 is the standard CRC-32 check value for "123456789".
  EXPECT_EQ(CRC32("123456789"), 0xCBF43926u);
}

TEST(Notifications, OwnershipMovesBetweenLists) {
  TNotifications a, b;
  // Constructing a notification with an owner list adds it to that list; SetOwner moves it from a
  // to b.
  auto* n = new TNotification(&a);
  new TNotification(&a);
  n->SetOwner(&b);
  EXPECT_EQ(a.GetCount(), 1);
  ASSERT_EQ(b.GetCount(), 1);
  EXPECT_EQ(b.GetItem(0), n);
  EXPECT_EQ(n->Owner(), &b);
  // Deleting the notification removes it from its owner's list.
  delete n;
  EXPECT_EQ(b.GetCount(), 0);
  // The second notification is reachable only through a and is left to Clear.
  a.Clear();
  EXPECT_EQ(a.GetCount(), 0);
}
