#pragma once

// Registers every class that the model file, the undo snapshots and the clipboard
// stream store by name. Called once by main() and by every test main: static
// initialisers would be dropped by the linker in a static library.
void registerSerialClasses();
