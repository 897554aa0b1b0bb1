#pragma once

namespace platform {

// Windows' own platform plugin with text through FreeType, as on Linux, so that the figure, its
// labels and the answer come out pixel for pixel the same.
inline constexpr char windowsPlatform[] = "windows:fontengine=freetype";

// For the window, before the application object is made: on Windows, unless QT_QPA_PLATFORM
// says otherwise, windowsPlatform; elsewhere the platform's own choice.
void chooseFontEngine();

// For the command line, before the application object is made: a platform that needs no display
// but finds the fonts (offscreen; on Windows its own plugin), and on Windows, where a window
// program has no console, what it prints goes to the console it was started from.
void prepareCommandLine();

} // namespace platform
