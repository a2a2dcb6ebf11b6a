// Every file the program writes, written onto a disk that is full or has
// become read-only: each writer reports failure with the message the user
// sees, the previous file stays byte for byte, and nothing is left beside it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../document/scratch_mount.h"
#include "document/config.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/document_messages.h"
#include "export/eps_writer.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "export/hdl_writer.h"
#include "export_test_support.h"

namespace pulsor {
namespace {

using testing::NamedRow;

// A writer's result reduced to a flag and a message, so writers with different result types can be
// checked by one loop.
struct Outcome {
  bool ok;
  std::string message;
};

// One output format: the file it creates on the scratch disk, a call that writes it, and the text
// the failure message must begin with.
struct Writer {
  const char* file;
  std::function<Outcome(CPlsDoc&, const std::string&)> write;
  std::string message;  // what the failure says first
};

// Each lambda adapts its writer's own signature to Outcome; the ini writer ignores the document.
std::vector<Writer> Writers() {
  // Builds the VHDL or the Verilog writer with the same options; signalText "A B" names the two
  // rows the test appends.
  auto hdl = [](bool vhdl) {
    return [vhdl](CPlsDoc& doc, const std::string& path) {
      HdlExportOptions options;
      options.signalText = "A B";
      ExportResult result = vhdl ? WriteVhdl(doc, VhdlExportOptions{options}, path)
                                 : WriteVerilog(doc, VerilogExportOptions{options}, path);
      return Outcome{result.done(), result.message};
    };
  };
  // The document file's failure message must start with FileNotWritten followed by an empty line;
  // the other formats only need their message constant as a prefix.
  return {
      {"chart.pzt",
       [](CPlsDoc& doc, const std::string& path) {
         std::string message;
         bool ok = SaveDocumentFile(doc, path, &message);
         return Outcome{ok, message};
       },
       std::string(msg::FileNotWritten) + "\r\n\r\n"},
      {"ini.txt",
       [](CPlsDoc&, const std::string& path) {
         IniSettings ini;
         ini.devName = std::string(3000, 'p');  // more than the old file
         std::string message;
         bool ok = WriteIniFile(path, ini, &message);
         return Outcome{ok, message};
       },
       "ini.txt was not saved: "},
      {"chart.cfg",
       [](CPlsDoc& doc, const std::string& path) {
         SettingsFileResult result = WriteSettingsFile(path, doc.exportSettings);
         return Outcome{result.ok, result.message};
       },
       std::string(msg::SettingsNotWritten)},
      {"chart.eps",
       [](CPlsDoc& doc, const std::string& path) {
         ExportResult result = WriteEps(doc, EpsExportOptions{}, path);
         return Outcome{result.done(), result.message};
       },
       std::string(msg::OutputNotCreated)},
      {"chart.vhd", hdl(true), std::string(msg::OutputNotCreated)},
      {"chart.v", hdl(false), std::string(msg::OutputNotCreated)},
  };
}

TEST(SaveFaults, EveryWriterKeepsThePreviousFileOnAFullOrReadOnlyDisk) {
  // Every writer runs twice, first on a full disk and then on a read-only one, each time on a
  // fresh 128k scratch mount, so no state carries between runs.
  for (bool full : {true, false}) {
    for (const Writer& writer : Writers()) {
      SCOPED_TRACE(std::string(writer.file) + (full ? " on a full disk" : " on a read-only disk"));
      testing::ScratchMount disk("128k");
      // When the scratch mount cannot be made, GTEST_SKIP ends the whole test as skipped, not
      // failed.
      if (!disk.ok()) GTEST_SKIP() << disk.why();
      CPlsDoc doc;
      doc.viewWidth = 256;
      doc.AppendSignal(NamedRow(KIND_SIGNAL, "A", "0 L, 10 H, 50 L"));
      doc.AppendSignal(NamedRow(KIND_SIGNAL, "B", "0 L, 25 H, 50 L"));
      const std::string target = disk / writer.file;
      const std::string old = "the previous file\n";
      // The previous file is written before the disk is filled or locked, so it is the content
      // that must survive the failed write.
      ASSERT_TRUE(WriteFileAtomically(target, old));
      ASSERT_TRUE(full ? disk.Fill() : disk.MakeReadOnly());

      const Outcome outcome = writer.write(doc, target);
      EXPECT_FALSE(outcome.ok);
      // rfind(prefix, 0) is 0 only when the message starts with the expected prefix; the full
      // message is printed on a mismatch.
      EXPECT_EQ(outcome.message.rfind(writer.message, 0), 0u) << outcome.message;
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(target, bytes));
      EXPECT_EQ(bytes, old);
      // The target must be the disk's only entry, so a temporary file left beside it fails the
      // test.
      EXPECT_EQ(disk.Entries(), std::vector<std::string>{writer.file});

      // With room again, the same writer succeeds: the failure was the disk's.
      if (full) {
        // Only the full disk is drained; the read-only disk stays read-only, so a retry there
        // cannot succeed.
        disk.Drain();
        EXPECT_TRUE(writer.write(doc, target).ok);
        ASSERT_TRUE(ReadWholeFile(target, bytes));
        // Different bytes show the writer really replaced the file rather than only reporting
        // success.
        EXPECT_NE(bytes, old);
        EXPECT_EQ(disk.Entries(), std::vector<std::string>{writer.file});
      }
    }
  }
}

}  // namespace
}  // namespace pulsor
