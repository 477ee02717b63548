// The drawing of a model generated from a script: no leg runs through an entity, an
// association, a CIF or the block of untreated statements that it does not join, and no
// label of a leg (its cardinality, its role) lies under such a shape, for the models of
// the shared sample scripts. The boxes, the legs' segments and the labels' rectangles are
// those the program computes for a window that shows the attributes.
#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mcd/draw_arc.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "retro/generation_mcd.h"
#include "retro_support.h"
#include "sql_rules/sql_types.h"
#include "support/shared_dir.h"

namespace {

QString NameOf(CDrawObj* e)
{
    return e && e->m_pTitre && !e->m_pTitre->lstLignes.isEmpty() ? e->m_pTitre->lstLignes.first()
                                                                  : QStringLiteral("CIF");
}

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment passes through the inside of the box (touching its outline is not
// passing through): Liang-Barsky clipping to the box shrunk by one unit.
bool Crosses(CPoint a, CPoint b, const CRect& box)
{
    const double x0 = box.left + 1, x1 = box.right - 1, y0 = box.top + 1, y1 = box.bottom - 1;
    if (x0 >= x1 || y0 >= y1)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t1 - t0 > 1e-9;
}

// The shapes of a model in square buckets, so that a large model is checked quickly.
class Shapes {
public:
    void Add(CDrawObj* e, const CRect& r)
    {
        const int index = int(m_shapes.size());
        m_shapes.push_back({e, r});
        ForBuckets(r, [&](qint64 key) { m_buckets[key].push_back(index); });
    }
    // The shapes whose box meets `area`, each once.
    std::vector<std::pair<CDrawObj*, CRect>> Near(const CRect& area) const
    {
        std::vector<int> found;
        ForBuckets(area, [&](qint64 key) {
            for (int i : m_buckets.value(key))
                found.push_back(i);
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<std::pair<CDrawObj*, CRect>> out;
        for (int i : found)
            out.push_back(m_shapes[std::size_t(i)]);
        return out;
    }

private:
    static constexpr int kBucket = 400;
    static int BucketOf(int v) { return int(std::floor(double(v) / kBucket)); }
    template <typename F>
    static void ForBuckets(const CRect& r, F f)
    {
        for (int bx = BucketOf(r.left); bx <= BucketOf(r.right); ++bx)
            for (int by = BucketOf(r.top); by <= BucketOf(r.bottom); ++by)
                f((qint64(bx) << 32) ^ qint64(quint32(by)));
    }
    std::vector<std::pair<CDrawObj*, CRect>> m_shapes;
    QHash<qint64, std::vector<int>> m_buckets;
};

struct Faults {
    int legs = 0;
    int crossings = 0;       // legs through a shape they do not join
    int hiddenLabels = 0;    // labels under a shape
    QStringList examples;    // the first few, to read
    void Note(int& count, const QString& what)
    {
        ++count;
        if (examples.size() < 8)
            examples << what;
    }
};

Faults Check(CZizarirDoc& doc, ViewContext& view)
{
    Shapes shapes;
    for (CDrawObj* e : doc.m_objets)
        if (e->GetType() & (DrawType::Entite | DrawType::Relation | DrawType::Cif | DrawType::Titre))
            shapes.Add(e, Normalized(e->GetRect(&view)));
    Faults faults;
    for (CDrawObj* e : doc.m_objets) {
        auto* head = dynamic_cast<CDrawArc*>(e);
        if (!head || e->GetType() != DrawType::Arc || head->GetHead() != head)
            continue;
        ++faults.legs;
        std::vector<CPoint> points;
        CDrawObj* tail = head;
        for (CDrawObj* n = head; n; n = n->m_pSuivant) {
            points.push_back(n->GetCentre(&view));
            tail = n;
        }
        CDrawObj* from = head->m_pProprietaire;
        CDrawObj* to = tail->m_pProprietaire;
        const QString leg = NameOf(from) + QStringLiteral("-") + NameOf(to);
        bool crossed = false;
        for (std::size_t i = 0; i + 1 < points.size() && !crossed; ++i) {
            const CRect span = Normalized(CRect(points[i], points[i + 1]));
            for (const auto& [shape, box] : shapes.Near(span)) {
                if (shape != from && shape != to && Crosses(points[i], points[i + 1], box)) {
                    faults.Note(faults.crossings, leg + QStringLiteral(" crosses ") + NameOf(shape));
                    crossed = true;
                    break;
                }
            }
        }
        for (CDrawTexte* label : {head->m_pTitre, head->m_pCorps}) {
            if (!label || !label->IsVisible(&view) || !label->IsShownInView(&view))
                continue;
            const CRect r = Normalized(label->GetRect(&view));
            if (r.IsRectEmpty())
                continue;
            for (const auto& [shape, box] : shapes.Near(r)) {
                if (Overlap(r, box)) {
                    faults.Note(faults.hiddenLabels, leg + QStringLiteral(" label under ") + NameOf(shape));
                    break;
                }
            }
        }
    }
    return faults;
}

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
    const Faults faults = Check(doc, window);
    doc.DetachView(&window);
    EXPECT_GT(faults.legs, 0);
    EXPECT_EQ(faults.crossings, 0) << faults.examples.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(faults.hiddenLabels, 0) << faults.examples.join(QLatin1Char('\n')).toStdString();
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
