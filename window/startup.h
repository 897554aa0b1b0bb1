#pragma once

namespace window {

// Qt aborts, with a core dump, when no platform plugin can start (no display, DISPLAY pointing
// nowhere). Until startupFinished(), that ends the program with one line on standard error and
// exit status 1 instead. Messages of the start are held back until then; the platform's reason
// for failing goes into that line.
void exitQuietlyWithoutDisplay();
void startupFinished();

// Windows' own platform plugin with text through FreeType, as on Linux, so that the figure, its
// labels and the answer come out pixel for pixel the same.
inline constexpr char windowsPlatform[] = "windows:fontengine=freetype";

// On Windows, unless QT_QPA_PLATFORM says otherwise: windowsPlatform. Call it before the
// application object is made.
void chooseFontEngine();

} // namespace window
