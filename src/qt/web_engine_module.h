#pragma once
// What the client finds in the web engine module (libvantry-web.so beside the
// executable): plain C entry points, looked up by name when the module loads.

#include <QWidget>

extern "C" {
// Called when a page finished loading, with whether it loaded.
using VantryWebLoaded = void (*)(void* context, bool ok);
// Makes the web view filling `host`; `loaded` is called with `context` after
// each load.
using VantryMakeWebViewFn = QWidget* (*)(QWidget* host, VantryWebLoaded loaded, void* context);
// Loads a checked http or https address (UTF-8) into a view made above.
using VantryLoadWebViewFn = void (*)(QWidget* view, const char* address);
}
