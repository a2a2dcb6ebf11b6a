#pragma once
// Time-scale rows (extra rulers between the signal rows) and the ruler
// band's own units.
//
// The scale dialog is the row dialogs' TimeScaleOptions (model/row_options.h):
// the same fields and messages whether a scale row is added, inserted or
// changed. Adding and inserting start it from the ruler band's units.

#include <string>

#include "document/document.h"
#include "model/row_options.h"

namespace pulsor {

// "追加する目盛のｽﾀｲﾙ" as "時間目盛(&M)" and "時間目盛の挿入(&M)" open it:
// filled from the ruler band's unit settings.
TimeScaleOptions TimeScaleOptionsOfRuler(const TimeAxis& axis);

// A new time-scale row with the scale of `options`: kind 0 named
// TimeScaleRowName, in the font of the default row style, as high as that
// font's size + 24. Gives the message to show (the row is not made), or an
// empty text.
std::string MakeTimeScaleRow(const CPlsDoc& doc, const TimeScaleOptions& options, CSignal& row);

// OK of "時間目盛の追加" (`at` -1: appended) or "時間目盛の挿入" (`at` the row
// at the tracking pointer, appended when there is none): the row goes in
// before row `at`, the annotations move as `pasteMode` says, and the change is
// committed. Gives the message to show, the dialog staying open, or an empty
// text; `index` (when given) receives the new row's index.
std::string AddTimeScaleRow(CPlsDoc& doc, const TimeScaleOptions& options, int at, int pasteMode,
                            int* index = nullptr);

// "目盛の拡張設定" of the display-style dialog: the ruler band's own unit
// width ("目盛の幅を独自に設定する(&V)", "幅(&W):", "単位の名前(&U):",
// "単位の表示(&P):").
struct RulerUnitsEntry {
  bool custom = false;
  std::string widthText;
  std::string unitName;
  int32_t unitPosition = TimeScaleOptions::UNIT_HIDDEN;

  static RulerUnitsEntry Of(const TimeAxis& axis);
  // Stores the units into `axis` (a plain time ruler without `custom`), or
  // gives the message of a width that does not read or is 0 and leaves the
  // axis as it was. The display-style dialog commits with its other fields.
  std::string Apply(TimeAxis& axis) const;
};

}  // namespace pulsor
