#include "Classifiers/OVLModelRegistrationU.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  RegisterModelClasses();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OVLClient"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("VOR"));
  window.resize(1024, 700);
  window.show();
  return QApplication::exec();
}
