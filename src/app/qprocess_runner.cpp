/*
 * Starts a program directly with its arguments, forwards its output to this process's channels and
 * blocks in one waitForFinished until it ends or maxSeconds runs out. A program still running at
 * the limit is killed and reported TimedOut. A crash or an error is reported Failed.
 */
#include "app/qprocess_runner.h"

#include <QProcess>
#include <QStringList>

namespace pulsor {

ProcessRunner::Outcome QProcessRunner::Run(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::string& workingDirectory, double maxSeconds) {
  QProcess process;
  QStringList args;
  for (const std::string& argument : arguments) args << QString::fromStdString(argument);
  process.setProgram(QString::fromStdString(program));
  process.setArguments(args);
  if (!workingDirectory.empty()) process.setWorkingDirectory(QString::fromStdString(workingDirectory));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(30000)) return Outcome::NotStarted;
  const int limitMs = maxSeconds >= 2e6 ? -1 : static_cast<int>(maxSeconds * 1000);
  // False means either the limit ran out with the program still running, or an error occurred
  // after it had stopped.
  if (!process.waitForFinished(limitMs)) {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
      return Outcome::TimedOut;
    }
    return Outcome::Failed;
  }
  return process.exitStatus() == QProcess::CrashExit ? Outcome::Failed : Outcome::Finished;
}

}  // namespace pulsor
