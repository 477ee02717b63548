#include <gtest/gtest.h>

#include "common/name_compare.h"

TEST(NameCompare, ReplaceNoCaseReplacesEveryOccurrenceOnce)
{
    const struct { const char16_t* text; const char16_t* searched; const char16_t* replacement; const char16_t* out; } cases[] = {
        {u"Id_[CLASSE]", u"[classe]", u"Client", u"Id_Client"},
        // Untouched characters keep their case; the replacement goes in unchanged.
        {u"Pk_[Classe]_X", u"[CLASSE]", u"cLiEnT", u"Pk_cLiEnT_X"},
        // Every occurrence, not only the first (nor only six).
        {u"[fk][FK][Fk][fK][fk][FK][fk][FK]", u"[FK]", u"a", u"aaaaaaaa"},
        // A replacement that holds the searched text is not searched again.
        {u"x[FK]y[fk]", u"[FK]", u"[FK][FK]", u"x[FK][FK]y[FK][FK]"},
        {u"FK_[Classe]", u"[Classe]", u"", u"FK_"},
        {u"sans marque", u"[FK]", u"z", u"sans marque"},
        {u"texte", u"", u"z", u"texte"},
        {u"", u"[FK]", u"z", u""},
        // Accented capitals fold to the same accented small letter only.
        {u"ÉLÈVE eleve", u"élève", u"X", u"X eleve"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceNoCase(QString::fromUtf16(c.text), QString::fromUtf16(c.searched),
                                QString::fromUtf16(c.replacement)),
                  QString::fromUtf16(c.out))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(NameCompare, ContainsNoCase)
{
    const struct { const char16_t* text; const char16_t* searched; bool out; } cases[] = {
        {u"FK_[Fk]", u"[FK]", true},
        {u"Id_[classe]", u"[Classe]", true},
        {u"Id_[classe", u"[Classe]", false},
        {u"É", u"é", true},
        {u"é", u"É", true},
        {u"É", u"e", false},
        {u"e", u"É", false},
        {u"", u"[FK]", false},
        {u"abc", u"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsNoCase(QString::fromUtf16(c.text), QString::fromUtf16(c.searched)), c.out)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.searched).toStdString();
}
