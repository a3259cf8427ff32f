// The installed desktop entry and the running window know each other, as a dock or a Wayland
// compositor matches them: the entry's StartupWMClass is the class in the window's WM_CLASS,
// read from the X server, and its name is the desktop file name the program gives Qt; the
// icon it names is installed at the sizes desktops ask for.
//   Usage: LauncherKnowsTheWindow CMAKE BUILD_DIR WORK_DIR   (on an X server)
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <map>

#include "ui/Application.h"

namespace {

QString cmake;
QString buildDir;
QString prefix;

// The keys of the entry's [Desktop Entry] group, untranslated ones only.
std::map<QString, QString> EntryKeys(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  std::map<QString, QString> keys;
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) inEntry = line == "[Desktop Entry]";
    const qsizetype equals = line.indexOf(u'=');
    if (inEntry && equals > 0 && !line.startsWith(u'#')) {
      keys[line.left(equals)] = line.mid(equals + 1);
    }
  }
  return keys;
}

// Its output, once it has ended within 20 s.
QString Run(const QString& command, const QStringList& arguments) {
  QProcess process;
  process.start(command, arguments);
  if (!process.waitForFinished(20000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

class LauncherKnowsTheWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QDir(prefix).removeRecursively();
    QVERIFY(QDir().mkpath(prefix));
    QCOMPARE(QProcess::execute(cmake, {"--install", buildDir, "--prefix", prefix}), 0);
    const QStringList entries =
        QDir(prefix + "/share/applications").entryList({"*.desktop"}, QDir::Files);
    QCOMPARE(entries.size(), 1);
    entry_ = prefix + "/share/applications/" + entries.front();
  }

  void entryIsNamedAsTheProgramSaysItsDesktopFile() {
    QCOMPARE(QFileInfo(entry_).fileName(), QGuiApplication::desktopFileName() + ".desktop");
  }

  // The installed program's window, as the X server has it.
  void entryNamesTheClassOfTheWindow() {
    QProcess program;
    program.start(prefix + "/bin/vordalin", {});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
      program.kill();
      program.waitForFinished();
    });
    const QString window = Run("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                           QString::number(program.processId())})
                               .section(u'\n', 0, 0);
    QVERIFY(!window.isEmpty());
    // WM_CLASS(STRING) = "instance", "class"
    const QString said = Run("xprop", {"-id", window, "WM_CLASS"});
    const QStringList parts = said.section(u'=', 1).split(u',');
    QVERIFY2(parts.size() == 2, qPrintable(said));
    const QString windowClass = parts[1].trimmed().remove(u'"');
    QVERIFY(!windowClass.isEmpty());
    QCOMPARE(EntryKeys(entry_)["StartupWMClass"], windowClass);
  }

  void iconAtTheDesktopsSizes() {
    const QString icon = EntryKeys(entry_)["Icon"];
    QVERIFY(!icon.isEmpty());
    const QString hicolor = prefix + "/share/icons/hicolor/";
    for (int size : {32, 48, 64, 128, 256}) {
      const QString path = hicolor + QStringLiteral("%1x%1/apps/").arg(size) + icon + ".png";
      QCOMPARE(QImage(path).size(), QSize(size, size));
    }
    QFile scalable(hicolor + "scalable/apps/" + icon + ".svg");
    QVERIFY(scalable.open(QIODevice::ReadOnly));
    QVERIFY(scalable.readAll().contains("<svg"));
  }

 private:
  QString entry_;
};

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("Usage: LauncherKnowsTheWindow CMAKE BUILD_DIR WORK_DIR\n", stderr);
    return 2;
  }
  cmake = QString::fromLocal8Bit(argv[1]);
  buildDir = QString::fromLocal8Bit(argv[2]);
  prefix = QString::fromLocal8Bit(argv[3]) + "/prefix";
  int testArgc = 1;
  Application application(testArgc, argv);
  LauncherKnowsTheWindow test;
  return QTest::qExec(&test, testArgc, argv);
}

#include "LauncherKnowsTheWindow.moc"
