#pragma once
// The "OK" and "Annuler" row that ends the program's small dialogs, with French labels
// whatever translations Qt has loaded.
class QDialog;
class QDialogButtonBox;

// Buttons "OK" (default, object name "ok") and "Annuler" ("annuler") tied to the dialog's
// accept and reject; the caller puts the box in its layout.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);
