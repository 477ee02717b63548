// The drawing of a model generated from a script: no leg runs through an entity, an
// association, a CIF or the block of untreated statements that it does not join, and no
// label of a leg (its cardinality, its role) lies under such a shape, over another label
// or under another leg, for the models of the shared sample scripts. The boxes, the legs'
// segments and the labels' rectangles are those the program computes for a window that
// shows the attributes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "layout_check.h"
#include "model/zizarir_doc.h"
#include "retro/generation_mcd.h"
#include "retro_support.h"
#include "sql_rules/sql_types.h"
#include "support/shared_dir.h"

namespace {

struct Sample {
    const char* file;
    int sgbd;
    const char* quotes;
};

class GeneratedLayout : public ::testing::TestWithParam<Sample> {};

TEST_P(GeneratedLayout, LegsAndLabelsKeepClearOfTheShapes)
{
    const Sample& sample = GetParam();
    const QString script = retrotest::ReadSample(QString::fromLatin1(sample.file));
    if (script.isEmpty())
        GTEST_SKIP() << "shared sample scripts absent";
    auto a = retrotest::Analyse(script, sample.sgbd, QString::fromLatin1(sample.quotes));
    ASSERT_EQ(a->ErrorText(), QString());
    CZizarirDoc doc;
    doc.ResetSettings();
    retrotest::MeasuringView window;
    doc.AttachView(&window);
    McdBuilder builder(doc, &window);
    GenerateMcd(*a, builder);
    const retrotest::LayoutFaults faults = retrotest::CheckLayout(doc, window);
    if (qEnvironmentVariableIsSet("ZIZARIR_LAYOUT_PICTURES") && faults.legs < 1000)
        retrotest::SaveLayoutPicture(doc, window, QFileInfo(QString::fromLatin1(sample.file)).completeBaseName()
                                                      + QLatin1Char('_') + QFileInfo(QString::fromLatin1(sample.file)).dir().dirName());
    doc.DetachView(&window);
    EXPECT_GT(faults.legs, 0);
    EXPECT_FALSE(faults.outOfBounds);
    EXPECT_EQ(faults.Total(), 0) << faults.Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, GeneratedLayout,
                         ::testing::Values(Sample{"postgresql/chinook.sql", SGBD_POSTGRESQL, "\""},
                                           Sample{"mysql/chinook.sql", SGBD_MYSQL, "`"},
                                           Sample{"sqlite/chinook.sql", SGBD_SQLITE, "[]"},
                                           Sample{"oracle/chinook.sql", SGBD_ORACLE, "\""},
                                           Sample{"sqlserver/chinook.sql", SGBD_SQLSERVER, "[]"},
                                           Sample{"db2/chinook.sql", SGBD_DB2, "\""},
                                           Sample{"db2/quartz.sql", SGBD_DB2, "\""},
                                           Sample{"sybase/quartz.sql", SGBD_SYBASE, "[]"},
                                           Sample{"mariadb/spring_batch.sql", SGBD_MARIADB, "`"},
                                           Sample{"postgresql/synthetic_2000.sql", SGBD_POSTGRESQL, "\""},
                                           Sample{"mysql/synthetic_2000.sql", SGBD_MYSQL, "`"},
                                           Sample{"sqlite/synthetic_2000.sql", SGBD_SQLITE, "\""}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
