#pragma once
// Qt's own French catalogue, completed with the few texts of Qt's dialogs that it leaves in
// English: the two-sided printing choices of the print dialog's "Options" tab and the file
// chooser's "Folder" type.
#include <QTranslator>

class QtFrenchTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
