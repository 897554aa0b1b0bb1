#pragma once

// The system clipboard as another program sees it, read or written by xclip on the X server
// of DISPLAY. xclip asks this process for the data, so the event loop keeps running meanwhile.

#include "support/pictures.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStringList>

namespace testing_support {

struct Reading {
    bool ok = false;
    QByteArray data;
};

inline Reading runXclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        QStringList { QStringLiteral("-selection"), QStringLiteral("clipboard") } + arguments);
    if (!xclip.waitForStarted(5000))
        return {};
    if (!input.isNull()) {
        xclip.write(input);
        xclip.closeWriteChannel();
    }
    QElapsedTimer timer;
    timer.start();
    while (xclip.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        xclip.waitForFinished(5);
    }
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return { xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0,
        xclip.readAllStandardOutput() };
}

inline Reading readClipboard(const QString& target)
{
    return runXclip({ QStringLiteral("-t"), target, QStringLiteral("-o") });
}

// An image in 32-bit RGB at a pixel ratio of 1, so that pictures compare pixel for pixel.
inline QImage pngPicture(const Reading& reading)
{
    return rgb(QImage::fromData(reading.data, "PNG"));
}

} // namespace testing_support
