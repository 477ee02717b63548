// The one-pass check that the element list is already in drawing order against the passes
// that put it in order: whenever the check finds a list in order, the passes must leave that
// list exactly as it is, and find the same link chains.
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

#include "mcd/draw_arc.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "model/draw_texte.h"
#include "model/list_order.h"
#include "shapes/draw_trait.h"
#include "support/fake_services.h"
#include "support/placed_element.h"

namespace {

// A small model built outside any list, each element named.
class Model {
public:
    Model()
    {
        e = Box(QStringLiteral("E"));
        f = Box(QStringLiteral("F"));
        r = Box(QStringLiteral("R"), DrawKind::Relation);
        Text(e, QStringLiteral("tE"));
        Text(e, QStringLiteral("tE2"));
        Text(r, QStringLiteral("tR"));
    }
    ~Model() { doc.m_objets = all; } // the document deletes them

    template <typename T>
    T* Named(T* e, const QString& name)
    {
        names.insert(e, name);
        all.append(e);
        return e;
    }

    PlacedElement* Box(const QString& name, int kind = DrawKind::Entite)
    {
        return Named(new PlacedElement(&doc, kind), name);
    }

    // A chain of T from `from` to `to` with `bends` free nodes between; nodes name1, name2...
    template <typename T = CDrawArc>
    QList<CDrawObj*> Chain(const QString& name, CDrawObj* from, CDrawObj* to, int bends = 0)
    {
        QList<CDrawObj*> nodes;
        for (int i = 0; i < bends + 2; ++i) {
            auto* node = Named(new T(&doc), name + QString::number(i + 1));
            if (!nodes.isEmpty()) {
                nodes.last()->SetNext(node);
                node->SetPrevious(nodes.last());
            }
            nodes.append(node);
        }
        if (from)
            nodes.first()->SetOwner(from);
        if (to)
            nodes.last()->SetOwner(to);
        return nodes;
    }

    CDrawTexte* Text(CDrawObj* owner, const QString& name)
    {
        return Named(new CDrawTexte(&doc, name, owner, TEXT_BODY), name);
    }

    QString Names(const ObjectList& list) const
    {
        QStringList order;
        for (CDrawObj* e : list)
            order.append(names.value(e, QStringLiteral("?")));
        return order.join(QLatin1Char(' '));
    }

    // Checks `list` both ways; whether the check found it in order.
    bool CheckBothWays(const ObjectList& list, const QString& what)
    {
        const std::optional<LinkChains> chains = LinkChainsWhenOrdered(list);
        ObjectList ordered = list;
        const ObjectList orderedHeads = OrderLinesAndLinks(ordered);
        OrderTexts(ordered);
        if (chains) {
            EXPECT_EQ(Names(ordered), Names(list)) << qPrintable(what) << ": found in order, but the passes move it";
            EXPECT_EQ(Describe(ChainsOf(orderedHeads, list.size() + 1)), Describe(*chains)) << qPrintable(what);
        }
        return chains.has_value();
    }

    // Each chain as its head, last node, size, type and ends.
    QStringList Describe(const LinkChains& chains) const
    {
        QStringList described;
        const auto name = [this](CDrawObj* e) { return e ? names.value(e, QStringLiteral("?")) : QStringLiteral("-"); };
        for (const LinkChain& c : chains)
            described.append(QStringLiteral("%1..%2 (%3, %4) %5-%6")
                                 .arg(name(c.head), name(c.last))
                                 .arg(c.size)
                                 .arg(c.type)
                                 .arg(name(c.from), name(c.to)));
        return described;
    }

    // Puts the elements in order, checks the ordered list, then every list made from it by
    // moving one element elsewhere, leaving it out or listing it twice; how many of the
    // moves the check found in order.
    int CheckAroundOrder(const QString& what, bool orderedFound = true)
    {
        ObjectList ordered = all;
        OrderLinesAndLinks(ordered);
        OrderTexts(ordered);
        EXPECT_EQ(CheckBothWays(ordered, what), orderedFound) << qPrintable(what) << ": " << qPrintable(Names(ordered));
        int found = 0;
        for (qsizetype from = 0; from < ordered.size(); ++from) {
            for (qsizetype to = 0; to < ordered.size(); ++to) {
                if (to == from)
                    continue;
                ObjectList moved = ordered;
                moved.move(from, to);
                found += CheckBothWays(moved, what + QStringLiteral(", ") + Names(moved)) ? 1 : 0;
            }
            // Damaged lists: an element missing (a chain that leaves the list), or twice.
            ObjectList missing = ordered;
            missing.remove(from);
            CheckBothWays(missing, what + QStringLiteral(", ") + Names(missing));
            ObjectList twice = ordered;
            twice.insert(from, ordered[from]);
            EXPECT_FALSE(CheckBothWays(twice, what + QStringLiteral(", ") + Names(twice)));
        }
        return found;
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
    ObjectList all;
    QHash<CDrawObj*, QString> names;
    PlacedElement* e = nullptr;
    PlacedElement* f = nullptr;
    PlacedElement* r = nullptr;
};

// Two entities E and F, an association R, texts of E and R, and what each case adds.
TEST(ListOrderTest, OnePassCheckAgreesWithTheOrderingPasses)
{
    const struct {
        const char* what;
        std::function<void(Model&)> build;
        bool orderedFound;
    } cases[] = {
        {"boxes only", [](Model&) {}, true},
        {"legs, one with a bend",
         [](Model& u) {
             u.Chain(QStringLiteral("L"), u.e, u.r);
             u.Chain(QStringLiteral("K"), u.f, u.r, 1);
         },
         true},
        {"labels of legs after their first node",
         [](Model& u) {
             const auto l = u.Chain(QStringLiteral("L"), u.e, u.r, 1);
             u.Text(l.first(), QStringLiteral("tL1"));
             u.Text(l.last(), QStringLiteral("tL3"));
             u.Chain(QStringLiteral("K"), u.r, u.f);
         },
         true},
        {"a reflexive leg and two legs before one end",
         [](Model& u) {
             u.Chain(QStringLiteral("L"), u.e, u.e, 1);
             u.Chain(QStringLiteral("K"), u.f, u.r);
             u.Chain(QStringLiteral("M"), u.r, u.f);
         },
         true},
        {"legs of boxes without texts, one after the other",
         [](Model& u) {
             u.Chain(QStringLiteral("K"), u.f, u.r);
             u.Chain(QStringLiteral("N"), u.Box(QStringLiteral("G")), u.r);
         },
         true},
        {"a link joined to a leg",
         [](Model& u) {
             const auto l = u.Chain(QStringLiteral("L"), u.e, u.r);
             u.Chain(QStringLiteral("C"), l.first(), u.r);
             u.Chain(QStringLiteral("D"), u.r, l.last());
         },
         true},
        {"a link joined to a link without ends in the list",
         [](Model& u) {
             const auto l = u.Chain(QStringLiteral("L"), nullptr, nullptr, 1);
             u.Chain(QStringLiteral("C"), l[1], u.f);
         },
         true},
        {"a UML generalisation goes before the first of its three ends",
         [](Model& u) {
             const auto g = u.Chain<CDrawArcHeritageUML>(QStringLiteral("G"), u.r, u.f, 1);
             g[1]->SetOwner(u.e);
         },
         true},
        {"a line and its label",
         [](Model& u) {
             const auto v = u.Chain<CDrawTrait>(QStringLiteral("V"), nullptr, nullptr, 2);
             u.Text(v[1], QStringLiteral("tV"));
             u.Chain(QStringLiteral("L"), u.e, v.first());
         },
         true},
        {"a text of a text", [](Model& u) { u.Text(u.Text(u.e, QStringLiteral("tE")), QStringLiteral("ttE")); },
         false},
        {"a chain joined to itself",
         [](Model& u) {
             const auto l = u.Chain(QStringLiteral("L"), nullptr, u.f, 1);
             l.first()->SetOwner(l.last());
         },
         false},
    };
    for (const auto& c : cases) {
        Model model;
        c.build(model);
        const int found = model.CheckAroundOrder(QString::fromLatin1(c.what), c.orderedFound);
        if (c.orderedFound) { // a moved element can land where it stood, or among its equals
            EXPECT_GT(found, 0) << c.what;
        }
    }
}

} // namespace
