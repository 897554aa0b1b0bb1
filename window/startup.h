#pragma once

namespace window {

// Qt aborts, with a core dump, when no platform plugin can start (no display, DISPLAY pointing
// nowhere). Until startupFinished(), that ends the program with one line on standard error and
// exit status 1 instead. Messages of the start are held back until then; the platform's reason
// for failing goes into that line.
void exitQuietlyWithoutDisplay();
void startupFinished();

} // namespace window
