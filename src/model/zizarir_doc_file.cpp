// The model file: the document's own items in their order and version gates, the element
// stream, and the corrections a model gets after reading.
#include "model/zizarir_doc.h"

#include <QSet>

#include <algorithm>
#include <cstring>

#include "common/constants.h"
#include "common/services/profile_service.h"
#include "common/text_helpers.h"
#include "model/draw_texte.h"
#include "model/services/keyboard_modifiers.h"
#include "model/services/settings_editor.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

const QString kNewerVersionWarning = QStringLiteral(
    "Attention, ce fichier a été enregistré par une version plus récente de Zizarir, sa lecture sera aléatoire !");

// Versions from which the items after the settings block are stored.
constexpr int kVersionDemiGrille = 29;
constexpr int kVersionScriptRetro = 49;
constexpr int kVersionVues = 44;
constexpr int kVersionSgbdPerso = 16;
constexpr int kVersionTypesLibres = 19;
constexpr int kVersionComplements = 19;
constexpr int kVersionComplementsTables = 36;

// Ranges a model read from a file is brought into.
constexpr int kTailleMin = 500, kTailleMax = 20000;

// Versions a model file may hold: no writer stored one below 1, and a newer program is read
// after a warning, as long as its version is one a writer could have reached.
constexpr int kOldestVersion = 1;
constexpr int kNewestReadableVersion = 100;

// Settings that only the program's own controls write, each keeping the value in its range
// there: outside it, the bytes are not a model's settings. (The preferences read from the
// profile are taken as they stand, so their values prove nothing.)
bool StoredSettingsInRange(const ModelSettings& s)
{
    const struct { std::int32_t ModelSettings::*field; int low, high; } ranges[] = {
        {&ModelSettings::EpaisseurContourTexte, 1, 10},  {&ModelSettings::EpaisseurContourEntite, 1, 10},
        {&ModelSettings::EpaisseurContourRelation, 1, 10}, {&ModelSettings::EpaisseurLien, 1, 10},
        {&ModelSettings::EpaisseurOmbreTexte, 0, 20},    {&ModelSettings::EpaisseurOmbreEntite, 0, 20},
        {&ModelSettings::EpaisseurOmbreRelation, 0, 20}, {&ModelSettings::TailleFleche, 0, 2},
        {&ModelSettings::FormeFleche, 0, 50},            {&ModelSettings::CassureArrondie, 0, 30},
        {&ModelSettings::CommentaireDansScript, 0, 3},   {&ModelSettings::NatureType, 0, 1},
        {&ModelSettings::TitreArrondi, 0, 100},
    };
    for (const auto& r : ranges)
        if (s.*r.field < r.low || s.*r.field > r.high)
            return false;
    const int identifiant = s.IdentifiantAutomatique;
    return (identifiant >= 0 && identifiant <= 3) || identifiant == 10;
}

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }
int Choice(int value, int last) { return value >= 0 && value <= last ? value : 0; }

// Colours that a zero brings back to their default, on reading and on writing.
void RestoreZeroColours(ModelSettings& s)
{
    const struct { COLORREF ModelSettings::*field; COLORREF colour; } defaults[] = {
        {&ModelSettings::CouleurClasseUML, 0xF0FFFF}, {&ModelSettings::CouleurHeritage, 0xC0C0},
        {&ModelSettings::CouleurContrainte, 0xC0C0},  {&ModelSettings::CouleurCif, 0xFF},
        {&ModelSettings::CouleurRegle, 0xE0E0},       {&ModelSettings::CouleurTableMLD, 0xC0C0C0},
        {&ModelSettings::CouleurCleEtrangere, 0xFF0000},
    };
    for (const auto& d : defaults)
        if (s.*d.field == 0)
            s.*d.field = d.colour;
}

// Choice codes outside their list fall back to the first choice; two numbers come back
// into their ranges. Done on reading and on writing.
void ClampChoices(ModelSettings& s)
{
    s.TexteArcQuelCote = Choice(s.TexteArcQuelCote, 1);
    s.ArcFormatIdRelatif = Choice(s.ArcFormatIdRelatif, 2);
    s.ArcFormatLienMLD = Choice(s.ArcFormatLienMLD, 1);
    s.RetourOutilSelection = Choice(s.RetourOutilSelection, 2);
    s.UtilisationGras = Choice(s.UtilisationGras, 1);
    s.NomContrainteCle = Choice(s.NomContrainteCle, 2);
    s.PositionContrainteCle = Choice(s.PositionContrainteCle, 2);
    if (!((s.FormatSGBD >= 0 && s.FormatSGBD <= 8) || s.FormatSGBD == 20))
        s.FormatSGBD = 0;
    s.ResolutionExport = Clamp(s.ResolutionExport, 96, 1200);
    s.NbCopiesSauvegarde = Clamp(s.NbCopiesSauvegarde, 0, 9);
}

// The values a file of version `v` lacks, then the corrections every file gets.
void UpgradeSettings(ModelSettings& s, int v, const ProfileService* profile)
{
    const auto profileInt = [profile](const char* section, const char* key, int defaultValue) {
        return profile ? ReadProfileInt(*profile, QLatin1String(section), QLatin1String(key), defaultValue) : defaultValue;
    };
    const auto profileBool = [profile](const char* section, const char* key, bool defaultValue) {
        return (profile ? ReadProfileBool(*profile, QLatin1String(section), QLatin1String(key), defaultValue) : defaultValue) ? 1 : 0;
    };

    if (v < 13)
        s.NbCopiesSauvegarde = 1;
    if (v < 15) {
        s.AfficherTypeDansMLD = 1;
    }
    if (v < 19) {
        s.CommentaireDansScript = 0;
        s.IdentifiantAutomatique = 0;
    }
    if (v < 22)
        s.CouleurFondCorpsRelationN = 0xFFF700;
    if (v < 24)
        s.CouleurModeleExterne = 0xFFFFFF;

    if (v < 28) {
        // The illustration tools' remembered values: shadows of width 0 in white, unlike
        // the defaults of a new model.
        s.CrayonEpaisseur = 1; s.CrayonStyle = 0; s.CrayonCouleur = 0;
        s.TraitEpaisseur = 1; s.TraitStyle = 0; s.TraitReserve = 0; s.TraitLissageCassure = 0; s.TraitCouleur = 0;
        s.FlecheEpaisseur = 1; s.FlecheStyle = 0; s.FlecheTaille = 0; s.FlecheForme = 0;
        s.FlecheLissageCassure = 0; s.FlecheCouleur = 0;
        s.RectangleEpaisseur = 1; s.RectangleStyle = 0; s.RectangleEpaisseurOmbre = 0;
        s.RectangleCouleurOmbre = 0xFFFFFF; s.RectangleArrondi = 0; s.RectangleCouleurContour = 0;
        s.ImageEpaisseur = 1; s.ImageStyle = 0; s.ImageEpaisseurOmbre = 0; s.ImageCouleurOmbre = 0xFFFFFF;
        s.ImageCouleurContour = 0;
        s.EllipseEpaisseur = 1; s.EllipseStyle = 0; s.EllipseEpaisseurOmbre = 0;
        s.EllipseCouleurOmbre = 0xFFFFFF; s.EllipseCouleurContour = 0;
    }
    if (v < 32) {
        s.TitrePoliceParDefaut = 1;
        s.TitrePolice = s.PoliceTitreRelation;
        s.TitreCouleurPolice = 0;
        s.TitreAlignementH = 6;
        s.TitreAlignementV = 6;
        s.TitreContourParDefaut = 1;
        s.TitreAfficherContour = 1;
        s.TitreEpaisseurParDefaut = 1;
        s.TitreEpaisseur = 1;
        s.TitreCouleurContourParDefaut = 1;
        s.TitreCouleurContour = 0;
        s.TitreArrondiParDefaut = 1;
        s.TitreArrondi = 0;
        s.TitreOmbreParDefaut = 1;
        s.TitreEpaisseurOmbre = 5;
        s.TitreCouleurOmbreParDefaut = 1;
        s.TitreCouleurOmbre = 0xC0C0C0;
        s.TitreFondParDefaut = 1;
        s.TitreAfficherFond = 1;
        s.TitreCouleurFondParDefaut = 1;
        s.TitreCouleurFond = 0xF0F0F0;
    }
    if (v < 33) {
        // Sized at 96 pixels per inch, as a new model's fonts are: reading never depends
        // on a window.
        LOGFONTW& f = s.PoliceAutresTextes;
        ModelSettings::WriteFixedText(f.lfFaceName, QStringLiteral("Calibri"));
        f.lfOutPrecision = 4;
        f.lfClipPrecision = 0;
        f.lfQuality = 2;
        f.lfPitchAndFamily = 0x22;
        f.lfHeight = FontHeightForPoints(10);
        s.PoliceLienIllustration = s.PoliceNomLien;
    }
    if (v < 35) {
        s.CouleurFondTitreEntite = 0x80DFFF;
        s.CouleurFondTitreRelation1 = s.CouleurFondCorpsRelation1;
        s.CouleurFondTitreRelationN = 0xFFD700;
        s.CifMultiCible = 0;
        s.HauteurTitreRelation = 30;
    }
    s.HauteurTitreRelation = std::max(s.HauteurTitreRelation, s.HauteurEllipse / 2);
    if (v < 37)
        s.RetourOutilSelection = profileInt("Param", "RetourOutilSelection", 0);
    if (TrimSpaces(s.GetMasqueCleEtrangere()).isEmpty())
        ModelSettings::WriteFixedText(s.MasqueCleEtrangere, QStringLiteral("[FK]"));
    if (v < 41) {
        s.EpaississementSelection = profileBool("Param", "EpaississementSelection", true);
        s.AffichageUMLSimplifie = profileBool("Param", "AffichageUMLSimplifie", false);
    }
    if (v < 42)
        s.HauteurTouteRubriqueEntite = profileBool("Param", "HauteurTouteRubriqueEntite", true);
    if (v < 43) {
        s.HauteurAutoMaximumEntite = profileInt("Entite", "HauteurAutoMaximumEntite", 100);
        s.CouleurAscenseur = 0xD2D2D2;
    }
    if (v < 48) {
        const std::uint8_t widths[12] = {40, 122, 122, 134, 73, 60, 125, 125, 152, 73, 60, 0};
        std::memcpy(s.LargeursColonnes, widths, sizeof widths);
    }
    if (v < 50)
        s.PoliceRetro = s.PoliceScriptLDD;
    s.HauteurAutoMaximumEntite = std::max(s.HauteurAutoMaximumEntite, s.HauteurMiniEntite);
    if (s.GroupesProprietesOuverts == 0)
        s.GroupesProprietesOuverts = 255;
}

void ReadTexts(Archive& ar, int count, QStringList& texts)
{
    texts.clear();
    for (int i = 0; i < count; ++i)
        texts.append(ar.ReadString());
}

} // namespace

void CZizarirDoc::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        WriteModel(ar);
        return;
    }

    // Everything is read into a model of its own: this one changes only once the whole
    // file was read.
    CZizarirDoc loaded(m_services);
    loaded.m_bFullLoad = m_bFullLoad;
    // Pictures named relative to the model are found beside the file being read.
    loaded.m_strPathName = m_strPathName;
    // Files older than the string records leave this document's ones in place.
    loaded.m_sgbdPerso = m_sgbdPerso;
    loaded.m_typesLibres = m_typesLibres;
    loaded.m_complementsScript = m_complementsScript;
    loaded.m_pLoadProgress = m_pLoadProgress;
    loaded.m_nLoadSize = m_nLoadSize;
    loaded.ReadModel(ar);
    AdoptModel(loaded);

    ViewContext* view = GetActiveView();
    if (view) {
        view->m_zoomNum = m_zoomNum;
        view->m_zoomDen = m_zoomDen;
        view->m_bAfficherTitre = m_settings.AfficherTitre;
        view->m_bAfficherRubrique = m_settings.AfficherRubrique;
        view->m_bAfficherType = m_settings.AfficherType;
    }
    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    UpdatePresentationFlags(false, false, nullptr);
    if (view) {
        // The change notification that follows takes the first undo snapshot.
        RequestCommit(Commit::Regenerate);
        view->PostZoomDisplay();
    }
}

bool CZizarirDoc::LoadModel(const QByteArray& data, const QString& path)
{
    // While it is read, the model is the file at `path` (its pictures lie beside it).
    const QString previousPath = std::exchange(m_strPathName, path);
    struct RestorePath {
        QString& path;
        QString previous;
        ~RestorePath() { path = previous; }
    } restorePath{m_strPathName, previousPath};
    try {
        Archive ar(data);
        Serialize(ar);
        return true;
    } catch (const ArchiveError& error) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(error.FileMessage(path), UserPrompt::Icon::Error);
        return false;
    }
}

void CZizarirDoc::WriteModel(Archive& ar)
{
    const int previousMode = std::exchange(m_bIdAlternatif, 0);
    struct RestoreMode {
        int& mode;
        int previous;
        ~RestoreMode() { mode = previous; }
    } restoreMode{m_bIdAlternatif, previousMode};
    ar.SetDocument(this);
    ar.SetFileVersion(MODEL_FILE_VERSION);

    if (m_services.properties)
        m_services.properties->SaveGroupState(this);
    ViewContext* view = GetActiveView();
    if (view) {
        m_settings.AfficherTitre = view->m_bAfficherTitre;
        m_settings.AfficherRubrique = view->m_bAfficherRubrique;
        m_settings.AfficherType = view->m_bAfficherType;
        m_zoomNum = view->m_zoomNum;
        m_zoomDen = view->m_zoomDen;
    }

    ar << qint32(m_nLargeur) << qint32(m_nHauteur);
    ar << quint32(m_crFondDocument);
    ar << qint32(m_nGrille);
    ar.WriteWord(m_bAfficherGrille);
    ar.WriteWord(m_bMagnetisme);
    ar << quint32(m_crGrille);
    ModelSettings stored = m_settings;
    stored.nVersion = MODEL_FILE_VERSION;
    ar.WriteRaw(stored.data(), qsizetype(ModelSettings::kSize));
    ar << qint32(m_zoomNum.cx) << qint32(m_zoomNum.cy) << qint32(m_zoomDen.cx) << qint32(m_zoomDen.cy);
    ar.WriteWord(m_bDemiGrille);
    ar.WriteString(m_strScriptRetro);
    ar.WriteObjectList(m_vuesUrbanisme);
    for (const QStringList& texts : {m_sgbdPerso.StoredTexts(), m_typesLibres.StoredTexts(), m_complementsScript.StoredTexts()})
        for (const QString& text : texts)
            ar.WriteString(text);

    // The file keeps what the settings held; memory gets the corrected values.
    RestoreZeroColours(m_settings);
    if (m_bFullLoad)
        WriteElementStream(ar, m_objets);
    ClampChoices(m_settings);
    if (view)
        view->PostZoomDisplay();
}

void CZizarirDoc::ReadModel(Archive& ar)
{
    ar.SetDocument(this);

    // The header: a file too short to hold it, or whose version no writer stored, is some
    // other kind of file, whatever its name.
    try {
        m_nLargeur = ar.ReadInt();
        m_nHauteur = ar.ReadInt();
        m_crFondDocument = COLORREF(ar.ReadInt());
        m_nGrille = ar.ReadInt();
        m_bAfficherGrille = ar.ReadWord();
        m_bMagnetisme = ar.ReadWord();
        m_crGrille = COLORREF(ar.ReadInt());
        char block[ModelSettings::kSize];
        ar.ReadRaw(block, qsizetype(sizeof block));
        m_settings.FromBytes(QByteArrayView(block, qsizetype(sizeof block)));
        m_zoomNum.cx = ar.ReadInt();
        m_zoomNum.cy = ar.ReadInt();
        m_zoomDen.cx = ar.ReadInt();
        m_zoomDen.cy = ar.ReadInt();
    } catch (const ArchiveError&) {
        throw ArchiveError(ArchiveError::Kind::NotAModel);
    }
    const int version = m_settings.nVersion;
    if (version < kOldestVersion || version > kNewestReadableVersion)
        throw ArchiveError(ArchiveError::Kind::NotAModel);
    ar.SetFileVersion(version);

    m_bDemiGrille = version >= kVersionDemiGrille ? ar.ReadWord() : 0;
    m_strScriptRetro = version >= kVersionScriptRetro ? ar.ReadString() : QString();
    if (version >= kVersionVues) {
        ar.ReadObjectList<CUneVueUrbanisme>([this](std::unique_ptr<CUneVueUrbanisme> view) {
            m_vuesUrbanisme.append(view.release());
        });
    }

    // Values a damaged or hand-made file could hold that nothing can draw with.
    if (m_zoomNum.cx <= 0 || m_zoomNum.cy <= 0 || m_zoomDen.cx <= 0 || m_zoomDen.cy <= 0) {
        m_zoomNum = CSize(100, 100);
        m_zoomDen = CSize(100, 100);
    }
    m_nGrille = Clamp(m_nGrille, GRILLE_MIN, GRILLE_MAX);
    m_nLargeur = Clamp(m_nLargeur, kTailleMin, kTailleMax);
    m_nHauteur = Clamp(m_nHauteur, kTailleMin, kTailleMax);
    UpgradeSettings(m_settings, version, m_services.profile);
    if (!StoredSettingsInRange(m_settings))
        throw ArchiveError(ArchiveError::Kind::NotAModel);
    m_nVueMax = 0;
    for (const CUneVueUrbanisme* v : m_vuesUrbanisme)
        m_nVueMax = std::max(m_nVueMax, v->nNumero);

    QStringList texts;
    if (version >= kVersionSgbdPerso) {
        ReadTexts(ar, SgbdPerso::kSlotCount, texts);
        m_sgbdPerso.RestoreStoredTexts(texts);
    }
    if (version >= kVersionTypesLibres) {
        ReadTexts(ar, TypesLibres::kStoredCount, texts);
        m_typesLibres.RestoreStoredTexts(texts);
    }
    if (version >= kVersionComplements) {
        ReadTexts(ar, version >= kVersionComplementsTables ? ComplementsScript::kCount : 3, texts);
        m_complementsScript.RestoreStoredTexts(texts);
    }
    RestoreZeroColours(m_settings);

    if (m_bFullLoad) {
        m_snapshotLayout = {};
        ForgetLinkOrder();
        m_objets = ReadStaged(ar, true);
        // Read, the lists of linked elements follow the list.
        m_linkOrder.inListOrder = true;
        m_nElementsInserted += quint64(m_objets.size());
        m_nIdCacheCount = -1;
        if (version < 35) {
            // Older files had one fill per entity and per association that is not a
            // functional dependency; it becomes the second fill.
            for (CDrawObj* e : m_objets) {
                const int type = e->GetType();
                if ((type & DrawType::Entite) || ((type & DrawType::Relation) && !e->IsDF())) {
                    e->m_bCouleurDoc[CDrawObj::Fill2MCD] = e->m_bCouleurDoc[CDrawObj::FillMCD];
                    e->m_logbrush2MCD = e->m_logbrushMCD;
                    e->m_bCouleurDoc[CDrawObj::FillMCD] = 1;
                }
            }
        }
        // A model ends with its elements. A newer version may store more than this one
        // reads: its file is read as far as this version knows it.
        if (version <= MODEL_FILE_VERSION && !ar.AtEnd())
            throw ArchiveError(ArchiveError::Kind::BadFormat);
    }

    // Everything was read: what follows cannot fail.
    if (m_services.keyboard && m_services.keyboard->IsShiftDown() && m_services.profile)
        m_services.profile->WriteString(QStringLiteral("ZadivIdidiza"), QStringLiteral("Numero"), QString());
    if (version > MODEL_FILE_VERSION && m_services.prompt)
        m_services.prompt->ShowMessage(kNewerVersionWarning, UserPrompt::Icon::Warning);
    m_settings.nVersion = MODEL_FILE_VERSION;
    ResetDerivedData();
    RebuildDerivedUml(); // no window yet: only removes the derived UML links

    // Link segments left alone (neither previous nor next) disappear.
    QSet<const CDrawObj*> kept;
    for (;;) {
        CDrawObj* lone = nullptr;
        for (CDrawObj* e : m_objets) {
            if (!kept.contains(e) && e->IsSingleSegment()) {
                lone = e;
                break;
            }
        }
        if (!lone)
            break;
        RemoveObject(nullptr, lone, false);
        if (Contains(lone)) {
            kept.insert(lone); // it does not agree to go: never ask again
            continue;
        }
        for (CDrawObj* e : m_objets)
            e->InvalidateCaches();
        RegisterAllLinks();
    }
    ClampChoices(m_settings);
}

void CZizarirDoc::AdoptModel(CZizarirDoc& loaded)
{
    DeleteAllObjects();
    m_nLargeur = loaded.m_nLargeur;
    m_nHauteur = loaded.m_nHauteur;
    m_crFondDocument = loaded.m_crFondDocument;
    m_nGrille = loaded.m_nGrille;
    m_bAfficherGrille = loaded.m_bAfficherGrille;
    m_bMagnetisme = loaded.m_bMagnetisme;
    m_crGrille = loaded.m_crGrille;
    m_settings = loaded.m_settings;
    m_zoomNum = loaded.m_zoomNum;
    m_zoomDen = loaded.m_zoomDen;
    m_bDemiGrille = loaded.m_bDemiGrille;
    m_strScriptRetro = loaded.m_strScriptRetro;
    m_nVueMax = loaded.m_nVueMax;
    m_sgbdPerso = loaded.m_sgbdPerso;
    m_typesLibres = loaded.m_typesLibres;
    m_complementsScript = loaded.m_complementsScript;
    m_vuesUrbanisme = std::exchange(loaded.m_vuesUrbanisme, {});
    m_snapshotLayout = {};
    m_objets = std::exchange(loaded.m_objets, {});
    m_linkOrder = std::exchange(loaded.m_linkOrder, {});
    m_nElementsInserted += quint64(m_objets.size());
    for (CDrawObj* e : m_objets)
        e->m_pDoc = this;
    m_nIdCacheCount = -1;
    // The loaded elements advanced the name counters: new names keep counting from there.
    if (loaded.m_bFullLoad)
        m_compteurs = loaded.m_compteurs;
}
