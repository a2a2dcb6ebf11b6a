#pragma once
// How a dialog refuses what was typed: the message box with the program's
// caption, then the offending field selected so it can be typed over.

#include <string_view>

class QWidget;

namespace pulsor {

// The message keeps its line breaks; "\r\n" is shown as one.
void ShowEntryError(QWidget* dialog, std::string_view message, QWidget* field = nullptr);

}  // namespace pulsor
