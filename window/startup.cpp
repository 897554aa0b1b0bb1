#include "window/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

namespace {

    // The first of the folders that has the catalogue, installed; whether one had it.
    bool installCatalogue(const QString& name, std::initializer_list<QString> folders)
    {
        for (const QString& folder : folders) {
            auto* translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
                return true;
            delete translator;
        }
        return false;
    }

} // namespace

bool loadQtTranslations()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const bool qtOwn = installCatalogue(QStringLiteral("qtbase_ja"),
        { programFolder.filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) });
    // The program's own, after Qt's, for the words Qt's leaves in English: beside the program
    // (the Windows folder, the build tree), or where the Debian package puts it.
    installCatalogue(QStringLiteral("pythagoras-drill_ja"),
        { programFolder.filePath(QStringLiteral("translations")),
            programFolder.filePath(QStringLiteral("../share/pythagoras-drill/translations")) });
    return qtOwn;
}

void keepNoSettings()
{
#ifndef Q_OS_WIN
    // A file, not a folder: nothing can be made under it, by any user.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
#endif
}

} // namespace window
