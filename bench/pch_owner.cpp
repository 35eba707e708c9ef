// Compiles the page benchmarks' precompiled header with their own flags; nothing else is in this library.
