/*
 * Checks how the graphics and barcode commands of TZentor change the emulated register's memory
 * and paper. A table-driven suite gives each loading, drawing and barcode method an argument it
 * must refuse. For each one it expects the matching code, with the line memories, the barcode
 * blocks and the paper left empty, so a refusal leaves no partial write. Two further tests trace
 * where accepted lines land in the two line buffers and how a barcode too wide for the paper is
 * narrowed. Each test starts from a reset World, and every check reads that World's single device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Emulator.h"
#include "Zentor.h"
#include "behaviours/Graphics.h"
#include "behaviours/ModelParams.h"

using namespace zentor;

namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  // The World is shared by all tests, so it is reset before each one; without this, lines or paper
  // from an earlier test would fail the emptiness checks.
  void SetUp() override { World::instance().reset(); }
  Device& device() { return World::instance().device(); }
  // Returns the device's GraphicsMemory by reference, so checks see the live buffers rather than a
  // snapshot.
  GraphicsMemory& memory() { return device().state<GraphicsMemory>(); }
  TZentor d;
};

// What the register refuses, each with the memory and the paper as they were.
struct TRefusal {
  // Becomes the test's name suffix through the naming lambda of the instantiation, so it must be a
  // valid gtest name.
  const char* name;
  // Sets the properties a method reads, then calls it and returns its result code.
  std::function<int(TZentor&)> call;
  int code;
};

class GraphicsRefusals : public GraphicsTest, public ::testing::WithParamInterface<TRefusal> {};

// Both the returned code and the four empty stores are checked, so a method that reports the error
// but has already written part of its data still fails.
TEST_P(GraphicsRefusals, LeaveNothingBehind) {
  EXPECT_EQ(GetParam().call(d), GetParam().code);
  EXPECT_TRUE(memory().lines.empty());
  EXPECT_TRUE(memory().lines512.empty());
  EXPECT_TRUE(device().state<BarcodeBlocks>().blocks.empty());
  EXPECT_TRUE(device().paper.empty());
}

// A full 40-byte line, so the cases that use it can only fail on their line number.
const std::string Line40(40, '\x0F');

INSTANTIATE_TEST_SUITE_P(
    Table, GraphicsRefusals,
    ::testing::Values(
        TRefusal{"LineZero", [](TZentor& z) { z.setLineNumber(0); z.setLineData(Line40); return z.LoadLineData(); }, kBadParam},
        TRefusal{"LineBeyondMemory", [](TZentor& z) { z.setLineNumber(1201); z.setLineData(Line40); return z.LoadLineData(); }, kBadParam},
        TRefusal{"EmptyLine", [](TZentor& z) { z.setLineNumber(1); z.setLineData(""); return z.LoadLineData(); }, kBadParam},
        // 7 lines of 40 bytes: longer than a command of 256 bytes may be.
        TRefusal{"BlockTooLong", [](TZentor& z) { z.setLineNumber(1); z.setLineData(std::string(280, 'x')); return z.LoadLineDataEx(); }, kBadParam},
        TRefusal{"BlockNotWholeLines", [](TZentor& z) { z.setLineNumber(1); z.setLineData(std::string(50, 'x')); return z.WideLoadLineData(); }, kBadParam},
        TRefusal{"WideBeyondMemory", [](TZentor& z) { z.setLineNumber(1200); z.setLineData(std::string(80, 'x')); return z.WideLoadLineData(); }, kBadParam},
        TRefusal{"LengthDoesNotMatch", [](TZentor& z) {
          // LoadGraphics512 takes LineNumber as a count of lines here: 3 lines of length 10 need
          // 30 bytes, and 29 are given.
          z.setFirstLineNumber(1); z.setLineLength(10); z.setLineNumber(3); z.setGraphBufferType(1);
          z.setLineData(std::string(29, 'x')); return z.LoadGraphics512(); }, kBadParam},
        TRefusal{"LineWiderThanBuffer0", [](TZentor& z) {
          // Buffer type 0 writes into the same `lines` map as the 40-byte loads (see
          // LoadsFillTheirBuffers), so a 41-byte line is refused there.
          z.setFirstLineNumber(1); z.setLineLength(41); z.setLineNumber(1); z.setGraphBufferType(0);
          z.setLineData(std::string(41, 'x')); return z.LoadGraphics512(); }, kBadParam},
        TRefusal{"DrawBackwards", [](TZentor& z) { z.setFirstLineNumber(5); z.setLastLineNumber(4); return z.Draw(); }, kBadParam},
        TRefusal{"ScaleZero", [](TZentor& z) {
          // First and last line are valid, so only the vertical scale of 0 can cause the refusal.
          z.setFirstLineNumber(1); z.setLastLineNumber(1); z.setVertScale(0); z.setHorizScale(1); return z.DrawScale(); }, kBadParam},
        TRefusal{"Block256", [](TZentor& z) { z.setBlockType(0); z.setBlockNumber(256); z.setBlockDataHex("01 "); return z.LoadBlockData(); }, kBadParam},
        TRefusal{"Block65Bytes", [](TZentor& z) { z.setBlockType(0); z.setBlockNumber(0); z.setBlockData(std::string(65, 'x')); return z.LoadBlockData(); }, kBadParam},
        TRefusal{"BlockBadHex", [](TZentor& z) { z.setBlockType(0); z.setBlockNumber(0); z.setBlockDataHex("0G"); return z.LoadBlockData(); }, kInvalidValue},
        TRefusal{"PrintMissingBlocks", [](TZentor& z) {
          // After the reset no barcode block has been loaded, so 10 bytes starting at block 0
          // cannot be found.
          z.setBarcodeType(3); z.setBarcodeDataLength(10); z.setBarcodeStartBlockNumber(0); return z.Print2DBarcode(); }, kBadParam},
        TRefusal{"Unknown2DType", [](TZentor& z) { z.setBarCode("x"); z.setBarcodeType(7); return z.LoadAndPrint2DBarcode(); }, kBadParam},
        TRefusal{"Ean13CheckDigit", [](TZentor& z) { z.setBarCode("4601234567890"); return z.PrintBarCode(); }, kBadParam},
        TRefusal{"Code128COddDigits", [](TZentor& z) {
          // Code 128 set C encodes digits in pairs, so 5 digits cannot be encoded.
          z.setBarCode("12345"); z.setBarcodeType(2); z.setLineNumber(50); z.setBarWidth(2); return z.PrintBarcodeLine(); }, kBadParam},
        TRefusal{"PrinterKind9", [](TZentor& z) {
          // The other arguments are valid, so only the barcode kind of 9 causes the refusal.
          z.setBarCode("1"); z.setBarcodeType(9); z.setLineNumber(50); z.setBarWidth(2); return z.PrintBarcodeUsingPrinter(); }, kBadParam},
        TRefusal{"NoImageReader", [](TZentor& z) { z.setLineNumber(1); z.setFileName("x.bmp"); return z.LoadImage(); }, -34}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines land at their numbers, each block's lines in order; a later load overwrites.
TEST_F(GraphicsTest, LoadsFillTheirBuffers) {
  d.setLineNumber(10);
  d.setLineData(std::string(40, 'a') + std::string(40, 'b'));
  ASSERT_EQ(d.LoadLineDataEx(), kOk);
  d.setFirstLineNumber(11);
  d.setLineLength(3);
  d.setLineNumber(2);
  d.setGraphBufferType(0);
  d.setLineData("cccddd");
  ASSERT_EQ(d.LoadGraphics512(), kOk);
  d.setGraphBufferType(1);
  // The same data sent again with buffer type 1 goes to lines512 instead of lines.
  ASSERT_EQ(d.LoadGraphics512(), kOk);
  EXPECT_EQ(memory().lines, (std::map<int, std::string>{{10, std::string(40, 'a')}, {11, "ccc"}, {12, "ddd"}}));
  EXPECT_EQ(memory().lines512, (std::map<int, std::string>{{11, "ccc"}, {12, "ddd"}}));
}

// A barcode too wide at its bar width prints narrower instead; one wider than the paper
// even at one dot a module is refused.
TEST_F(GraphicsTest, WideBarcodesShrinkToThePaper) {
  d.setBarcodeType(4);
  d.setLineNumber(40);
  d.setBarWidth(10);
  d.setBarcodeAlignment(0);
  d.setPrintBarcodeText(0);
  d.setFirstLineNumber(0);
  d.setBarCode("ABCDEFGHIJKLMNOP");
  // At bar width 10 this Code 128 barcode would need 2110 dots. It is printed at the widest width
  // that fits instead of being refused.
  ASSERT_EQ(d.PrintBarcodeGraph(), kOk);
  ASSERT_EQ(paperPictures(device()).size(), 1u);
  const Picture& p = paperPictures(device())[0].picture;
  // left starts past the last column and right before the first, so they are only set by dark dots
  // found in row 0.
  int left = p.width, right = -1;
  for (int x = 0; x < p.width; ++x)
    if (p.dot(x, 0)) left = std::min(left, x), right = std::max(right, x);
  // The expected 2 dots a module means 3 dots (633) did not fit the paper.
  EXPECT_EQ(right - left + 1, 211 * 2);  // 211 modules of Code 128 at 2 dots, not 10
  // Sixty characters make a barcode that does not fit even at one dot a module, so it is refused
  // rather than shrunk.
  d.setBarCode(std::string(60, 'x'));
  EXPECT_EQ(d.PrintBarcodeGraph(), kBadParam);
}

}  // namespace
