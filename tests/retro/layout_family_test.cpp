// The drawing of the models people bring, built back from their scripts: generated schemas
// of 10 to 100 tables shaped as applications are (a "users" table that 25 others refer to,
// some twice under other names; junction tables of many-to-many links, of three, and of
// two that fix a third table (a CIF); chains of tables; tables referring to five others; a
// table referring to itself; a nullable unique key). Each script is reverse-engineered into a model that is saved and
// opened again, measured with the machine's fonts as the program measures it when it opens
// the file: no leg runs through a box it does not join, and no label lies under a shape,
// over another label or under another leg.
#include <gtest/gtest.h>


#include <algorithm>
#include <memory>

#include "layout_check.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "retro_support.h"
#include "sql_rules/sql_types.h"

namespace {

using retrotest::FontView;

// The same random draws on every machine.
class Draw {
public:
    explicit Draw(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    int Below(int n)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return n <= 0 ? 0 : int((m_state >> 33) % unsigned(n));
    }

private:
    unsigned long long m_state;
};

const char* const kNouns[] = {"order",   "invoice", "comment", "post",     "session", "address", "payment",
                              "review",  "message", "ticket",  "upload",   "device",  "login",   "token",
                              "project", "cart",    "favorite", "report",  "audit",   "export",  "invite",
                              "setting", "team",    "tag",     "category", "product", "shipment", "refund"};

// A PostgreSQL script of `count` tables.
QString FamilyScript(int count, unsigned seed)
{
    Draw draw(seed);
    QStringList names;
    QString script;
    auto nameFor = [&](const QString& base) {
        QString name = base;
        for (int k = 2; names.contains(name); ++k)
            name = base + QLatin1Char('_') + QString::number(k);
        names << name;
        return name;
    };
    auto table = [&](const QString& name, const QStringList& lines) {
        script += QStringLiteral("CREATE TABLE %1 (\n    %2\n);\n\n").arg(name, lines.join(QStringLiteral(",\n    ")));
    };
    auto plain = [](const QString& name) {
        return QStringList{QStringLiteral("id SERIAL PRIMARY KEY"), QStringLiteral("%1_label VARCHAR(120) NOT NULL").arg(name),
                           QStringLiteral("created_at TIMESTAMP NOT NULL")};
    };
    table(nameFor(QStringLiteral("users")),
          {QStringLiteral("id SERIAL PRIMARY KEY"), QStringLiteral("email VARCHAR(255) NOT NULL UNIQUE"),
           QStringLiteral("display_name VARCHAR(100)"), QStringLiteral("created_at TIMESTAMP NOT NULL")});
    QStringList entities{QStringLiteral("users")};
    int left = count - 1;
    // The tables that refer to the users, some twice.
    const int hub = std::min(25, count * 2 / 5);
    for (int i = 0; i < hub && left > 0; ++i, --left) {
        const QString name = nameFor(QString::fromLatin1(kNouns[i % std::size(kNouns)]) + QLatin1Char('s'));
        QStringList lines = plain(name);
        lines << QStringLiteral("user_id INTEGER %1REFERENCES users (id)").arg(i % 3 == 2 ? QString() : QStringLiteral("NOT NULL "));
        if (i % 5 == 4)
            lines << QStringLiteral("reviewed_by INTEGER REFERENCES users (id)");
        table(name, lines);
        entities << name;
    }
    auto any = [&] { return entities[draw.Below(int(entities.size()))]; };
    auto junction = [&](const QStringList& ends) {
        const QString name = nameFor(ends.join(QLatin1Char('_')));
        QStringList lines, keys;
        for (const QString& end : ends) {
            const QString column = end + QStringLiteral("_id");
            if (keys.contains(column))
                return;
            lines << QStringLiteral("%1 INTEGER NOT NULL REFERENCES %2 (id)").arg(column, end);
            keys << column;
        }
        lines << QStringLiteral("added_at TIMESTAMP") << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
        table(name, lines);
        --left;
    };
    // Chains, stars and junctions share what is left.
    QString previous = entities.last();
    int chain = 0;
    int kind = 0;
    while (left > 0) {
        switch (kind++ % 7) {
        case 0:
        case 2:
        case 4: { // a chain of tables, each referring to the one before it
            const QString name = nameFor(QStringLiteral("step"));
            QStringList lines = plain(name);
            lines << QStringLiteral("%1_id INTEGER NOT NULL REFERENCES %1 (id)").arg(previous);
            if (chain++ == 2)
                lines << QStringLiteral("parent_id INTEGER REFERENCES %1 (id)").arg(name);
            table(name, lines);
            entities << name;
            previous = chain % 4 == 0 ? any() : name;
            --left;
            break;
        }
        case 1:
        case 5: // a junction between two tables
            junction({any(), any()});
            break;
        case 3: { // a table referring to five others
            const QString name = nameFor(QStringLiteral("fact"));
            QStringList lines = plain(name);
            QStringList used;
            for (int k = 0; k < 5; ++k) {
                const QString target = any();
                if (used.contains(target))
                    continue;
                used << target;
                lines << QStringLiteral("%1_id INTEGER%2 REFERENCES %1 (id)").arg(target, k % 2 ? QString() : QStringLiteral(" NOT NULL"));
            }
            table(name, lines);
            entities << name;
            --left;
            break;
        }
        case 6: // a junction of three, one of two that fixes a third table, or a profile
            if (kind % 3 == 0) {
                junction({any(), any(), any()});
            } else if (kind % 3 == 1) {
                QStringList ends{any(), any(), any()};
                if (ends.removeDuplicates() > 0)
                    break;
                const QString name = nameFor(ends[0] + QLatin1Char('_') + ends[1] + QStringLiteral("_by_") + ends[2]);
                table(name, {QStringLiteral("%1_id INTEGER NOT NULL REFERENCES %1 (id)").arg(ends[0]),
                             QStringLiteral("%1_id INTEGER NOT NULL REFERENCES %1 (id)").arg(ends[1]),
                             QStringLiteral("%1_id INTEGER NOT NULL REFERENCES %1 (id)").arg(ends[2]),
                             QStringLiteral("PRIMARY KEY (%1_id, %2_id)").arg(ends[0], ends[1])});
                --left;
            } else {
                const QString name = nameFor(QStringLiteral("profile"));
                QStringList lines = plain(name);
                lines << QStringLiteral("owner_id INTEGER UNIQUE REFERENCES %1 (id)").arg(any());
                table(name, lines);
                entities << name;
                --left;
            }
            break;
        }
    }
    return script;
}

QByteArray Saved(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// The model as the program opens the saved file: read, then measured in its window.
struct Opened {
    CZizarirDoc doc;
    FontView view;
    bool loaded = false;
    explicit Opened(const QByteArray& bytes)
    {
        loaded = doc.LoadModel(bytes, QStringLiteral("retro.duz"));
        doc.AttachView(&view);
        doc.MeasureAgain(doc.m_objets, &view);
    }
    ~Opened() { doc.DetachView(&view); }
};

QByteArray Reverse(const QString& script, int sgbd, const QString& quotes, QString* error)
{
    auto a = retrotest::Analyse(script, sgbd, quotes);
    *error = a->ErrorText();
    if (!error->isEmpty())
        return {};
    CZizarirDoc doc;
    doc.ResetSettings();
    FontView window;
    doc.AttachView(&window);
    McdBuilder builder(doc, &window);
    GenerateMcd(*a, builder);
    const QByteArray bytes = Saved(doc);
    doc.DetachView(&window);
    return bytes;
}

struct Family {
    int tables;
    unsigned seed;
};

class LayoutFamily : public ::testing::TestWithParam<Family> {};

TEST_P(LayoutFamily, LegsAndLabelsKeepClearOfEachOther)
{
    const Family& f = GetParam();
    const QString script = FamilyScript(f.tables, f.seed);
    QString error;
    const QByteArray bytes = Reverse(script, SGBD_POSTGRESQL, QStringLiteral("\""), &error);
    ASSERT_EQ(error, QString()) << script.toStdString();
    Opened opened(bytes);
    ASSERT_TRUE(opened.loaded) << "the model file refused its own coordinates";
    const retrotest::LayoutFaults faults = retrotest::CheckLayout(opened.doc, opened.view);
    if (qEnvironmentVariableIsSet("ZIZARIR_LAYOUT_PICTURES") || faults.Total() > 0)
        retrotest::SaveLayoutPicture(opened.doc, opened.view, QStringLiteral("family_%1_%2").arg(f.tables).arg(f.seed));
    EXPECT_GT(faults.legs, f.tables / 2);
    EXPECT_FALSE(faults.outOfBounds);
    EXPECT_EQ(faults.Total(), 0) << faults.Text().toStdString();
}

// A table that more than a thousand others refer to: its legs stand closer than their labels
// rather than push the drawing beyond what a model file holds.
TEST(LayoutBounds, ATableReferredToByAThousandAndMoreKeepsWithinTheModelFile)
{
    QString script = QStringLiteral("CREATE TABLE users (id SERIAL PRIMARY KEY, email VARCHAR(255));\n");
    for (int i = 1; i <= 1500; ++i)
        script += QStringLiteral("CREATE TABLE t%1 (id SERIAL PRIMARY KEY, reviewed_by_user INTEGER REFERENCES users (id));\n")
                      .arg(i);
    QString error;
    const QByteArray bytes = Reverse(script, SGBD_POSTGRESQL, QStringLiteral("\""), &error);
    ASSERT_EQ(error, QString());
    Opened opened(bytes);
    ASSERT_TRUE(opened.loaded) << "the model file refused its own coordinates";
    EXPECT_FALSE(retrotest::CheckLayout(opened.doc, opened.view).outOfBounds);
}

INSTANTIATE_TEST_SUITE_P(Schemas, LayoutFamily,
                         ::testing::Values(Family{10, 1}, Family{12, 2}, Family{20, 3}, Family{30, 4}, Family{40, 5},
                                           Family{50, 6}, Family{64, 7}, Family{76, 8}, Family{76, 9}, Family{88, 10},
                                           Family{100, 11}, Family{100, 12}),
                         [](const auto& info) {
                             return std::to_string(info.param.tables) + "_tables_" + std::to_string(info.param.seed);
                         });

} // namespace
