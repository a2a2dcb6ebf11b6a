#pragma once
// The combo box that chooses a line style: a solid bar, then the dashed,
// dotted and "(なし)" entries, so the item index is the style code.

class QComboBox;

namespace pulsor {

void FillLineStyleCombo(QComboBox* combo);

}  // namespace pulsor
