// The floor of start-up: the toolkit's application and one plain top-level
// window, nothing else, placed and sized as Quillfen places its main window
// (10 pixels in from the screen's edges), so that both get the same backing
// store. The start-up benchmark (tools/startup_bench.sh) measures Quillfen
// against it in the same build and on the same display.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(10, 10, screen.width() - 20, screen.height() - 20);
  window.show();
  return app.exec();
}
