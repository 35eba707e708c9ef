#include "core/async/completer.h"

// The notifier is declared in the header; this file gives moc a place to put it.
