/*
 * Draws the start-up picture. The constructor makes a frameless splash window of 480 by 280 and
 * centres it on the primary screen. paintEvent paints a vertical gradient, a hanger outline and
 * two lines of text on each repaint.
 */
#include "SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace shell {

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    resize(480, 280);
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
    p.fillRect(rect(), sky);
    // A hanger drawn as the program's mark.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPoint hook(width() / 2, 50);
    // Qt takes arc angles in sixteenths of a degree: the hook starts at 180 degrees and runs 270
    // degrees clockwise.
    p.drawArc(QRect(hook.x() - 12, hook.y() - 20, 24, 24), 180 * 16, -270 * 16);
    // The polyline ends at its first point, which closes the triangle under the hook. Its lower
    // corners sit 110 pixels to either side and 70 pixels below.
    p.drawPolyline(QPolygon({QPoint(hook.x(), hook.y() + 4), QPoint(hook.x() - 110, hook.y() + 70),
                             QPoint(hook.x() + 110, hook.y() + 70), QPoint(hook.x(), hook.y() + 4)}));
    QFont title(QStringLiteral("Noto Serif CJK SC"), 26, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 140, width(), 50), Qt::AlignCenter, QStringLiteral("服装进销存管理系统"));
    p.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 11));
    p.drawText(QRect(0, 200, width(), 30), Qt::AlignCenter, QStringLiteral("正在启动，请稍候……"));
}

} // namespace shell
