#pragma once

namespace window {

// Qt aborts, with a core dump, when no platform plugin can start (no display, DISPLAY pointing
// nowhere). Until startupFinished(), that ends the program with one line on standard error and
// exit status 1 instead. Messages of the start are held back until then; the platform's reason
// for failing goes into that line.
void exitQuietlyWithoutDisplay();
void startupFinished();

// Qt's own dialogs (print, preview, files) in Japanese, as the rest of the program is, whatever
// the system's language: Qt's translations from the folder beside the program (the Windows
// folder carries them) or from Qt's own (Debian's qt6-translations-l10n), then the program's
// own catalogue of the words Qt's leaves in English. Where neither has them, those dialogs stay
// as Qt wrote them. Returns whether Qt's were found.
bool loadQtTranslations();

// The program keeps no settings, and Qt's file dialog would keep its folder and history in
// QtProject.conf among the user's settings: on Linux that file is sent where none can be made.
// (On Windows Qt keeps them in the registry, which a path does not move.)
void keepNoSettings();

} // namespace window
