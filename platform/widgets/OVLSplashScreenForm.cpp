#include "platform/widgets/OVLSplashScreenForm.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The background: a dark blue field with a few bus-bar lines and the program's name.
QPixmap Background() {
  QPixmap pixmap(TSplashScreenForm::BackgroundWidth, TSplashScreenForm::BackgroundHeight);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient field(0, 0, 0, pixmap.height());
  field.setColorAt(0, QColor(20, 52, 96));
  field.setColorAt(1, QColor(8, 24, 48));
  painter.fillRect(pixmap.rect(), field);
  painter.setPen(QPen(QColor(255, 255, 255, 40), 2));
  for (int line = 0; line < 3; ++line) {
    const int y = 230 + line * 26;
    painter.drawLine(40, y, 560, y);
    for (int x = 80 + line * 40; x < 560; x += 120) painter.drawLine(x, y, x, y + 18);
  }
  QPainterPath bolt;
  bolt.moveTo(470, 60);
  bolt.lineTo(440, 130);
  bolt.lineTo(468, 130);
  bolt.lineTo(448, 190);
  bolt.lineTo(505, 110);
  bolt.lineTo(475, 110);
  bolt.lineTo(495, 60);
  bolt.closeSubpath();
  painter.fillPath(bolt, QColor(255, 196, 0));
  QFont title = painter.font();
  title.setPixelSize(96);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(QRect(40, 60, 380, 130), Qt::AlignLeft | Qt::AlignVCenter, u"VOR"_s);
  return pixmap;
}

}  // namespace

TSplashScreenForm::TSplashScreenForm(const QString& AVersion, QWidget* AParent)
    : QWidget(AParent, Qt::SplashScreen | Qt::FramelessWindowHint),
      FBackground(new QLabel(this)),
      FVersion(new QLabel(this)),
      FStatus(new QLabel(this)) {
  setObjectName(u"SplashScreenForm"_s);
  setWindowTitle(u"VOR"_s);
  setFixedSize(BackgroundWidth, BackgroundHeight);
  FBackground->setObjectName(u"imgBackground"_s);
  FBackground->setPixmap(Background());
  FBackground->setGeometry(rect());
  QPalette light = palette();
  light.setColor(QPalette::WindowText, QColor(230, 236, 245));
  FVersion->setObjectName(u"lblVersion"_s);
  FVersion->setPalette(light);
  FVersion->setAttribute(Qt::WA_TranslucentBackground);
  FStatus->setObjectName(u"lblStatus"_s);
  FStatus->setPalette(light);
  FStatus->setAttribute(Qt::WA_TranslucentBackground);
  FStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FStatus->setGeometry(8, height() - 28, width() - 16, 22);
  if (AVersion.isEmpty()) {
    FVersion->hide();
  } else {
    FVersion->setText(u"Версия "_s + AVersion);
    FVersion->adjustSize();
    FVersion->move(VersionRight - FVersion->width(), 196);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TSplashScreenHost::~TSplashScreenHost() { HideSplashScreen(); }

void TSplashScreenHost::ShowSplashScreen(const QString& AVersion) {
  if (FSplashForm != nullptr) return;
  FPainted.invalidate();
  FSplashForm = new TSplashScreenForm(AVersion);
  FSplashForm->setAttribute(Qt::WA_DeleteOnClose);
  FSplashForm->show();
  QCoreApplication::processEvents();
}

void TSplashScreenHost::UpdateStatusStr(const QString& ANewStatus) {
  if (FSplashForm == nullptr) return;
  FSplashForm->StatusLabel()->setText(ANewStatus);
  if (FPainted.isValid() && FPainted.elapsed() < KRepaintInterval) return;  // painted with the next
  FSplashForm->StatusLabel()->repaint();
  QCoreApplication::processEvents();
  FPainted.start();
}

void TSplashScreenHost::HideSplashScreen() {
  if (FSplashForm == nullptr) return;
  FSplashForm->hide();
  delete FSplashForm.data();
}
