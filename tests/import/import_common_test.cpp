/*
 * Checks the import command table that maps codes to command ids, reader names, extensions and
 * texts. It also checks the internal-error text built from a routine name and step, the fixed
 * values given to imported rows and change points, SetImportZoom copying the zoom into the print
 * settings, and RawImportOptions: fresh defaults per mode, how choice indexes map to sample size
 * and radix, and how validation reads the period or names the fault.
 */
#include "import/import_common.h"

#include <gtest/gtest.h>

#include "import/import_messages.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

TEST(ImportCommands, CodesMapToTheirCommandsAndReaders) {
  struct Case {
    int32_t kind;
    int32_t commandId;
    std::string_view reader;
    std::string_view extension;
  };
  // Codes run from 256 to 267 except 266. An empty extension means the command has no default one.
  const Case cases[] = {
      {256, 32962, "LoadByBin", "bin"},   {257, 32961, "LoadByTxt", "txt"},   {258, 32963, "LoadByIntelHEX", "hex"},
      {259, 32964, "LoadByVCD", "vcd"},   {260, 32965, "LoadByWLF", "wlf"},   {261, 32966, "LoadByPSML", "txt"},
      {262, 32967, "LoadByLA", ""},       {263, 32968, "LoadByTDML", "tdml"}, {264, 32997, "LoadByVT800", ""},
      {265, 32998, "LoadBySerialPattern", "txt"}, {267, 33101, "LoadByWaveJson", "json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const ImportCommand* command = FindImportCommand(c.kind);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->commandId, c.commandId);
    EXPECT_EQ(command->reader, c.reader);
    EXPECT_EQ(command->defaultExtension, c.extension);
  }
  // Nothing pending, and the comparison, which starts the same way but is no import.
  EXPECT_EQ(FindImportCommand(IMPORT_NONE), nullptr);
  // 266 is the comparison, which sits among the import codes but has no entry.
  EXPECT_EQ(FindImportCommand(IMPORT_COMPARE), nullptr);
  EXPECT_EQ(IMPORT_COMPARE, 266);
}

TEST(ImportCommands, VcdCommandCarriesItsTexts) {
  const ImportCommand* vcd = FindImportCommand(IMPORT_VCD);
  ASSERT_NE(vcd, nullptr);
  EXPECT_EQ(vcd->menuText, "&VCD(Value Change Dump)...");
  EXPECT_EQ(vcd->prompt, "VCD形式のﾌｧｲﾙを波形ﾃﾞｰﾀとして開く\nVCD(Value Change Dump)");
  EXPECT_EQ(vcd->filter, "VCDﾌｧｲﾙ(*.vcd)|*.vcd|全て(*.*)|*.*||");
  // The serial-bus command has no status-bar prompt; the tester set no file dialog.
  EXPECT_TRUE(FindImportCommand(IMPORT_SERIAL_PATTERN)->prompt.empty());
  EXPECT_TRUE(FindImportCommand(IMPORT_VT800)->filter.empty());
}

TEST(ImportCommon, InternalErrorNamesRoutineAndStep) {
  // The routine name and the step number follow the fixed text inside the parentheses with no
  // separator.
  EXPECT_EQ(InternalErrorMessage("LoadByVCD", 0), "内部ｴﾗｰが発生しました。(LoadByVCD0)");
  EXPECT_EQ(InternalErrorMessage("LoadByBin", 12), "内部ｴﾗｰが発生しました。(LoadByBin12)");
}

TEST(ImportCommon, CreatedRowsAndChangePointsCarryTheImportValues) {
  // kRawBusName becomes the row name "signal"; the font, weight and 75-degree edge angle are the
  // import defaults.
  CSignal row = MakeSignal(ImportSignalParams(KIND_BUS, kRawBusName, 8));
  EXPECT_EQ(row.kind, KIND_BUS);
  EXPECT_EQ(row.name, "signal");
  EXPECT_EQ(row.busWidth, 8);
  EXPECT_EQ(row.fontFace, "ＭＳ Ｐゴシック");
  EXPECT_EQ(row.fontHeight, 12);
  EXPECT_EQ(row.fontWeight, 400);
  EXPECT_EQ(row.italic, 0);
  EXPECT_EQ(row.edgeAngle, 75);
  // Bit rows are named by appending the bit index in brackets.
  EXPECT_EQ(RawBitSignalName(0), "signal[0]");
  EXPECT_EQ(RawBitSignalName(15), "signal[15]");

  SEdge edge = ImportEdge(LV_BUS, 1250.0, "1010");
  EXPECT_EQ(edge.value(), LV_BUS);
  EXPECT_EQ(edge.time, 1250.0);
  EXPECT_EQ(edge.text, "1010");
  // Each imported change point gets the same fixed style.
  EXPECT_EQ(edge.Style(), (EdgeStyle{0, 1, 0, 0, 75}));
  // Without a text argument the change point has no text.
  EXPECT_TRUE(ImportEdge(LV_H, 0.0).text.empty());
}

TEST(ImportCommon, ImportZoomIsCopiedToThePrintZoom) {
  // Pixel times across seven orders of magnitude, down to below one unit.
  for (double pixelTime : {125.0, 0.125, 1e6}) {
    SCOPED_TRACE(pixelTime);
    CPlsDoc doc;
    SetImportZoom(doc, pixelTime);
    const TimeAxis& axis = doc.timeAxis;
    // The print tick settings must equal the screen ones after an import zoom.
    EXPECT_EQ(axis.printTickSpacing, axis.tickSpacing);
    EXPECT_EQ(axis.printTickTime, axis.tickTime);
    EXPECT_EQ(axis.printTickStep, axis.tickStep);
    // One zoom step is at most 10 %; the scale lands within one of the target.
    EXPECT_NEAR(TimePerPixel(doc) / pixelTime, 1.0, 0.1);
  }
}

TEST(RawImportOptions, FreshRecordIsTheSameEveryTime) {
  const std::pair<int32_t, std::string_view> modes[] = {
      {RAW_BINARY, "ﾊﾞｲﾅﾘﾌｧｲﾙを開く"}, {RAW_TEXT, "ﾃｷｽﾄﾌｧｲﾙを開く"}, {RAW_INTEL_HEX, "Intel HEXﾌｧｲﾙを開く"}};
  for (const auto& [mode, caption] : modes) {
    SCOPED_TRACE(mode);
    // Every fresh record has the same defaults; only the caption depends on the mode.
    RawImportOptions options = FreshRawImportOptions(mode);
    EXPECT_EQ(options.dataSizeIndex, 0);
    EXPECT_EQ(options.radixIndex, 0);
    EXPECT_EQ(options.bitOrderIndex, 0);
    EXPECT_EQ(options.endianIndex, 0);
    EXPECT_EQ(options.conversionIndex, 0);
    EXPECT_TRUE(options.periodEntry.empty());
    EXPECT_TRUE(options.removeDuplicateEdges);
    EXPECT_EQ(options.caption, caption);
    // Index 0 is one byte per sample and radix 2.
    EXPECT_EQ(options.BytesPerSample(), 1);
    EXPECT_EQ(options.Radix(), 2);
    // A radix choice applies only to text files.
    EXPECT_EQ(options.RadixEnabled(), mode == RAW_TEXT);
  }
}

TEST(RawImportOptions, ChoicesGiveSampleSizeAndRadix) {
  RawImportOptions options;
  const int sizes[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    options.dataSizeIndex = i;
    // Size indexes 0, 1, 2 give 1, 2 and 4 bytes.
    EXPECT_EQ(options.BytesPerSample(), sizes[i]);
  }
  const int radixes[] = {2, 8, 10, 16};
  for (int i = 0; i < 4; ++i) {
    options.radixIndex = i;
    // Radix indexes 0 to 3 give 2, 8, 10 and 16.
    EXPECT_EQ(options.Radix(), radixes[i]);
  }
  // The dialog's choice lists line up with those indexes: three sizes, and the fourth radix entry
  // is the hex one.
  EXPECT_EQ(ui::RawDataSizeChoices.size(), 3u);
  EXPECT_EQ(ui::RawRadixChoices[3], "16進法");
}

TEST(RawImportOptions, ValidationReadsThePeriodOrNamesTheFault) {
  struct Case {
    int32_t mode;
    std::string period;
    int32_t dataSizeIndex;
    int32_t endianIndex;
    bool ok;
    double periodPs;
    std::string message;
  };
  const std::string periodMessage(msg::ImportPeriodNotReadable);
  // Periods come out in ps: 10ns is 10000, 250ps is 250, and 1MHz is 1 us, 10^6 ps. A negative
  // period is taken as positive. Empty, unreadable, zero and overflowing periods are refused. An
  // out-of-range size or endian index gives an internal error naming the mode's reader, and an
  // unknown mode names SubOtpDlg.
  const Case cases[] = {
      {RAW_BINARY, "10ns", 0, 0, true, 10000.0, ""},
      {RAW_BINARY, "-10ns", 0, 0, true, 10000.0, ""},  // a negative period is taken as positive
      {RAW_TEXT, "1MHz", 2, 1, true, 1e6, ""},
      {RAW_INTEL_HEX, "250ps", 1, 0, true, 250.0, ""},
      {RAW_BINARY, "", 0, 0, false, 0.0, periodMessage},
      {RAW_BINARY, "fast", 0, 0, false, 0.0, periodMessage},
      {RAW_BINARY, "0ns", 0, 0, false, 0.0, periodMessage},     // no time between samples
      {RAW_BINARY, "1e999s", 0, 0, false, 0.0, periodMessage},  // too large to hold
      {RAW_TEXT, "10ns", 3, 0, false, 0.0, "内部ｴﾗｰが発生しました。(LoadByTxt0)"},
      {RAW_INTEL_HEX, "10ns", 0, 2, false, 0.0, "内部ｴﾗｰが発生しました。(LoadByIntelHEX0)"},
      {7, "10ns", 0, 0, false, 0.0, "内部ｴﾗｰが発生しました。(SubOtpDlg0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    RawImportOptions options = FreshRawImportOptions(c.mode);
    options.periodEntry = c.period;
    options.dataSizeIndex = c.dataSizeIndex;
    options.endianIndex = c.endianIndex;
    // The sentinels show that validation writes both outputs, the message being cleared on
    // success.
    double period = -1.0;
    std::string message = "stale";
    EXPECT_EQ(ValidateRawImportOptions(options, period, message), c.ok);
    EXPECT_EQ(message, c.message);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(period, c.periodPs);
    }
  }
}

}  // namespace
}  // namespace pulsor
