#pragma once

#include <thread>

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

// Fontconfig's loading of its configuration and font list, the largest single step of start-up,
// on a thread of its own while the application object connects to the display, so that the
// window's first font finds it done. Made before the application object; wait() before the
// first font is used (the destructor waits too). Does nothing where the toolkit does not use
// fontconfig.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Whether loading runs on its own thread (false where there is nothing to load ahead, or
    // where the environment would change under it).
    bool started() const { return m_thread.joinable(); }
    void wait();

private:
    std::thread m_thread;
};

} // namespace window
