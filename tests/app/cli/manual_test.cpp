// The manual's command-line part is the program's own help, word for word:
// `pulsor --help` and `pulsor COMMAND --help` for every command the first
// lists. scripts/update-manual rewrites it after the help changes.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

namespace pulsor {
namespace {

QString HelpOf(std::vector<std::string> args) {
  args.push_back("--help");
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine(args, out, err), kExitOk);
  return QString::fromStdString(out.str());
}

QString Manual() {
  QFile file(PULSOR_SOURCE_DIR "/doc/manual/index.html");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}


TEST(Manual, HoldsTheHelpOfTheProgramAndOfEveryCommand) {
  const QString manual = Manual();
  const QString overview = HelpOf({});
  QStringList commands;
  const QRegularExpression listed(R"(^\s+pulsor ([a-z][a-z0-9-]*) )", QRegularExpression::MultilineOption);
  for (auto match = listed.globalMatch(overview); match.hasNext();) commands << match.next().captured(1);
  // The overview lists the four commands this program has at least.
  for (const char* command : {"dump", "convert", "render", "compare"}) {
    EXPECT_TRUE(commands.contains(command)) << command;
  }

  const char* stale = "; run scripts/update-manual";
  EXPECT_TRUE(manual.contains("<pre class=\"help\" id=\"help\">" + overview.toHtmlEscaped() + "</pre>"))
      << "pulsor --help" << stale;
  for (const QString& command : commands) {
    const QString help = HelpOf({command.toStdString()});
    EXPECT_TRUE(help.startsWith("Usage: pulsor " + command)) << command.toStdString();
    EXPECT_TRUE(manual.contains("<pre class=\"help\">" + help.toHtmlEscaped() + "</pre>")) << "pulsor " << command.toStdString() << " --help" << stale;
    EXPECT_TRUE(manual.contains("<h3 id=\"help-" + command + "\">")) << command.toStdString();
  }
}

// Every menu of the editor has its section, named as the menu bar shows it.
TEST(Manual, HasASectionPerMenu) {
  const QString manual = Manual();
  for (const char* menu : {"ﾌｧｲﾙ(F)", "編集(E)", "波形生成(G)", "表示(V)", "挿入(I)", "ｳｨﾝﾄﾞｳ(W)", "ﾍﾙﾌﾟ(H)"}) {
    EXPECT_TRUE(manual.contains(QRegularExpression("<h2 id=\"[a-z-]+\">" + QRegularExpression::escape(QString::fromUtf8(menu)))))
        << menu;
  }
}

}  // namespace
}  // namespace pulsor
