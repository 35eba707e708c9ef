// Compiles the tests' precompiled header with the tests' own flags; nothing else is in this library.
