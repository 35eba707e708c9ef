#include "program/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace porlu::core {

void applyDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kDesktopFileName));
}

void applyWindowIcon()
{
    // The sizes a title bar and a task switcher ask for. Adding them decodes them and loads every image-format
    // plugin, which is why this waits for the first frame.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/program/icons/%1x%1/apps/porlu-market.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

} // namespace porlu::core
