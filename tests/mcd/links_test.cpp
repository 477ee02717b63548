// The link lists an entity keeps: every link that ends at it and its association legs, as
// chain heads, built once and kept until the caches are dropped.
#include "mcd_fixture.h"

#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"

namespace {

// A chain from `from` to `to` through one free bend, as the link tool builds it.
template <typename T = CDrawArc>
QList<T*> Link(CZizarirDoc& doc, CDrawObj* from, CDrawObj* to)
{
    QList<T*> nodes;
    for (CDrawObj* owner : {from, static_cast<CDrawObj*>(nullptr), to}) {
        auto* node = new T(&doc);
        doc.AddObject(node);
        if (owner) {
            node->SetOwner(owner);
            node->rattach.nAncre = 1;
        }
        if (!nodes.isEmpty()) {
            nodes.last()->SetNext(node);
            node->SetPrevious(nodes.last());
        }
        nodes.append(node);
    }
    return nodes;
}

} // namespace

TEST_F(McdTest, EntityListsItsLinksAsChainHeads)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    CDrawEntite* produit = Entity(QStringLiteral("Produit"));
    CDrawRelation* commande = Association(QStringLiteral("Commande"));
    const auto leg = Link(doc, commande, client);
    const auto between = Link(doc, produit, client);

    ObjectList links;
    client->GetLiens(links);
    EXPECT_EQ(links, (ObjectList{leg.first(), between.first()}));
    ObjectList legs;
    client->GetLiensAssociation(legs);
    EXPECT_EQ(legs, ObjectList{leg.first()});
    ObjectList none;
    client->GetLiensHeritage(none);
    EXPECT_TRUE(none.isEmpty());
    client->GetLiensCif(none);
    EXPECT_TRUE(none.isEmpty());

    // Kept until the caches are dropped.
    const auto another = Link(doc, commande, client);
    client->GetLiensAssociation(legs);
    EXPECT_EQ(legs.size(), 1);
    for (CDrawObj* e : doc.m_objets)
        e->InvalidateCaches();
    client->GetLiensAssociation(legs);
    EXPECT_EQ(legs, (ObjectList{leg.first(), another.first()}));
}
