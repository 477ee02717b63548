// Whole models derived as the user sees them in the textual MLD: entity tables in passes,
// association tables and the foreign keys of the associations that have none.
#include "derivation_fixture.h"

namespace {

using DerivationLinesTest = DerivationTest;

// The key order comes from the last argument of Leg, not from the order of the calls: Client is
// attached first but at place 2, Produit second at place 1, so the key reads #id_produit,
// #id_client. The association's own attribute follows outside the key.
TEST_F(DerivationLinesTest, ManyToManyAssociationIsATableKeyedByItsLegsInPlaceOrder)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id_client"));
    Attribute(client, QStringLiteral("nom"));
    CDrawEntite* produit = Entity(QStringLiteral("Produit"), QStringLiteral("id_produit"));
    CDrawRelation* r = Association(QStringLiteral("Commander"));
    Attribute(r, QStringLiteral("quantité"));
    Leg(client, r, CARD_0_N, 2);
    Leg(produit, r, CARD_1_N, 1);

    // Each expected line is the marked-up form, where the number after a brace gives the kind of
    // text: 2 for an entity's own key, 3 for a borrowed column inside the key, 7 for a plain
    // attribute. The separating comma belongs to the group it introduces, so a missing group
    // leaves no stray comma.
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Client = (}{2:id_client}{7:, nom}{1:);}"),
                            QStringLiteral("{1:Produit = (}{2:id_produit}{1:);}"),
                            QStringLiteral("{1:Commander = (}{3:#id_produit, #id_client}{7:, quantité}{1:);}"),
                        }));
    EXPECT_EQ(ErrorIndicator(), 0);
}

TEST_F(DerivationLinesTest, OneToManyAssociationGivesAForeignKeyUnlessACorrespondenceTableIsAsked)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id_client"));
    CDrawEntite* commande = Entity(QStringLiteral("Commande"), QStringLiteral("num"));
    CDrawRelation* r = Association(QStringLiteral("Passer"));
    // The (1,1) leg decides which side takes the foreign key: an order has exactly one client, so
    // Commande receives #id_client and Passer gets no table.
    Leg(commande, r, CARD_1_1);
    Leg(client, r, CARD_0_N);
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Client = (}{2:id_client}{1:);}"),
                            QStringLiteral("{1:Commande = (}{2:num}{4:, #id_client}{1:);}"),
                        }));

    // Both legs are then foreign keys outside the key of the association's own table.
    r->bTableCorrespondance = 1;
    // The same model is derived again after the flag changes. The list starts afresh, so Commande
    // loses the #id_client it had above and the link is carried by Passer alone.
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Client = (}{2:id_client}{1:);}"),
                            QStringLiteral("{1:Commande = (}{2:num}{1:);}"),
                            QStringLiteral("{1:Passer = (}{4:#num, #id_client}{1:);}"),
                        }));
}

TEST_F(DerivationLinesTest, RecupCleMakesTheZeroOneLegTheKeyOfACorrespondenceTable)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id_client"));
    CDrawEntite* carte = Entity(QStringLiteral("Carte"), QStringLiteral("num"));
    CDrawRelation* r = Association(QStringLiteral("Posseder"));
    r->bTableCorrespondance = 1;
    CDrawArc* leg = Leg(carte, r, CARD_0_1);
    Leg(client, r, CARD_0_N);
    // The flag sits on the leg itself and is read at derivation, so it can be switched between two
    // calls of Derive on one model.
    leg->SetRecupCle(1);
    // Index 2 is the association's table, after those of Client and Carte. QStringList::value
    // returns an empty string when the index is out of range, so a missing table fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(Derive().value(2), QStringLiteral("{1:Posseder = (}{3:#num}{4:, #id_client}{1:);}"));

    // Without it the (0,1) leg is a unique foreign key.
    leg->SetRecupCle(0);
    EXPECT_EQ(Derive().value(2), QStringLiteral("{1:Posseder = (}{5:#num}{4:, #id_client}{1:);}"));
}

TEST_F(DerivationLinesTest, AFictiveEntityHasNoTableAndFoldsItsKeyIntoTheAssociation)
{
    CDrawEntite* salle = Entity(QStringLiteral("Salle"), QStringLiteral("num_salle"));
    CDrawEntite* jour = Entity(QStringLiteral("Jour"), QStringLiteral("date_jour"));
    // The mark on the entity is all that sets Jour apart from Salle; both are attached with the
    // same cardinality.
    jour->m_bFictive = 1;
    CDrawRelation* r = Association(QStringLiteral("Reserver"));
    Leg(salle, r, CARD_0_N, 1);
    Leg(jour, r, CARD_0_N, 2);
    // The date still takes part in the key, but as group 2 and without "#", since there is no Jour
    // table for it to refer to.
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Salle = (}{2:num_salle}{1:);}"),
                            QStringLiteral("{1:Reserver = (}{3:#num_salle}{2:, date_jour}{1:);}"),
                        }));
    // Having no table does not leave the entity pending: it still counts as handled. Derive leaves
    // its context in mld, which is what this check and others in the fixture's tests read.
    EXPECT_TRUE(mld->IsTraite(jour));
}

TEST_F(DerivationLinesTest, AnEntityWaitsForTheEntityItBorrowsItsKeyFrom)
{
    // The line is identified relatively to the invoice, which comes later in the list: it
    // gets its table in the second pass.
    CDrawEntite* ligne = Entity(QStringLiteral("Ligne"), QStringLiteral("num_ligne"));
    CDrawEntite* facture = Entity(QStringLiteral("Facture"), QStringLiteral("num_facture"));
    CDrawRelation* r = Association(QStringLiteral("Composer"));
    // The relative identifier is set on the cardinality of the (1,1) side, the entity that
    // borrows. The borrowed #num_facture then comes first in the key of Ligne, before its own
    // num_ligne.
    Card(Leg(ligne, r, CARD_1_1))->bIdentifiantRelatif = 1;
    Leg(facture, r, CARD_1_N);
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Facture = (}{2:num_facture}{1:);}"),
                            QStringLiteral("{1:Ligne = (}{3:#num_facture}{2:, num_ligne}{1:);}"),
                        }));
    EXPECT_EQ(ErrorIndicator(), 0);
    // Table 1 is Ligne. It had to wait, yet an ordinary pass resolved it, so it lacks the mark of
    // the final pass that the circular case below gets.
    EXPECT_EQ(mld->lstTables[1]->bDernierePasse, 0);
}

TEST_F(DerivationLinesTest, AssociationTablesFollowEveryEntityTableInTheOrderOfTheList)
{
    // The line gets its table in the second pass; the associations' tables still come
    // after every entity's, in the order of the list, whichever has its entities first.
    CDrawEntite* ligne = Entity(QStringLiteral("Ligne"), QStringLiteral("num_ligne"));
    CDrawEntite* facture = Entity(QStringLiteral("Facture"), QStringLiteral("num_facture"));
    CDrawEntite* produit = Entity(QStringLiteral("Produit"), QStringLiteral("code_produit"));
    CDrawRelation* composer = Association(QStringLiteral("Composer"));
    Card(Leg(ligne, composer, CARD_1_1))->bIdentifiantRelatif = 1;
    Leg(facture, composer, CARD_1_N);
    // Contenir depends on Ligne, which is late, whereas both entities of Vendre have their tables
    // after the first pass. Contenir must still come out before Vendre because it stands first in
    // the list.
    CDrawRelation* contenir = Association(QStringLiteral("Contenir"));
    Attribute(contenir, QStringLiteral("quantité"));
    Leg(ligne, contenir, CARD_0_N, 1);
    Leg(produit, contenir, CARD_1_N, 2);
    CDrawRelation* vendre = Association(QStringLiteral("Vendre"));
    Leg(produit, vendre, CARD_0_N, 1);
    Leg(facture, vendre, CARD_0_N, 2);
    // A key of several columns borrowed as a whole is put in its own brackets: Contenir refers to
    // Ligne by #(#num_facture, num_ligne), while the single-column key of Produit needs none.
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:Facture = (}{2:num_facture}{1:);}"),
                            QStringLiteral("{1:Produit = (}{2:code_produit}{1:);}"),
                            QStringLiteral("{1:Ligne = (}{3:#num_facture}{2:, num_ligne}{1:);}"),
                            QStringLiteral("{1:Contenir = (}{3:#(#num_facture, num_ligne), #code_produit}{7:, quantité}{1:);}"),
                            QStringLiteral("{1:Vendre = (}{3:#code_produit, #num_facture}{1:);}"),
                        }));
    EXPECT_EQ(ErrorIndicator(), 0);
}

TEST_F(DerivationLinesTest, AForeignKeyCarriesTheWholeKeyOfItsTableAndNotItsForeignKeys)
{
    // B refers to A; C is identified relatively to B; D refers to C. D's foreign key is
    // C's whole key, B's part of it included, but not B's own foreign key to A.
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("ida"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("idb"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("idc"));
    CDrawEntite* d = Entity(QStringLiteral("D"), QStringLiteral("idd"));
    CDrawRelation* ab = Association(QStringLiteral("R1"));
    Leg(b, ab, CARD_1_1);
    Leg(a, ab, CARD_0_N);
    CDrawRelation* bc = Association(QStringLiteral("R2"));
    // Only this link is relative, so idb becomes part of the key of C. The links R1 and R3 are
    // plain (1,1) legs and give foreign keys outside the key.
    Card(Leg(c, bc, CARD_1_1))->bIdentifiantRelatif = 1;
    Leg(b, bc, CARD_0_N);
    CDrawRelation* cd = Association(QStringLiteral("R3"));
    Leg(d, cd, CARD_1_1);
    Leg(c, cd, CARD_0_N);
    // Traced through: B is (idb) plus #ida, C is keyed by (#idb, idc), so D receives #(#idb, idc).
    // #ida stays in B because it is not part of B's key.
    EXPECT_EQ(Derive(), (QStringList{
                            QStringLiteral("{1:A = (}{2:ida}{1:);}"),
                            QStringLiteral("{1:B = (}{2:idb}{4:, #ida}{1:);}"),
                            QStringLiteral("{1:C = (}{3:#idb}{2:, idc}{1:);}"),
                            QStringLiteral("{1:D = (}{2:idd}{4:, #(#idb, idc)}{1:);}"),
                        }));
    EXPECT_EQ(ErrorIndicator(), 0);
}

TEST_F(DerivationLinesTest, CircularRelativeIdentifiersEndInTheFinalPassAsAnError)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("ida"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("idb"));
    CDrawRelation* ab = Association(QStringLiteral("R1"));
    CDrawRelation* ba = Association(QStringLiteral("R2"));
    // A needs the key of B and B needs the key of A, so no ordinary pass can complete either one.
    // The final pass builds both tables all the same and adds the warning to each line.
    Card(Leg(a, ab, CARD_1_1))->bIdentifiantRelatif = 1;
    Leg(b, ab, CARD_0_N);
    Card(Leg(b, ba, CARD_1_1))->bIdentifiantRelatif = 1;
    Leg(a, ba, CARD_0_N);
    const QStringList lines = Derive();
    // The size is asserted, not just expected, because the lines are indexed directly below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("{1:A = (}"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("{15: Attention ! Références circulaires}")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("{15: Attention ! Références circulaires}")));
    EXPECT_EQ(mld->lstTables[0]->bDernierePasse, 1);
    // The indicator is 1 although two lines carry the warning, so it must not be read here as the
    // number of faulty tables.
    EXPECT_EQ(ErrorIndicator(), 1);
}

TEST_F(DerivationLinesTest, CandidateKeysOfCifsDecideTheKeyOfTheAssociation)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("ida"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("idb"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("idc"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    Leg(a, r, CARD_0_N, 1);
    Leg(b, r, CARD_0_N, 2);
    Leg(c, r, CARD_0_N, 3);
    // The constraint says that a and b together determine c. With three (0,n) legs and no
    // constraint the key would hold all three identifiers; here c drops out of it and becomes an
    // ordinary foreign key.
    Cif(r, {a, b}, {c});
    Changed();
    // The tables are built directly instead of through Derive. The new context replaces the one
    // mld owned, so pointers into an earlier derivation are no longer valid after this line.
    mld = std::make_unique<MldContext>();
    BuildMldTables(*mld, Elements(), 0);
    // Index 3 is the association, after the tables of A, B and C.
    EXPECT_EQ(MldLines(*mld, true).value(3), QStringLiteral("{1:R = (}{3:#ida, #idb}{4:, #idc}{1:);}"));
}

} // namespace
