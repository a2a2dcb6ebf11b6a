#pragma once
// The small parts the dialogs are built from: the OK/Cancel row, named
// fields (the tests find them by their object names), choice lists, and
// asking for a colour.

#include <QComboBox>
#include <cstddef>
#include <cstdint>
#include <string>

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QString;
class QWidget;

namespace pulsor {

// OK and Cancel, accepting and rejecting `dialog`; the caller places the row.
QDialogButtonBox* OkCancel(QDialog* dialog);

// A combo offering `count` choices, on the first one.
QComboBox* ChoiceCombo(QWidget* parent, const char* const* choices, size_t count, const char* name);

template <size_t N>
QComboBox* Choices(QWidget* parent, const char* const (&choices)[N], const char* name) {
  return ChoiceCombo(parent, choices, N, name);
}

// The same on choice `current`, or on the first for a code the list does not
// offer.
template <size_t N>
QComboBox* Choices(QWidget* parent, const char* const (&choices)[N], int current, const char* name) {
  QComboBox* combo = ChoiceCombo(parent, choices, N, name);
  combo->setCurrentIndex(current >= 0 && current < static_cast<int>(N) ? current : 0);
  return combo;
}

QCheckBox* Check(QWidget* parent, const char* text, bool on, const char* name);
QLineEdit* Edit(QWidget* parent, const std::string& text, const char* name);

// An editable combo that takes no typed text into its list.
QComboBox* EditableCombo(QWidget* parent, const char* name);

// Shows `text` in an editable combo: as its item when it has one, so that
// finishing the edit does not count as choosing that item once more.
void ShowComboText(QComboBox* combo, const QString& text);

// Asks for a colour (0x00BBGGRR) starting from `color`; false when cancelled,
// and `color` then stays as it was.
bool AskColor(QWidget* parent, int32_t& color);

}  // namespace pulsor
