// The floor of start-up: the toolkit's application and one main window
// with a menu bar of the program's five menu titles and one line of text
// laid out in the program's font (DejaVu Sans, 12 pixels), nothing else,
// placed and sized as Quillfen places its main window (10 pixels in from
// the screen's edges), so that both get the same backing store. The
// start-up benchmark (tools/startup_bench.sh) measures Quillfen against it
// in the same build and on the same display.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  for (const char* title : {"&File", "&Checks", "&Utilities", "&Options", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  auto* line = new QLabel(QStringLiteral("No Account Open"));
  line->setFont(font);
  line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  window.setCentralWidget(line);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(10, 10, screen.width() - 20, screen.height() - 20);
  window.show();
  return app.exec();
}
