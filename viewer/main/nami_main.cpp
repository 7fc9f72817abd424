// Program start of the viewer.
#include "platform/namiapplication.h"

#include <QMainWindow>

int main(int argc, char **argv) {
  NamiApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("NAMIVer1.1β5"));
  window.show();
  return app.exec();
}
