#pragma once

#include <string>

#include "document/config.h"

class QApplication;

namespace pulsor {

// Process-wide set-up that every window of the editor relies on; call once
// right after the QApplication exists and before any widget is made.
void SetUpApplication(QApplication& app);

// The application object: what outlives every chart of one run, read at
// start and written at exit.
class CPlsApp {
 public:
  explicit CPlsApp(std::string programDir);

  void LoadSettings();
  // Writes ini.txt; false with the reason in `message` when it could not.
  bool SaveSettings(std::string* message = nullptr) const;

  AppSettings& settings() { return settings_; }
  const AppSettings& settings() const { return settings_; }
  const std::string& programDir() const { return programDir_; }

 private:
  std::string programDir_;
  AppSettings settings_;
};

}  // namespace pulsor
