#pragma once

#include <functional>
#include <memory>

namespace platform {
class Application;
}

// Runs the application that `make` makes in the page's canvas, on the
// browser's services: it starts at once, and the browser's frames drive its
// loop after main has returned. An application already running is stopped
// first, as the desktop's program is stopped, and replaced. Answers main's
// status: 0 when it runs, the runtime error's status when it could not
// start. The page is told when the application ends (TellPage).
int RunInPage(const std::function<std::unique_ptr<platform::Application>()>& make);

// Tells the page that the program is over with `status`; the page shows what
// it printed last.
void TellPage(int status);
