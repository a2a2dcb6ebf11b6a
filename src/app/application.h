#pragma once

class QApplication;

namespace pulsor {

// Process-wide set-up that every window of the editor relies on; call once
// right after the QApplication exists and before any widget is made.
void SetUpApplication(QApplication& app);

}  // namespace pulsor
