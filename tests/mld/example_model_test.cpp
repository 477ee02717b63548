// The sample model shipped in examples/: a school with a super-type and its two sub-types,
// associations of several cardinalities and an association that carries an attribute. It holds
// the model this code builds, and it opens to the tables a person expects to find.
#include "derivation_fixture.h"

#include <QTemporaryDir>

#include <utility>


#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_heritage.h"

namespace {

const QString kExample = QStringLiteral(ZIZARIR_EXAMPLES_DIR "/ecole.duz");

class ExampleModelTest : public DerivationTest {
protected:
    // The textual MLD of the model file at `path`, opened in a document of its own; with the
    // number of its elements.
    static std::pair<QStringList, qsizetype> OpenedTables(const QString& path)
    {
        TestDocument opened;
        if (!opened.doc.OnOpenDocument(path))
            return {};
        for (CDrawObj* e : opened.doc.m_objets)
            e->InvalidateCaches();
        MldContext mld;
        BuildMldTables(mld, {opened.doc.m_objets.begin(), opened.doc.m_objets.end()}, 0);
        return {MldLines(mld), opened.doc.m_objets.size()};
    }

    CDrawEntite* At(const CRect& box, const QString& name, const QStringList& attributes)
    {
        auto* e = Add(new CDrawEntite(&doc, box), name);
        for (const QString& attribute : attributes)
            Attribute(e, attribute, attribute == attributes.front() && attribute.startsWith(QStringLiteral("id_")));
        return e;
    }

    CDrawRelation* At(CPoint centre, const QString& name) { return Add(new CDrawRelation(&doc, centre), name); }

    // The school: people are students or teachers; a student follows courses (with a mark),
    // a teacher gives them, a course takes place in a room.
    void Build()
    {
        CDrawEntite* person = At(CRect(320, 40, 500, 150), QStringLiteral("Personne"),
                                 {QStringLiteral("id_personne"), QStringLiteral("nom"), QStringLiteral("prenom")});
        CDrawEntite* student = At(CRect(80, 300, 240, 390), QStringLiteral("Étudiant"), {QStringLiteral("annee")});
        CDrawEntite* teacher = At(CRect(560, 300, 720, 390), QStringLiteral("Enseignant"), {QStringLiteral("grade")});
        CDrawEntite* course = At(CRect(320, 520, 500, 620), QStringLiteral("Cours"),
                                 {QStringLiteral("id_cours"), QStringLiteral("intitule")});
        CDrawEntite* room = At(CRect(820, 520, 980, 620), QStringLiteral("Salle"),
                               {QStringLiteral("id_salle"), QStringLiteral("capacite")});

        auto* kinds = Add(new CDrawHeritage(&doc, CPoint(410, 220)), QStringLiteral("Statut"));
        kinds->BuildParameters();
        LinkNodes<CDrawArcHeritage>(person, kinds)->SetSurtype(1);
        LinkNodes<CDrawArcHeritage>(student, kinds);
        LinkNodes<CDrawArcHeritage>(teacher, kinds);

        CDrawRelation* follows = At(CPoint(160, 570), QStringLiteral("Suivre"));
        Attribute(follows, QStringLiteral("note"));
        Leg(student, follows, CARD_0_N);
        Leg(course, follows, CARD_1_N);
        CDrawRelation* gives = At(CPoint(640, 470), QStringLiteral("Enseigner"));
        Leg(teacher, gives, CARD_1_N);
        Leg(course, gives, CARD_1_1);
        CDrawRelation* takesPlace = At(CPoint(660, 640), QStringLiteral("Avoir lieu"));
        Leg(course, takesPlace, CARD_1_1);
        Leg(room, takesPlace, CARD_0_N);
        Changed();
    }
};

} // namespace

// The tracked file holds the model above, as this code writes it (a saved file carries the
// moment it was written, so the tables are compared, not the bytes). To write it again after
// a change of the model or of the file format: ZIZARIR_WRITE_EXAMPLE=1 ctest -R ExampleModel.
TEST_F(ExampleModelTest, TrackedFileHoldsTheModelThisCodeBuilds)
{
    Build();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = qEnvironmentVariableIsSet("ZIZARIR_WRITE_EXAMPLE") ? kExample
                                                                                : dir.filePath(QStringLiteral("ecole.duz"));
    ASSERT_TRUE(doc.OnSaveDocument(written));
    EXPECT_EQ(OpenedTables(kExample), OpenedTables(written));
}

// Opened, the sample model derives the tables a person expects: the sub-types take the
// super-type's identifier, the association with a (1,n) and a (0,n) leg becomes a table of
// its own with its attribute, each (1,1) leg a foreign key in its entity's table.
TEST_F(ExampleModelTest, OpensToItsTables)
{
    ASSERT_TRUE(doc.OnOpenDocument(kExample));
    EXPECT_EQ(Derive(false), (QStringList{QStringLiteral("Personne = (id_personne, nom, prenom);"),
                                          QStringLiteral("Étudiant = (#id_personne, annee);"),
                                          QStringLiteral("Enseignant = (#id_personne, grade);"),
                                          QStringLiteral("Salle = (id_salle, capacite);"),
                                          QStringLiteral("Cours = (id_cours, intitule, #id_salle, #(#id_personne));"),
                                          QStringLiteral("Suivre = (#id_cours, #(#id_personne), note);")}));
}
