#pragma once
// The printer and page set-up that every print of the program starts from. "Configuration
// de l'impression" (the page set-up dialog) and the print dialog change it; the next print,
// preview or quick print takes it as they left it.
class QPrinter;
class QWidget;

QPrinter& SharedPrinter();

// The page set-up dialog on the shared printer; true when it was confirmed.
bool RunPageSetup(QWidget* parent);
