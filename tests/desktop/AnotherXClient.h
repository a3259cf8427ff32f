// Another X client, as another program on the desktop: the test program started again with
// an option, to read the clipboard or the selection the test's window holds.
#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstring>

namespace another_client {

inline constexpr char kReadOption[] = "--print-x-selection";

// In main(), before anything else: where this run is the reader, prints what it read and
// returns true.
inline bool ReadIfAsked(int argc, char* argv[]) {
  if (argc != 3 || std::strcmp(argv[1], kReadOption) != 0) return false;
  QGuiApplication reader(argc, argv);
  const auto mode =
      std::strcmp(argv[2], "primary") == 0 ? QClipboard::Selection : QClipboard::Clipboard;
  std::fputs(QGuiApplication::clipboard()->text(mode).toUtf8().constData(), stdout);
  return true;
}

// What the other client reads from "clipboard" or "primary": this program answers its
// request meanwhile, so the event loop runs while it waits.
inline QString Read(const QString& which) {
  QProcess reader;
  reader.start(QCoreApplication::applicationFilePath(), {kReadOption, which});
  if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 10000)) {
    reader.kill();
    reader.waitForFinished();
    return "(no answer)";
  }
  return QString::fromUtf8(reader.readAllStandardOutput());
}

}  // namespace another_client
