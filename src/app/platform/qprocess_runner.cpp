/*
 * Starts a program directly with its arguments, forwards its output to this process's channels and
 * waits up to 30 seconds for it to start. It then waits for the end in slices of at most 100 ms,
 * so stopRequested is asked between slices and a time limit can be enforced. A stop request or an
 * expired limit kills the program; a maxSeconds of 2e6 or more means no limit.
 */
#include "app/platform/qprocess_runner.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>

namespace pulsor {

namespace {

// How often a wait looks whether the user asked to stop.
constexpr qint64 kStopPollMs = 100;

void Kill(QProcess& process) {
  process.kill();
  // Gives the killed process up to five seconds to be reaped before Run returns.
  process.waitForFinished(5000);
}

}  // namespace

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
  // For example, 1.5 seconds becomes 1500 ms; -1 marks no limit.
  const qint64 limitMs = maxSeconds >= 2e6 ? -1 : static_cast<qint64>(maxSeconds * 1000);
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // With a 250 ms limit and 180 ms gone the slice is 70 ms; once the limit has passed it is 0.
    qint64 slice = limitMs < 0 ? kStopPollMs : std::clamp<qint64>(limitMs - clock.elapsed(), 0, kStopPollMs);
    // With no limit and no stop callback, nothing needs polling, so a single wait with no timeout
    // is used.
    if (!stopRequested && limitMs < 0) slice = -1;
    if (process.waitForFinished(static_cast<int>(slice))) break;
    // The wait returned false though the program is no longer running, so it ended in an error
    // rather than a timeout.
    if (process.state() == QProcess::NotRunning) return Outcome::Failed;
    if (stopRequested && stopRequested()) {
      Kill(process);
      return Outcome::Failed;
    }
    if (limitMs >= 0 && clock.elapsed() >= limitMs) {
      Kill(process);
      return Outcome::TimedOut;
    }
  }
  return process.exitStatus() == QProcess::CrashExit ? Outcome::Failed : Outcome::Finished;
}

}  // namespace pulsor
