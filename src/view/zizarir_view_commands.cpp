// The view's commands: presentations and their notations, zoom presets, printing and the
// urbanisation views shown.
#include "app/action_table.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"
#include "view/tools.h"
#include "view/link_tools.h"

namespace {

const QString kNon = QStringLiteral("Non");
const QString kFleche = QStringLiteral("Flèche");
const QString kAssoSimplifiee = QStringLiteral("Asso simplifiée");
const QString kFlecheDF = QStringLiteral("Flèche DF");
const QString kCrowsFoot = QStringLiteral("Crow's foot");

} // namespace

void CZizarirView::SetPresentation(bool uml, bool mld)
{
    m_bUML = uml ? 1 : 0;
    m_bMLD = mld && !uml ? 1 : 0;
    if (m_pDoc)
        m_pDoc->UpdatePresentationFlags(false, false, nullptr);
    Select(nullptr, false, false, true);
    RecalcObjects();
    if (m_pDoc)
        m_pDoc->UpdateAllViews();
    UpdateScrollSizes();
    Q_EMIT notationChanged();
}

void CZizarirView::SetNotation(int commandId)
{
    using namespace cmd;
    CZizarirDoc* doc = m_pDoc;
    const bool inMcd = !m_bUML && !m_bMLD, inUml = m_bUML != 0, inMld = m_bMLD != 0;
    // A setter runs only when the value really changes: it refreshes every window.
    const auto setMcd = [doc](const QString& label) {
        if (doc->GetAfficherFlecheSiDFLabel() != label)
            doc->SetAfficherFlecheSiDF(label);
    };
    const auto setUml = [doc](int simplified) {
        if (doc->m_settings.AffichageUMLSimplifie != simplified)
            doc->SetAffichageUMLSimplifie(simplified);
    };
    const auto setMld = [doc](const QString& label) {
        if (doc->GetArcFormatLienMLDLabel() != label)
            doc->SetArcFormatLienMLD(label);
    };
    switch (commandId) {
    case ID_MCD:
        if (inMcd) {
            const QString label = doc->GetAfficherFlecheSiDFLabel();
            setMcd(label == kNon ? kFleche : label == kFleche ? kAssoSimplifiee : kNon);
        }
        SetPresentation(false, false);
        break;
    case ID_MCD_STANDARD: setMcd(kNon); SetPresentation(false, false); break;
    case ID_MCD_FLECHE: setMcd(kFleche); SetPresentation(false, false); break;
    case ID_MCD_SIMPLIFIE: setMcd(kAssoSimplifiee); SetPresentation(false, false); break;
    case ID_UML:
        if (inUml)
            setUml(doc->m_settings.AffichageUMLSimplifie ? 0 : 1);
        SetPresentation(true, false);
        break;
    case ID_UML_STANDARD: setUml(0); SetPresentation(true, false); break;
    case ID_UML_SIMPLIFIE: setUml(1); SetPresentation(true, false); break;
    case ID_MLD:
        if (inMld)
            setMld(doc->GetArcFormatLienMLDLabel() == kFlecheDF ? kCrowsFoot : kFlecheDF);
        SetPresentation(false, true);
        break;
    case ID_MLD_STANDARD: setMld(kFlecheDF); SetPresentation(false, true); break;
    case ID_MLD_CROWSFOOT: setMld(kCrowsFoot); SetPresentation(false, true); break;
    default: break;
    }
}

bool CZizarirView::OnCommand(int commandId)
{
    using namespace cmd;
    if (!m_pDoc)
        return false;
    if (OnDisplayCommand(commandId) || OnArrangeCommand(commandId))
        return true;
    switch (commandId) {
    case ID_MCD: case ID_MCD_STANDARD: case ID_MCD_FLECHE: case ID_MCD_SIMPLIFIE:
    case ID_UML: case ID_UML_STANDARD: case ID_UML_SIMPLIFIE:
    case ID_MLD: case ID_MLD_STANDARD: case ID_MLD_CROWSFOOT:
        SetNotation(commandId);
        return true;
    case ID_ZOOM_50: ZoomAroundCentre(50); return true;
    case ID_ZOOM_100: ZoomAroundCentre(100); return true;
    case ID_ZOOM_150: ZoomAroundCentre(150); return true;
    case ID_AJUSTER: ZoomToFit(false); return true;
    case ID_FILE_PRINT: OnFilePrint(); return true;
    case ID_FILE_PRINT_DIRECT: PrintDirect(QString()); return true;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
    case ID_EDIT_VUE_ACTIVE: OnVueActive(); return true;
    case ID_TRANSFORMER_ASSOCIATION: TransformAssociations(); return true;
    case ID_EDIT_COPY: case ID_EDIT_COPY_ZIZARIR: CopySelection(); return true;
    case ID_EDIT_CUT: case ID_EDIT_CUT_ZIZARIR: CutSelection(); return true;
    case ID_EDIT_PASTE: case ID_EDIT_PASTE_ZIZARIR: PasteClipboard(); return true;
    case ID_EDIT_CLEAR: case ID_EDIT_SUPPRIMER_SELECTION: case ID_SELECT_EFFACER_ZIZARIR: DeleteSelection(); return true;
    case ID_EDIT_EXPORT_JPG: ExportPicture(false); return true;
    case ID_EDIT_EXPORT_CLIPBOARD: case ID_EDIT_EXPORT_MENU: ExportPicture(true); return true;
    case ID_EDIT_EXPORT_MLD: ExportMldXml(); return true;
    case ID_EDIT_EXPORT_SQL: ExportSqlVba(); return true;
    default:
        if (ToolKindOfCommand(commandId) == 0)
            return false;
        if (!m_pDoc)
            return true;
        CancelLinkGesture(this);
        ChooseToolCommand(*m_pDoc, commandId);
        Q_EMIT toolStateChanged();
        return true;
    }
}

void CZizarirView::OnVueActive()
{
    if (!m_pDoc || m_pDoc->m_vuesUrbanisme.isEmpty())
        return;
    // A mask of 0 still shows every element: the button only flips the global bit.
    m_nMasqueVues ^= 1;
    InvalidateAllElements();
    Q_EMIT viewMaskChanged();
}
