/*
 * Collects Qt's messages while the application starts and, separately, installs Qt's Japanese
 * texts. The handler fills file-level variables that startupFinished() replays and empties, so the
 * two calls form a pair around the application's construction. loadQtTranslations() uses none of
 * that state, but needs the application object to exist.
 */
#include "window/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace window {

namespace {

    QtMessageHandler previousHandler = nullptr;
    QString platformReason;
    QStringList heldBack;

    void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtFatalMsg) {
            const QString reason = platformReason.isEmpty() ? message : platformReason;
            std::fprintf(stderr, "pythagoras-drill: %s\n",
                qPrintable(QStringLiteral("画面に接続できません (%1)").arg(reason.simplified())));
            std::fflush(stderr);
            // Returning from a fatal message would let Qt abort.
            std::_Exit(1);
        }
        // Only the prefix is compared, so "qt.qpa.plugin" matches too; the first such message is
        // kept as the reason.
        const bool fromPlatform = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
        if (fromPlatform && platformReason.isEmpty())
            platformReason = message;
        heldBack.append(message);
    }

} // namespace

void exitQuietlyWithoutDisplay() { previousHandler = qInstallMessageHandler(startupHandler); }

void startupFinished()
{
    // Restored before the replay, or each warning would be appended to heldBack while the loop
    // walks it.
    qInstallMessageHandler(previousHandler);
    // The platform started after all: what it said on the way is shown as usual.
    for (const QString& message : std::as_const(heldBack))
        qWarning("%s", qPrintable(message));
    heldBack.clear();
    platformReason.clear();
}

bool loadQtTranslations()
{
    const QString folders[] = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        // The application owns the translator that stays installed; a failed one is deleted before
        // the next folder is tried.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_ja"), folder)
            && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace window
