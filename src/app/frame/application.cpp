#include "app/frame/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

#include "app/frame/app_texts.h"

namespace pulsor {

namespace {

// Qt's texts in Japanese, except the command line parser's: the command
// line speaks English, the editor Japanese.
class EditorTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QCommandLineParser") == 0) return {};
    return QTranslator::translate(context, sourceText, disambiguation, n);
  }
};

}  // namespace

void SetUpApplication(QApplication& app) {
  // Qt adopts the user's locale for the C library; numbers in files and
  // entry fields always use a dot.
  std::setlocale(LC_NUMERIC, "C");
  // No display name: Qt would append it to every dialog's caption, and the
  // captions are the program's own texts.
  app.setApplicationName(QString::fromUtf8(ui::AppTitle));
  app.setOrganizationName("pulsor");
  // Charts store this face name; IPAPGothic has nearly the same metrics.
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
  QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
  // The program speaks Japanese whatever the desktop's language: Qt's own
  // dialogs and buttons (the file dialog, "Cancel") are translated too.
  static EditorTranslator qtTexts;
  if (qtTexts.isEmpty()) qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!qtTexts.isEmpty()) app.installTranslator(&qtTexts);
}

CPlsApp::CPlsApp(std::string programDir) : programDir_(std::move(programDir)) {}

void CPlsApp::LoadSettings() { settings_.Load(programDir_); }

bool CPlsApp::SaveSettings(std::string* message) const { return settings_.Save(programDir_, message); }

}  // namespace pulsor
