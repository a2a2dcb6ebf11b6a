#pragma once
// The analog voltage table: one logic row or clock as lines of time and
// voltage, the time in seconds from the time origin and the voltage from the
// row's voltage profile. Every edge becomes two points around its change
// point, at the old level and at the new one, so that it takes the profile's
// rise or fall width; a slow rise or fall runs straight between its two
// change points.
//
// The chart keeps one profile per eligible row in its export settings. The
// option dialog edits them in place (its edits are kept even when it is
// cancelled), copies them between rows and imports them from a settings
// file; the behaviour of all that lives here, the widgets in the editor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/export_settings_record.h"
#include "export/export_settings.h"

namespace pulsor {

// ---- Profiles -----------------------------------------------------------------------

// Rows that can have a profile: logic rows and clocks whose first name line
// is not empty.
bool HasVoltageProfile(const CSignal& row);

// Done each time the option dialog opens: one profile per eligible row in
// list order, named by its first name line and with its row index as id,
// taking the values of the first old profile of the same name (or the
// values of a new profile). Old profiles without a row are dropped.
void RebuildVoltageProfiles(const RowList& rows, std::vector<VoltageProfile>& profiles);

// The ten edits of the option dialog.
enum class ProfileField { High, Quad2, Quad1, Low, RiseWidth, FallWidth, RisePercent, FallPercent, From, To };
inline constexpr ProfileField kProfileFields[] = {
    ProfileField::High,        ProfileField::Quad2,       ProfileField::Quad1, ProfileField::Low,
    ProfileField::RiseWidth,   ProfileField::FallWidth,   ProfileField::RisePercent,
    ProfileField::FallPercent, ProfileField::From,        ProfileField::To};

// The text an edit shows for a profile: levels and percentages as numbers
// (a level not entered as an empty edit), widths and the range as times (a
// negative width as an empty edit).
std::string ProfileFieldText(const VoltageProfile& profile, ProfileField field);
// An edit's text read back into the profile: an empty level is "not
// entered", an unreadable width -1, an unreadable range end 0.
void SetProfileField(VoltageProfile& profile, ProfileField field, std::string_view text);

// The ten values (the levels to the range), not the name nor the id.
void CopyProfileValues(const VoltageProfile& source, VoltageProfile& destination);
// Copies `source` into every listed destination; false (nothing copied)
// when none is listed, so the copy dialog stays open.
bool CopyProfileTo(const VoltageProfile& source, std::vector<VoltageProfile>& profiles,
                   const std::vector<int>& destinations);

// The profiles of a settings file, each named "\"file.ext\".NAME". False
// when the file cannot be read; `message` then holds what to show.
struct ImportedProfiles {
  bool ok = false;
  std::string message;
  std::vector<VoltageProfile> profiles;
};
ImportedProfiles ImportVoltageProfiles(const std::string& path);

// ---- The option dialog's record ------------------------------------------------------

// The behaviour half of CPtoTxtAnaDlg. The profiles themselves are edited in
// the chart's settings while the dialog is open; the record keeps the list's
// selection, so the dialog reopens on the same row.
struct AnalogExportOptions {
  int selected = -1;  // index into the profile list, -1 when no row is chosen

  static AnalogExportOptions FromSettings(const ExportSettings& settings);
  void Store(ExportSettings& settings) const;
};

// ---- Writing ------------------------------------------------------------------------

// One line of the table: the time field, padded with blanks to the next
// multiple of 16 characters.
std::string AnalogTimeField(double seconds, int* internalError = nullptr);

// The file name a path gives: ".dat" is added when the path has no
// extension (or ends with a dot).
std::string AnalogOutputPath(const std::string& path);

// One signal written. `failed` means a message stopped the signal or the
// table carries error markers; `messages` are the messages in the order they
// arose (each shown once per signal).
struct AnalogSignalResult {
  bool failed = false;
  bool written = false;          // the file was written
  std::vector<std::string> messages;
  std::string table;             // the lines, as written
};

// Builds the table of `profile`'s row and writes it atomically to the path
// (with ".dat" added where needed). The chart's clocks must already be
// extended.
AnalogSignalResult SaveAsTextAnalog1(const CPlsDoc& doc, const VoltageProfile& profile, const std::string& path);

// The export: checks the selection, extends the clocks and writes the
// selected profile's row.
ExportResult WriteAnalog(CPlsDoc& doc, const AnalogExportOptions& options, const std::string& path);

}  // namespace pulsor
