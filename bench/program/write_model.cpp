// Writes the benchmarks' generated model to a model file, for the program benchmark to open:
//   program_write_model ENTITIES FILE.duz
// 5,000 entities with every leg kind give 126,023 elements.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include "elements/serial_classes.h"
#include "sql_rules/sql_types.h"
#include "support/generated_mcd.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s ENTITIES FILE.duz\n", argv[0]);
        return 2;
    }
    registerSerialClasses();
    CZizarirDoc doc;
    doc.ResetSettings();
    doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    bench_model::GenerateWithEveryLegKind(doc, std::atoi(argv[1]));
    std::printf("%lld elements\n", static_cast<long long>(doc.m_objets.size()));
    return doc.OnSaveDocument(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
